/*
 * Collects from the database and the settings what a prescription form shows, and returns it as a
 * PrescriptionSheet; nothing is drawn here. For an issued prescription its row is read first, then
 * the provider, doctor and patient are loaded as of the day of issue, through a cache if the
 * caller passes one. A blank form uses the same three loaders with today's date and no
 * prescription. The caller reads the options once and passes them in, but the loaders and block
 * builders also consult some settings themselves.
 */
#include "prescriptions/prints/prescription_form.h"

#include "core/text/barcode_font.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "office/logic/barcode_texts.h"
#include "office/logic/payer_info.h"
#include "patients/logic/age.h"
#include "patients/logic/identity.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "prescriptions/prints/patient_documents.h"

#include <map>
#include <tuple>

using namespace report;
using namespace TPF_SysAdmin_FunDod;

namespace {

// Any value other than "NADRUK" means printing the whole form.
constexpr TextSetting GetPrintMode{"ORGANIZACJA.RECEPTA\\DRUK_SPOSOB", "USX", "WYDRUK"};
// The third value is the default: the doctor's and the provider's data print until someone
// switches them off.
constexpr Switch IsPrintDoctor{"ORGANIZACJA.RECEPTA\\DRUKUJ_DANE_LEKARZA", "USX", true};
constexpr Switch IsPrintProvider{"ORGANIZACJA.RECEPTA\\DRUKUJ_DANE_SWIADCZ", "USX", true};
constexpr Switch IsPeselBarcode{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_KRES_PESEL", "USX"};
constexpr Switch IsRegonBarcode{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_KRES_REGON", "USX"};
constexpr Switch IsNpwzBarcode{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_KRES_NPWZ", "USX"};
constexpr Switch IsLandscape = TPF_SysAdmin_FunDod::IsRxLandscape;
constexpr Switch IsFitPaper{"ORGANIZACJA.RECEPTA\\DOSTOSUJ_WYMIARY", "SX"};


// Keeps a missing number from being encoded as an empty bar code.
QString BarcodeOf(const QString& digits)
{
    return digits.isEmpty() ? QString() : BarcEncode(digits);
}

// Holds the institution's and the issuing cell's data side by side; InstitutionBlock decides which
// of the two supplies the address and the phone. code7 and code8 belong to the month the provider
// was loaded for.
struct Provider {
    QString institution;
    QString institutionAddress;
    QString institutionPhone;
    QString regon;
    QString nip;
    QString registerEntry;
    QString code1;
    QString providerCode;
    QString cellName;
    QString cellAddress;
    QString cellPhone;
    QString unitName;
    QString code5;
    QString code7;
    QString code8;
};

/// The institution and the issuing cell, with the cell's payer codes for that month.
Provider LoadProvider(const QString& cell, QDate day)
{
    // The one-row subquery with left joins gives a row even if the cell or the institution does
    // not exist, which is why the first row is read below without a test. The price is that an
    // unknown cell goes unnoticed here. LIMIT 1 keeps month ranges that overlap from multiplying
    // the row.
    const db::Result found = db::Rows(R"sql(
        SELECT i.nazwa, adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc) AS adres,
               i.ofic_tel, left(i.regon, 9) AS regon, i.nip, i.nr_wpisu_rej, i.kod_resort1, i.kod_inst,
               j.nazwa AS jos_nazwa, adres_as_string(j.adr_ulica_nr, NULL, NULL, j.adr_kod_poczt, j.adr_miejsc)
                   AS jos_adres, j.telefon, j.nazwa_jedn_org, j.kod_resort5, k.kod_res_7, k.kod_res_8
          FROM (SELECT 1) x
          LEFT JOIN instytucja i ON i.id_inst = -1
          LEFT JOIN jos j ON j.idk_jos = :0
          LEFT JOIN LATERAL (SELECT kod_res_7, kod_res_8 FROM jos_kody_nfz
                              WHERE idk_jos = j.idk_jos AND rok = :1 AND :2 BETWEEN miesiac_od AND miesiac_do
                              ORDER BY miesiac_od LIMIT 1) k ON true)sql",
                                      cell, day.year(), day.month());
    const db::Row row = found[0];
    return {.institution = row["nazwa"].AsString(),
            .institutionAddress = row["adres"].AsString(),
            .institutionPhone = row["ofic_tel"].AsString(),
            .regon = row["regon"].AsString(),
            .nip = row["nip"].AsString(),
            .registerEntry = row["nr_wpisu_rej"].AsString(),
            .code1 = row["kod_resort1"].AsString(),
            .providerCode = row["kod_inst"].AsString(),
            .cellName = row["jos_nazwa"].AsString(),
            .cellAddress = row["jos_adres"].AsString(),
            .cellPhone = row["telefon"].AsString(),
            .unitName = row["nazwa_jedn_org"].AsString(),
            .code5 = row["kod_resort5"].AsString(),
            .code7 = row["kod_res_7"].AsString(),
            .code8 = row["kod_res_8"].AsString()};
}

// Every line after the institution's name starts with CR LF, so a part that is left out leaves no
// empty line.
QString InstitutionBlock(const Provider& p, const QString& contract)
{
    QString text = p.institution;
    // Address and phone come from the same place. As soon as the cell has either of them, both are
    // taken from the cell, and the institution's are not mixed in.
    const bool cellHasContact = !p.cellAddress.isEmpty() || !p.cellPhone.isEmpty();
    // With the resort codes switched on, the cell's name is printed beside code VII instead, so it
    // is not repeated here.
    if (cellHasContact && !IsRxPrintCode157())
        text += "\r\n" + p.cellName;
    const QString address = cellHasContact ? p.cellAddress : p.institutionAddress;
    const QString phone = cellHasContact ? p.cellPhone : p.institutionPhone;
    if (!address.isEmpty())
        text += "\r\n" + address;
    if (!phone.isEmpty())
        text += "\r\nTel.: " + phone;
    // Next to a REGON the NIP depends on its setting; without a REGON it is printed whenever there
    // is one.
    if (!p.regon.isEmpty())
        text += "\r\nREGON: " + p.regon + (IsRxPrintNip() && !p.nip.isEmpty() ? ", NIP: " + p.nip : QString());
    else if (!p.nip.isEmpty())
        text += "\r\nNIP: " + p.nip;
    if (IsRxPrintProviderCode() && !p.providerCode.isEmpty())
        text += "\r\nKod świadczeniodawcy: " + p.providerCode;
    if (IsRxPrintCode157()) {
        text += !p.code1.isEmpty() ? "\r\nKod res. I: " + p.code1 : "\r\nNr wpisu do rej: " + p.registerEntry;
        text += "\r\nKod res. V: " + p.code5 + (p.unitName.isEmpty() ? QString() : " - " + p.unitName);
        text += "\r\nKod res. VII: " + p.code7 + " - " + p.cellName;
    }
    // Code VIII and the contract share one line when both are printed, which saves a line in the
    // small provider box. Each needs both a value and its setting.
    const bool code8 = !p.code8.isEmpty() && IsRxPrintCode8();
    const bool withContract = !contract.isEmpty() && IsRxPrintContractNo();
    if (code8 && withContract)
        text += "\r\nKod res. VIII: " + p.code8 + ", umowa: " + contract;
    else if (code8)
        text += "\r\nKod res. VIII: " + p.code8;
    else if (withContract)
        text += "\r\nUmowa: " + contract;
    return text;
}

// Two renderings of the same person: text for the doctor's box, and ownPractice for the provider's
// block when he prescribes from his own pool. npwz is kept apart because the bar code needs the
// bare number.
struct Doctor {
    QString text;
    QString npwz;
    QString ownPractice;
};

/// By the doctor's own id, or by his account when `doctor` is 0.
Doctor LoadDoctor(int doctor, int user, const QString& poolIdent, const QString& contract)
{
    // With an id other than 0 the account is ignored; with 0 the account alone decides. Group code
    // '0' is left out of the groups, and both lists are ordered by code so that the text comes out
    // the same each time.
    const db::Result found = db::Rows(R"sql(
        SELECT l.imie, l.nazwisko, l.nr_prawa_zawodu, l.telefon, l.rec_opis,
               adres_as_string(l.ulica, l.nr_domu, NULL, l.kod_poczt, l.miasto) AS adres,
               (SELECT string_agg(slu_nazwa('QOLT', 'R_PERSONELU', g.kod_g), ', ' ORDER BY g.kod_g)
                  FROM lekarz_gr_zaw g WHERE g.id_lekarza = l.id_lekarza AND g.kod_g <> '0') AS grupy,
               (SELECT string_agg(slu_nazwa('QOLT', 'SPECJALNOSC_PERS', s.kod), ', ' ORDER BY s.kod)
                  FROM lekarz_spec s WHERE s.id_lekarza = l.id_lekarza) AS specjalnosci
          FROM lekarz l WHERE l.id_lekarza = :0 OR (:0 = 0 AND l.kod_uz_dbap = :1))sql",
                                      doctor, user);
    // An unknown doctor is not an error here: all his texts stay empty. A caller for whom that
    // matters has to check beforehand, as LoadBlankSheet does.
    if (found.IsEmpty())
        return {};
    const db::Row row = found[0];
    Doctor result{.npwz = row["nr_prawa_zawodu"].AsString()};
    const QString description = row["rec_opis"].AsString();
    // A description entered for prescriptions replaces the whole block of name, groups,
    // specialties and licence number. The number for the bar code is still taken from its own
    // column.
    if (!description.trimmed().isEmpty()) {
        result.text = description;
    } else {
        QString groups = row["grupy"].AsString();
        const QString specialties = row["specjalnosci"].AsString();
        // Avoids saying the same twice: with groups "Lekarz" and specialties "lekarz chorób płuc"
        // only the specialties are printed.
        if (!groups.isEmpty() && specialties.startsWith(groups, Qt::CaseInsensitive))
            groups.clear();
        QStringList lines{JoinGiven({row["imie"].AsString(), row["nazwisko"].AsString()}), groups, specialties,
                          result.npwz};
        result.text = JoinGiven(lines, "\r\n");
    }
    // Here the surname comes first, unlike in the doctor's box. The address, phone, pool
    // identifier and contract follow, as this block stands where the institution's would be.
    QStringList own{
        description.trimmed().isEmpty() ? JoinGiven({row["nazwisko"].AsString(), row["imie"].AsString()}) : description,
        row["adres"].AsString(), row["telefon"].AsString().isEmpty() ? QString() : "Tel.: " + row["telefon"].AsString(),
        poolIdent, IsRxPrintContractNo() && !contract.isEmpty() ? "Umowa: " + contract : QString()};
    result.ownPractice = JoinGiven(own, "\r\n");
    return result;
}

// pesel is the patient's own, as recorded, and is printed as text. barcodePesel may belong to the
// mother or a guardian, so the two must not be swapped.
struct Patient {
    QString text;
    QString pesel;
    QString barcodePesel;
    QString payerCode;
};

// The day matters as much as the patient: it fixes the age, and so whether guardian data appear,
// and which EU document is valid. A prescription printed again later therefore shows the age on
// the day of issue.
Patient LoadPatient(int patient, QDate day)
{
    // A document with no start or end counts as open on that side. Of several valid ones the
    // latest start wins, and one without a start comes last.
    const db::Result found = db::Rows(R"sql(
        SELECT p.*, adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto) AS adres,
               (SELECT d.form_nr FROM pac_dok_ue pd JOIN dokument_ue d USING (id_dok_ue)
                 WHERE pd.id_pac = p.id_pac AND d.dok_rodzaj = 'P' AND d.status = 'A'
                   AND :1::date BETWEEN coalesce(d.form_data_od, '-infinity') AND coalesce(d.form_data_do, 'infinity')
                 ORDER BY d.form_data_od DESC NULLS LAST LIMIT 1) AS form_ue
          FROM pacjent p WHERE p.id_pac = :0)sql",
                                      patient, day);
    if (found.IsEmpty())
        return {};
    const db::Row row = found[0];
    const auto text = [&](const char* column) { return row[column].AsString(); };
    const QDate born = row["data_ur"].AsDate();
    // With no valid birth date the patient counts as an adult, so no age is printed and guardian
    // data appear only for an incapacitated patient.
    const int years = born.isValid() ? TPF_Pacjent_FunDod::AgeInYears(born, day) : 99;
    const bool minor = years < 18;
    // This setting chooses between two ways of naming a guardian: the lines of GuardianLines when
    // it is on, or a single guardian's PESEL when it is off. The block and the bar code below both
    // follow it.
    const bool guardianInstead = IsRxPrintGuardian();
    const QString pesel = text("pesel");

    QString block = JoinGiven({text("nazwisko"), text("imiona")});
    if (IsRxPrintBirthAndSex()) {
        block += "\r\nPłeć: " + text("plec");
        if (born.isValid())
            block += ", data ur.: " + FormatDate(born);
    }
    if (minor && born.isValid())
        block += ", wiek: " + TPF_Pacjent_FunDod::FormatAge(born, day);
    if (!text("adres").isEmpty())
        block += "\r\n" + text("adres");
    // The second guardian is considered only if the first has no given PESEL.
    QString guardianPesel;
    if (IsGivenPesel(text("opiekun_pesel")))
        guardianPesel = text("opiekun_pesel");
    else if (IsGivenPesel(text("opiekun2_pesel")))
        guardianPesel = text("opiekun2_pesel");
    // Without a PESEL of his own the patient is named by an identity document. Only when there is
    // none, and for status "D", does the guardian's PESEL stand in.
    if (!IsGivenPesel(pesel)) {
        const QString document = IdentityDocumentLine(row);
        const bool documented = !document.isEmpty();
        if (documented)
            block += "\r\n" + document;
        if (!documented && text("status_nr_pesel") == u"D" && !guardianInstead && !guardianPesel.isEmpty())
            block += "\r\nPESEL opiekuna: " + guardianPesel;
    }
    // The EU form valid on the day is preferred; the registration number is printed only in its
    // absence.
    if (text("status_nr_pesel") == u"U") {
        if (!text("form_ue").isEmpty())
            block += "\r\nPośw. form. typu E: " + text("form_ue");
        else if (!text("nr_pac_ue").isEmpty())
            block += "\r\nNr ewid. w UE: " + text("nr_pac_ue");
    }
    // An infant is a child before the first birthday: at 11 months the age in years is still 0.
    const bool infant = born.isValid() && years <= 0;
    // An incapacitated adult gets the representative's line but not the mother's, since the second
    // argument is then false.
    if (guardianInstead && (minor || row["czy_ubezwlasnowolniony"].AsBool()))
        block += GuardianLines(row, minor && infant);

    // The patient's own PESEL comes first. Without it, an infant gets the mother's if guardian
    // lines are on, and a patient of status "D" gets the guardian's if they are off. In all other
    // cases it stays empty and no bar code results.
    QString barcodePesel = pesel;
    if (!IsGivenPesel(pesel)) {
        barcodePesel.clear();
        if (guardianInstead && minor && infant && IsGivenPesel(text("matka_pesel")))
            barcodePesel = text("matka_pesel");
        else if (!guardianInstead && text("status_nr_pesel") == u"D")
            barcodePesel = guardianPesel;
    }
    return {.text = block, .pesel = pesel, .barcodePesel = barcodePesel, .payerCode = text("kod_kasa_ch")};
}

