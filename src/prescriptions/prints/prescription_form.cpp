#include "prescriptions/prints/prescription_form.h"

#include "core/text/barcode_font.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "office/logic/barcode_texts.h"
#include "office/logic/payer_info.h"
#include "patients/logic/age.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "prescriptions/prints/patient_documents.h"

#include <map>
#include <tuple>

using namespace report;
using namespace TPF_SysAdmin_FunDod;

namespace {

constexpr TextSetting GetPrintMode{"ORGANIZACJA.RECEPTA\\DRUK_SPOSOB", "USX", "WYDRUK"};
constexpr Switch IsPrintDoctor{"ORGANIZACJA.RECEPTA\\DRUKUJ_DANE_LEKARZA", "USX", true};
constexpr Switch IsPrintProvider{"ORGANIZACJA.RECEPTA\\DRUKUJ_DANE_SWIADCZ", "USX", true};
constexpr Switch IsPeselBarcode{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_KRES_PESEL", "USX"};
constexpr Switch IsRegonBarcode{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_KRES_REGON", "USX"};
constexpr Switch IsNpwzBarcode{"ORGANIZACJA.RECEPTA\\DRUKUJ_KOD_KRES_NPWZ", "USX"};
constexpr Switch IsLandscape{"ORGANIZACJA.RECEPTA\\DRUK_W_POZIOMIE", "USX"};
constexpr Switch IsFitPaper{"ORGANIZACJA.RECEPTA\\DOSTOSUJ_WYMIARY", "SX"};
constexpr TextSetting GetPrinter{"SYSTEM.DRUKARKA\\RECEPTY", "US"};
constexpr NumberSetting GetPrinterBin{"SYSTEM.DRUKARKA_ZAS\\RECEPTY", "US", 0};

constexpr auto kNoPesel = "00000000000";
constexpr double kRefundWidth = 10.58;

bool IsUsablePesel(const QString& pesel)
{
    return !pesel.isEmpty() && pesel != kNoPesel;
}

QString Joined(QStringList parts, const QString& separator = " ")
{
    parts.removeAll(QString());
    return parts.join(separator);
}

/// Stored texts break lines with CR LF, the entries with LF CR; a printed text breaks with LF alone.
QString Printable(QString text)
{
    return text.replace("\r\n", "\n").replace("\n\r", "\n").remove('\r');
}

QString BarcodeOf(const QString& digits)
{
    return digits.isEmpty() ? QString() : BarcEncode(digits);
}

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

QString InstitutionBlock(const Provider& p, const QString& contract)
{
    QString text = p.institution;
    const bool cellHasContact = !p.cellAddress.isEmpty() || !p.cellPhone.isEmpty();
    if (cellHasContact && !IsRxPrintCode157())
        text += "\r\n" + p.cellName;
    const QString address = cellHasContact ? p.cellAddress : p.institutionAddress;
    const QString phone = cellHasContact ? p.cellPhone : p.institutionPhone;
    if (!address.isEmpty())
        text += "\r\n" + address;
    if (!phone.isEmpty())
        text += "\r\nTel.: " + phone;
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

struct Doctor {
    QString text;
    QString npwz;
    QString ownPractice;
};

/// By the doctor's own id, or by his account when `doctor` is 0.
Doctor LoadDoctor(int doctor, int user, const QString& poolIdent, const QString& contract)
{
    const db::Result found = db::Rows(R"sql(
        SELECT l.imie, l.nazwisko, l.nr_prawa_zawodu, l.telefon, l.rec_opis,
               adres_as_string(l.ulica, l.nr_domu, NULL, l.kod_poczt, l.miasto) AS adres,
               (SELECT string_agg(slu_nazwa('QOLT', 'R_PERSONELU', g.kod_g), ', ' ORDER BY g.kod_g)
                  FROM lekarz_gr_zaw g WHERE g.id_lekarza = l.id_lekarza AND g.kod_g <> '0') AS grupy,
               (SELECT string_agg(slu_nazwa('QOLT', 'SPECJALNOSC_PERS', s.kod), ', ' ORDER BY s.kod)
                  FROM lekarz_spec s WHERE s.id_lekarza = l.id_lekarza) AS specjalnosci
          FROM lekarz l WHERE l.id_lekarza = :0 OR (:0 = 0 AND l.kod_uz_dbap = :1))sql",
                                      doctor, user);
    if (found.IsEmpty())
        return {};
    const db::Row row = found[0];
    Doctor result{.npwz = row["nr_prawa_zawodu"].AsString()};
    const QString description = row["rec_opis"].AsString();
    if (!description.trimmed().isEmpty()) {
        result.text = description;
    } else {
        QString groups = row["grupy"].AsString();
        const QString specialties = row["specjalnosci"].AsString();
        if (!groups.isEmpty() && specialties.startsWith(groups, Qt::CaseInsensitive))
            groups.clear();
        QStringList lines{Joined({row["imie"].AsString(), row["nazwisko"].AsString()}), groups, specialties,
                          result.npwz};
        result.text = Joined(lines, "\r\n");
    }
    QStringList own{
        description.trimmed().isEmpty() ? Joined({row["nazwisko"].AsString(), row["imie"].AsString()}) : description,
        row["adres"].AsString(), row["telefon"].AsString().isEmpty() ? QString() : "Tel.: " + row["telefon"].AsString(),
        poolIdent, IsRxPrintContractNo() && !contract.isEmpty() ? "Umowa: " + contract : QString()};
    result.ownPractice = Joined(own, "\r\n");
    return result;
}

struct Patient {
    QString text;
    QString pesel;
    QString barcodePesel;
    QString payerCode;
};

Patient LoadPatient(int patient, QDate day)
{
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
    const int years = born.isValid() ? TPF_Pacjent_FunDod::AgeInYears(born, day) : 99;
    const bool minor = years < 18;
    const bool guardianInstead = IsRxPrintGuardian();
    const QString pesel = text("pesel");

    QString block = Joined({text("nazwisko"), text("imiona")});
    if (IsRxPrintBirthAndSex()) {
        block += "\r\nPłeć: " + text("plec");
        if (born.isValid())
            block += ", data ur.: " + FormatDate(born);
    }
    if (minor && born.isValid())
        block += ", wiek: " + TPF_Pacjent_FunDod::FormatAge(born, day);
    if (!text("adres").isEmpty())
        block += "\r\n" + text("adres");
    QString guardianPesel;
    if (IsUsablePesel(text("opiekun_pesel")))
        guardianPesel = text("opiekun_pesel");
    else if (IsUsablePesel(text("opiekun2_pesel")))
        guardianPesel = text("opiekun2_pesel");
    if (!IsUsablePesel(pesel)) {
        const QString document = IdentityDocumentLine(row);
        const bool documented = !document.isEmpty();
        if (documented)
            block += "\r\n" + document;
        if (!documented && text("status_nr_pesel") == u"D" && !guardianInstead && !guardianPesel.isEmpty())
            block += "\r\nPESEL opiekuna: " + guardianPesel;
    }
    if (text("status_nr_pesel") == u"U") {
        if (!text("form_ue").isEmpty())
            block += "\r\nPośw. form. typu E: " + text("form_ue");
        else if (!text("nr_pac_ue").isEmpty())
            block += "\r\nNr ewid. w UE: " + text("nr_pac_ue");
    }
    const bool infant = born.isValid() && years <= 0;
    if (guardianInstead && (minor || row["czy_ubezwlasnowolniony"].AsBool())) {
        if (minor && infant) {
            if (IsUsablePesel(text("matka_pesel")))
                block += "\r\nPESEL matki: " + text("matka_pesel");
            else if (!text("matka_nr_dok_ident").isEmpty())
                block += "\r\nDok. tożs. matki: " + text("matka_nr_dok_ident");
        }
        if (const QString representative = Joined({text("przedst_ustaw_nii"), text("przedst_ustaw_adres")}, ", ");
            !representative.isEmpty())
            block += "\r\nPrzedst. ust.: " + representative;
    }

    QString barcodePesel = pesel;
    if (!IsUsablePesel(pesel)) {
        barcodePesel.clear();
        if (guardianInstead && minor && infant && IsUsablePesel(text("matka_pesel")))
            barcodePesel = text("matka_pesel");
        else if (!guardianInstead && text("status_nr_pesel") == u"D")
            barcodePesel = guardianPesel;
    }
    return {.text = block, .pesel = pesel, .barcodePesel = barcodePesel, .payerCode = text("kod_kasa_ch")};
}

QString PeselBarcode(const QString& pesel)
{
    return IsUsablePesel(pesel) ? BarcodeOf(pesel + TPF_Gabinet_FunDod::PeselBarcodeCheckDigit(pesel)) : QString();
}

void FillHeader(PrescriptionSheet& sheet, const Provider& provider, const Doctor& doctor, bool ownPractice,
                const QString& contract, const PrescriptionFormOptions& options)
{
    if (options.printProvider)
        sheet.provider = ownPractice ? doctor.ownPractice : InstitutionBlock(provider, contract);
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
    const Switch newTemplate{"ORGANIZACJA.RECEPTA\\NOWY_WZOR", "USX", newTemplateByDefault};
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

struct SheetCache::Data {
    std::map<std::pair<QString, QDate>, Provider> providers;
    std::map<std::tuple<int, QString, QString>, Doctor> doctors;
    std::map<std::pair<int, QDate>, Patient> patients;
};

SheetCache::SheetCache() : data(std::make_unique<Data>()) {}
SheetCache::~SheetCache() = default;

namespace {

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

std::optional<PrescriptionSheet> LoadPrescriptionSheet(int prescription, const TNumerRecepty& number,
                                                       const PrescriptionFormOptions& options, SheetCache* cache)
{
    const std::optional<db::Row> row = LoadPrescriptionRow(prescription);
    if (!row)
        return std::nullopt;
    return LoadPrescriptionSheet(*row, number, options, cache);
}

std::optional<PrescriptionSheet> LoadPrescriptionSheet(const db::Row& row, const TNumerRecepty& number,
                                                       const PrescriptionFormOptions& options, SheetCache* cache)
{
    const int prescription = row["id_recepty"].AsInt();
    const QDate issued = row["dt_wyst"].AsDateTime().date().isValid() ? row["dt_wyst"].AsDateTime().date() : Today();
    const bool commercial = !row["id_opi"].IsNull() ? row["wizyta_komercyjna"].AsBool()
                                                    : (number.czy_komercyjna || row["pula_komercyjna"].AsBool());
    const QString contract = row["nr_umowy"].AsString();

    PrescriptionSheet sheet;
    SheetCache::Data* shared = cache ? cache->data.get() : nullptr;
    const QString cell = row["idk_jos_wyst"].AsString();
    const int issuer = row["uzy_wyst"].AsInt();
    const Provider provider = Cached(shared ? &shared->providers : nullptr, std::pair{cell, issued},
                                     [&] { return LoadProvider(cell, issued); });
    const Doctor doctor = Cached(shared ? &shared->doctors : nullptr, std::tuple{issuer, number.nr_ident, contract},
                                 [&] { return LoadDoctor(0, issuer, number.nr_ident, contract); });
    // A commercial prescription from the doctor's own pool names his practice as the provider.
    const bool ownPractice = commercial && !number.czy_poradnia;
    FillHeader(sheet, provider, doctor, ownPractice, contract, options);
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
    if (issued < QDate(2012, 1, 1))
        sheet.chronic = row["upr_typu_p"].AsString();
    sheet.annotation = row["adnotacja_nazwa"].AsString();
    sheet.issued = issued;
    sheet.realisation = row["dt_realizacji_od"].AsDate();
    sheet.number = row["czy_bez_numeru"].AsBool() ? QString() : number.nr_recepty;
    sheet.drugs = BuildDrugLines(prescription);
    return sheet;
}

std::optional<PrescriptionSheet> LoadBlankSheet(const QString& cell, int doctor, int patient, const QString& contract,
                                                const PrescriptionFormOptions& options)
{
    if (!db::Scalar<bool>(R"sql(SELECT EXISTS (SELECT FROM jos WHERE idk_jos = :0)
                                   AND EXISTS (SELECT FROM lekarz WHERE id_lekarza = :1))sql",
                          cell, doctor))
        return std::nullopt;
    PrescriptionSheet sheet;
    const Provider provider = LoadProvider(cell, Today());
    FillHeader(sheet, provider, LoadDoctor(doctor, 0, {}, contract), false, contract, options);
    sheet.showDates = false;
    if (patient > 0) {
        const Patient data = LoadPatient(patient, Today());
        sheet.patient = data.text;
        sheet.pesel = IsUsablePesel(data.barcodePesel) ? data.barcodePesel : data.pesel;
        sheet.peselBarcode = PeselBarcode(data.barcodePesel);
        sheet.payer = TPF_Gabinet_FunDod::GetPayerPrintInfo(data.payerCode, patient).payer;
    }
    return sheet;
}

report::PageSetup PrescriptionPage(const PrescriptionFormOptions& options)
{
    const PrescriptionDimensions& d = options.dimensions;
    const double margin = d.margin.ToDouble();
    const double width = d.width.ToDouble();
    const double height = d.Height().ToDouble();
    if (options.landscape)
        return {.paper = Landscape(kA4), .margins = margin};
    if (options.fitPaper)
        return {.paper = {width + 2 * margin, height + margin}, .margins = {margin, margin, margin, 0}};
    return {.paper = {width + 2 * margin, height + 2 * margin}, .margins = margin};
}

void LayOutSheet(Document& document, const PrescriptionSheet& s, const PrescriptionFormOptions& o)
{
    const PrescriptionDimensions& d = o.dimensions;
    const double A = d.width.ToDouble();
    const double P = d.narrowWidth.ToDouble();
    const double S1 = d.sections[0].ToDouble();
    const double S2 = d.sections[1].ToDouble();
    const double S3 = d.sections[2].ToDouble();
    const double S4 = d.sections[3].ToDouble();
    const double H = S1 + S2 + S3 + S4;
    const bool frame = !o.overprint;
    const bool oldTemplate = !o.newTemplate;

    Band& b = document.Sheet();
    double shift = 0;
    if (o.landscape)
        shift = b.Width() - A;
    else if (d.placement == PrescriptionDimensions::Placement::Right)
        shift = b.Width() - A;
    else if (d.placement == PrescriptionDimensions::Placement::Centre)
        shift = (b.Width() - A) / 2;
    b.Origin({shift, 0, A, H});

    const auto caption = [&](At at, const QString& text, const Style& style = Arial(6)) {
        if (frame)
            b.Text(at, text, style);
    };
    const auto rule = [&](At from, At to) {
        if (frame)
            b.Line(from, to, kHairline);
    };

    // Section 1: the provider
    if (frame)
        b.Box({0, 0, A, H}, Side::All, kHairline);
    const Style title = Arial(10) | kBold;
    const double titleWidth = b.WidthOf("Recepta", title);
    caption({0.5, 0.5, titleWidth, 4.35}, "Recepta", title);
    if (s.strikeTitle)
        b.Fill({0.76, 2.65, 14.36, 1.13});
    const double numberLeft = 0.5 + titleWidth + 1;
    b.Text({numberLeft, 0.5, A - numberLeft - 0.5, 5.29}, s.number, Arial(12) | kBold | kRight);
    b.Wrapped({0.5, 6, A - 1, S1 - 6 - 3.5}, Printable(s.provider), Arial(o.providerSize));
    caption({0.5, S1 - 2.83 - 0.5, 30, 2.83}, "Świadczeniodawca");
    if (!s.regon.isEmpty()) {
        const double regonTop = S1 - 2.27 - 0.5;
        b.Text({40, regonTop, A - 2 - 40, 2.27}, "REGON:  " + s.regon, Arial(5) | kRight);
        b.BarCode({40, regonTop - 7.18 - 0.3, A - 2 - 40, 7.18}, s.regonBarcode, Size(24) | kRight);
    }
    rule({0, S1}, {A, S1});

    // Section 2: the patient and the payer
    caption({0.5, S1 + 0.5, 20, 2.83}, "Pacjent");
    b.Text({P - 14.93 - 0.5, S1 + 0.5, 14.93, 2.83}, s.annotation, Arial(6) | kRight);
    b.Wrapped({0.5, S1 + 4, P - 1, S2 - 7.5 - (s.peselBarcode.isEmpty() ? 0 : 7.18)}, Printable(s.patient),
              Arial(o.patientSize));
    const double peselTop = S1 + S2 - 3.5 - 0.6;
    b.Text(o.overprint ? At{14.5, peselTop, P - 15, 4.19} : At{12, peselTop, P - 12.5, 4.19}, s.pesel,
           Arial(9) | kRight);
    caption({0.5, peselTop, 11, 4.16}, "PESEL:", Arial(9));
    b.BarCode({0, peselTop - 7.18, P - 2, 7.18}, s.peselBarcode, Size(24) | kRight);
    rule({P, S1}, {P, S1 + S2});
    rule({0, S1 + S2}, {A, S1 + S2});

    const double cellsWidth = A - P - 1;
    const Style cellValue = Arial(9) | kCentre;
    if (oldTemplate) {
        const double third = S2 / 3;
        rule({P, S1 + third}, {A, S1 + third});
        rule({P, S1 + 2 * third}, {A, S1 + 2 * third});
        caption({P + 0.5, S1 + third - 2.83 - 0.5, cellsWidth, 2.83}, "Oddział NFZ");
        caption({P + 0.5, S1 + 2 * third - 2.83 - 0.5, cellsWidth, 2.83}, "Uprawnienia");
        caption({P + 0.5, S1 + S2 - 2.83 - 0.5, cellsWidth, 2.83}, "Ch. przewlekłe");
        const double top = (S1 + S1 + third - 4.35 - 5) / 2;
        b.Text({P + 0.5, top, cellsWidth, 4.35}, s.payer, cellValue);
        b.Text({P + 0.5, top + third, cellsWidth, 4.35}, s.entitlement, cellValue);
        b.Text({P + 0.5, top + 2 * third, cellsWidth, 4.35}, s.chronic, cellValue);
    } else {
        const double half = S2 / 2;
        rule({P, S1 + half}, {A, S1 + half});
        caption({P + 0.5, S1 + 0.5, cellsWidth, 2.83}, "Oddział NFZ");
        caption({P + 0.5, S1 + half + 0.5, cellsWidth, 5.7}, "Uprawnienia\ndodatkowe");
        const double top = (S1 + half + S1) / 2 - 4.35 / 2;
        b.Text({P + 0.5, top, cellsWidth, 4.35}, s.payer, cellValue);
        b.Text({P + 0.5, top + half, cellsWidth, 4.35}, s.entitlement, cellValue);
    }

    // Section 3: the drugs
    const double drugsTop = S1 + S2;
    caption({0.5, drugsTop + 0.5, 10, 2.83}, oldTemplate ? "Rp." : "Rp");
    const bool ruled = !oldTemplate && o.ruledLines && frame;
    if (!oldTemplate) {
        const double width = b.WidthOf("Odpłatność", Arial(6));
        caption({A - width - 2, drugsTop + 0.5, width, 2.83}, "Odpłatność");
    }
    if (ruled) {
        rule({0, drugsTop + 4}, {A, drugsTop + 4});
        rule({A - kRefundWidth - 4, drugsTop}, {A - kRefundWidth - 4, drugsTop + S3 - 15});
    }
    const double areaTop = drugsTop + 4.5;
    const double areaHeight = S3 - 19;
    const int count = int(s.drugs.size());
    const double h = count >= 5 ? areaHeight / 5 : count >= 2 ? areaHeight / 4 : areaHeight;
    for (int k = 0; k < count && k < 5; ++k) {
        const double top = areaTop + k * h;
        if (ruled && k > 0)
            b.Line({0, top - 0.1}, {A, top - 0.1}, kDotted);
        b.Wrapped({0.5, top, A - kRefundWidth - 6, h - 0.1}, Printable(s.drugs[k].text), Arial(o.drugSize));
        b.Text({A - kRefundWidth - 2, top + (k > 0 ? 0.1 : 0), kRefundWidth, 4.35}, s.drugs[k].refund,
               Arial(9) | kRight);
    }
    if (ruled && count > 0) {
        const double end = areaTop + std::min(count, 5) * h - 0.1;
        b.Line({0, end}, {A, end}, kDotted);
    }
    if (!s.number.isEmpty()) {
        b.BarCode({0, drugsTop + S3 - 11.15 - 2.83 - 0.5, A - 2, 11.15}, BarcodeOf(s.number), Size(38) | kCentre);
        b.Text({0, drugsTop + S3 - 2.83 - 0.5, A - 2, 2.83}, s.number, Arial(6) | kBold | kCentre);
    }
    rule({0, drugsTop + S3}, {A, drugsTop + S3});

    // Section 4: the dates and the doctor
    const double t4 = H - S4;
    const double dateLine = oldTemplate ? t4 + 12 : t4 + S4 / 2;
    caption({0.5, t4 + 0.5, 22, 2.83}, oldTemplate ? "Data wystawienia" : "Data wystawienia:", Arial(5));
    caption({0.5, dateLine + 0.5, 22, 2.83},
            oldTemplate ? "Data realizacji od dnia" : "Data realizacji \"od dnia\":", Arial(5));
    rule({0, dateLine}, {23, dateLine});
    if (oldTemplate)
        rule({0, t4 + 24}, {23, t4 + 24});
    else
        rule({23, t4}, {23, H});
    if (s.showDates) {
        b.Text({0.5, t4 + (17 - 4.54) / 2, 22, 4.54}, FormatDate(s.issued), Arial(9) | kCentre);
        b.Text({0.5, dateLine + (17 - 4.35) / 2, 22, 4.35},
               s.realisation.isValid() ? FormatDate(s.realisation) : QString("X"), Arial(9) | kCentre);
    }
    caption({23.5, t4 + 0.5, A - 24, 2.83}, "Dane id. i podpis lekarza", Arial(6) | kCentre);
    const At footer = oldTemplate ? At{0.5, H - 2.83 - 0.5, A - 1, 2.83} : At{23.5, H - 2.83 - 0.5, A - 24, 2.83};
    // The doctor's lines take the room down to his bar code, or to the footer.
    const double doctorBottom = s.npwzBarcode.isEmpty() ? footer.y : footer.y - 9.64 - 0.5;
    b.Wrapped({23.5, t4 + 3.83, A - 24, doctorBottom - t4 - 3.83}, Printable(s.doctor), Arial(8) | kCentre);
    if (frame || o.footerInOverprint)
        b.Text(footer, "Wydruk własny", Arial(6) | kCentre);
    b.BarCode({23.5, footer.y - 9.64 - 0.5, A - 24, 9.64}, s.npwzBarcode, Size(24) | kCentre);
}

} // namespace TrRecepta

TrReceptaPrintout::TrReceptaPrintout(std::vector<PrescriptionSheet> sheets, const PrescriptionFormOptions& options)
    : TqrRapBaseClear("Recepta", TrRecepta::PrescriptionPage(options)), sheets_(std::move(sheets)), options_(options)
{
    versionLine_.reset();
}

report::PrinterSettings TrReceptaPrintout::GetPrinterSettings() const
{
    report::PrinterSettings settings{.printer = GetPrinter(), .copies = copies};
    if (const int bin = GetPrinterBin(); bin > 0)
        settings.tray = bin;
    return settings;
}

void TrReceptaPrintout::Build(Document& page)
{
    for (const PrescriptionSheet& sheet : sheets_)
        TrRecepta::LayOutSheet(page, sheet, options_);
}