// Each part has its own option. The plain REGON is set even when the provider's block or its bar
// code is switched off, and the licence bar code does not depend on the doctor's text being
// printed.
void FillHeader(PrescriptionSheet& sheet, const Provider& provider, const Doctor& doctor, bool ownPractice,
                const QString& contract, const PrescriptionFormOptions& options)
{
    if (options.printProvider)
        sheet.provider = ownPractice ? doctor.ownPractice : InstitutionBlock(provider, contract);
    // A doctor's own practice must not carry the institution's REGON, so both the text and the
    // bars stay empty.
    if (!ownPractice && !provider.regon.isEmpty()) {
        sheet.regon = provider.regon;
        if (options.regonBarcode)
            sheet.regonBarcode = BarcodeOf(TPF_Gabinet_FunDod::RegonBarcodeText(provider.regon));
    }
    if (options.printDoctor)
        sheet.doctor = doctor.text;
    if (options.npwzBarcode && !doctor.npwz.isEmpty())
        sheet.npwzBarcode = BarcodeOf(TPF_Gabinet_FunDod::NpwzBarcodeText(doctor.npwz));
}

} // namespace

PrescriptionFormOptions PrescriptionFormOptions::Read(bool newTemplateByDefault)
{
    // Same key and scopes as the shared switch, but with the caller's default, which counts only
    // while nobody has set the value.
    const Switch newTemplate{TPF_SysAdmin_FunDod::IsRxNewTemplate.key, TPF_SysAdmin_FunDod::IsRxNewTemplate.scopes,
                             newTemplateByDefault};
    return {.overprint = GetPrintMode() == u"NADRUK",
            .printDoctor = IsPrintDoctor(),
            .printProvider = IsPrintProvider(),
            .peselBarcode = IsPeselBarcode(),
            .regonBarcode = IsRegonBarcode(),
            .npwzBarcode = IsNpwzBarcode(),
            .landscape = IsLandscape(),
            .newTemplate = newTemplate(),
            .ruledLines = IsRxWithoutLines(),
            .footerInOverprint = IsRxPrintFooter(),
            .fitPaper = IsFitPaper(),
            .providerSize = GetRxHeaderTextSize(),
            .patientSize = GetRxPatientTextSize(),
            .drugSize = GetRxDrugTextSize(),
            .dimensions = TPF_Gabinet_FunDod::GetPrescriptionPrintDimensions()};
}

namespace TrRecepta {

// Each key holds the arguments on which the loaded value depends. The day is there because payer
// codes change by month and a patient's age by day; the pool identifier and the contract are there
// because they are written into ownPractice. A new loader argument that alters the text has to
// join the key.
struct SheetCache::Data {
    std::map<std::pair<QString, QDate>, Provider> providers;
    std::map<std::tuple<int, QString, QString>, Doctor> doctors;
    std::map<std::pair<int, QDate>, Patient> patients;
};

// Both are defined here, where Data is complete: a unique_ptr cannot create or delete an
// incomplete type.
SheetCache::SheetCache() : data(std::make_unique<Data>()) {}
SheetCache::~SheetCache() = default;

namespace {

// Without a cache every call loads anew. With one, the first result is kept as long as the cache
// lives, so later changes in the database or the settings are not seen. An empty result is stored
// too, and the caller gets a copy.
template <class Key, class Value, class Load>
Value Cached(std::map<Key, Value>* cache, const Key& key, Load load)
{
    if (!cache)
        return load();
    const auto found = cache->find(key);
    if (found != cache->end())
        return found->second;
    return cache->emplace(key, load()).first->second;
}

} // namespace

// The left joins keep a prescription that has no visit or no pool; the joined columns are then
// null.
std::optional<db::Row> LoadPrescriptionRow(int prescription)
{
    const db::Result found = db::Rows(R"sql(
        SELECT r.*, o.czy_komercyjna AS wizyta_komercyjna, p.czy_komercyjna AS pula_komercyjna, p.czy_poradnia,
               slu_nazwa('QOLT', 'ADNOTACJA_REC', r.adnotacja) AS adnotacja_nazwa
          FROM recepta r LEFT JOIN opieka o USING (id_opi) LEFT JOIN pula_recept p ON p.id_puli = r.id_puli
         WHERE r.id_recepty = :0)sql",
                                      prescription);
    if (found.IsEmpty())
        return std::nullopt;
    return found[0];
}

// For a caller that has only the id. An empty result means that there is no such prescription.
std::optional<PrescriptionSheet> LoadPrescriptionSheet(int prescription, const TNumerRecepty& number,
                                                       const PrescriptionFormOptions& options, SheetCache* cache)
{
    const std::optional<db::Row> row = LoadPrescriptionRow(prescription);
    if (!row)
        return std::nullopt;
    return LoadPrescriptionSheet(*row, number, options, cache);
}

// For a caller that already holds the row. It must have the joined columns that
// LoadPrescriptionRow selects, such as wizyta_komercyjna and adnotacja_nazwa, not just those of
// the recepta table.
std::optional<PrescriptionSheet> LoadPrescriptionSheet(const db::Row& row, const TNumerRecepty& number,
                                                       const PrescriptionFormOptions& options, SheetCache* cache)
{
    const int prescription = row["id_recepty"].AsInt();
    // A prescription not yet issued is treated as issued today. This date then selects the payer
    // codes, the patient's age and the cache entries.
    const QDate issued = row["dt_wyst"].AsDateTime().date().isValid() ? row["dt_wyst"].AsDateTime().date() : Today();
    // The visit decides when there is one, even against the pool. Only without a visit is either
    // the number or its pool enough to make the prescription commercial.
    const bool commercial = !row["id_opi"].IsNull() ? row["wizyta_komercyjna"].AsBool()
                                                    : (number.czy_komercyjna || row["pula_komercyjna"].AsBool());
    const QString contract = row["nr_umowy"].AsString();

    PrescriptionSheet sheet;
    SheetCache::Data* shared = cache ? cache->data.get() : nullptr;
    const QString cell = row["idk_jos_wyst"].AsString();
    const int issuer = row["uzy_wyst"].AsInt();
    const Provider provider = Cached(shared ? &shared->providers : nullptr, std::pair{cell, issued},
                                     [&] { return LoadProvider(cell, issued); });
    // The id 0 makes LoadDoctor search by the account that issued the prescription.
    const Doctor doctor = Cached(shared ? &shared->doctors : nullptr, std::tuple{issuer, number.nr_ident, contract},
                                 [&] { return LoadDoctor(0, issuer, number.nr_ident, contract); });
    // A commercial prescription from the doctor's own pool names his practice as the provider.
    const bool ownPractice = commercial && !number.czy_poradnia;
    FillHeader(sheet, provider, doctor, ownPractice, contract, options);
    // Has to come after FillHeader, which sets both fields for an institution. Commercial
    // prescriptions from a clinic's pool keep the institution's block but lose the separate REGON
    // and its bars.
    if (commercial) {
        sheet.regon.clear();
        sheet.regonBarcode.clear();
    }

    const int patientId = row["id_pac"].AsInt();
    const Patient patient = Cached(shared ? &shared->patients : nullptr, std::pair{patientId, issued},
                                   [&] { return LoadPatient(patientId, issued); });
    sheet.patient = patient.text;
    sheet.pesel = patient.pesel;
    if (options.peselBarcode)
        sheet.peselBarcode = PeselBarcode(patient.barcodePesel);
    sheet.payer = row["id_plat"].AsString();
    sheet.entitlement = row["upr_dod"].AsString();
    // The chronic field is filled only for prescriptions issued before 2012; on later ones it
    // stays empty.
    if (issued < QDate(2012, 1, 1))
        sheet.chronic = row["upr_typu_p"].AsString();
    sheet.annotation = row["adnotacja_nazwa"].AsString();
    sheet.issued = issued;
    sheet.realisation = row["dt_realizacji_od"].AsDate();
    // A prescription marked as having no number prints none, even if the caller passes one.
    sheet.number = row["czy_bez_numeru"].AsBool() ? QString() : number.nr_recepty;
    sheet.drugs = BuildDrugLines(prescription);
    return sheet;
}

std::optional<PrescriptionSheet> LoadBlankSheet(const QString& cell, int doctor, int patient, const QString& contract,
                                                const PrescriptionFormOptions& options)
{
    // This test is needed because the loaders do not report a missing record: LoadProvider gives a
    // row for an unknown cell, and LoadDoctor an empty doctor.
    if (!db::Scalar<bool>(R"sql(SELECT EXISTS (SELECT FROM jos WHERE idk_jos = :0)
                                   AND EXISTS (SELECT FROM lekarz WHERE id_lekarza = :1))sql",
                          cell, doctor))
        return std::nullopt;
    PrescriptionSheet sheet;
    const Provider provider = LoadProvider(cell, Today());
    // The doctor is found by his own id here, so the account is 0. A blank form has no pool, hence
    // the empty identifier, and it names the institution rather than the doctor's practice.
    FillHeader(sheet, provider, LoadDoctor(doctor, 0, {}, contract), false, contract, options);
    sheet.showDates = false;
    // Without a patient these fields stay empty, to be filled in by hand.
    if (patient > 0) {
        const Patient data = LoadPatient(patient, Today());
        sheet.patient = data.text;
        // Unlike on an issued prescription, the printed PESEL follows the bar code, so for a child
        // it may be the mother's or guardian's. The patient's own field is the fallback.
        sheet.pesel = IsGivenPesel(data.barcodePesel) ? data.barcodePesel : data.pesel;
        sheet.peselBarcode = PeselBarcode(data.barcodePesel);
        sheet.payer = TPF_Gabinet_FunDod::GetPayerPrintInfo(data.payerCode, patient).payer;
    }
    return sheet;
}

} // namespace TrRecepta
