// The service of an episode (swiadczenie) and its settlement positions (nfz:pozycja-rozl).
#include "core/identifiers.h"
#include "payer_export/logic/framework/payer_validation.h"
#include "payer_export/logic/swiad/swiad_exporter.h"
#include "payer_export/logic/swiad/swiad_values.h"
#include "platform/values/decimal.h"
#include "settlement/logic/payer_codes.h"

using namespace swiad;

namespace {

// Counts the days between two dates, with 1 as the lowest result: 3 May to 5 May gives 2, and a
// visit that ends on the day it began gives 1. If either date is invalid the result is empty,
// which the caller must tell apart from a number.
QString WholeDays(const QString& from, const QString& to)
{
    const QDate start = DayOf(from);
    const QDate end = DayOf(to);
    if (!start.isValid() || !end.isValid())
        return {};
    return QString::number(std::max<qint64>(start.daysTo(end), 1));
}

// Accepts a decimal comma as well as a point, so "1,5" is read as 1.5. Empty text gives no value
// instead of zero; callers that want zero say so with value_or.
std::optional<Decimal> Number(const QString& text)
{
    return text.isEmpty() ? std::nullopt : Decimal::Parse(QString(text).replace(u',', u'.'));
}

} // namespace

// Writes one episode in a fixed order: the service element, its children, then the settlement
// positions. The order also carries data: the admission mode and length put in episode.record are
// there for the later validation of positions, and the procedures must be written before the
// positions that ask for them. Messages gather in a local string, so the heading with unit and
// dates can be put in front of them at the end. Diagnoses and birth date must already be in the
// episode.
void TEksportSWIAD_base::WriteSwiadczenie(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const QString visitKind = row["r_wizyty"];
    QString serviceErrors;

    // toInt gives 0 for text that is no number, so the flag is needed to keep a real mode 0 apart
    // from a missing one, which is recorded as -1.
    bool isNumber = false;
    const int referralMode = row["tryb_przyj_skier"].toInt(&isNumber);
    episode.record.admissionMode = isNumber ? referralMode : -1;
    const QString days = WholeDays(row["dt_od"], row["dt_do"]);
    episode.record.length = days.isEmpty() ? -1 : days.toInt();
    episode.record.position = 'N';

    // Holds the elements that were really opened. If the start was refused the list is empty and
    // the loop further down closes nothing; otherwise it closes them from the innermost outwards.
    const std::vector<const ElementSpec*> opened = WriteSwiadczenieElementV4(episode, serviceErrors);

    // The date comes from a left join, so null also covers an episode that realised no planned
    // admission, and the element is then left out.
    if (!row.IsNull("ocz_data")) {
        // S becomes 1 and P becomes 2; other categories are passed on empty. The queue's procedure
        // code goes out only for queues of kind P, and a missing unit code is replaced by 000.
        const QString category = row["kat_medyczna"] == u"S" ? "1" : row["kat_medyczna"] == u"P" ? "2" : "";
        const QString unit = row["kod_kom_ext"].isEmpty() ? "000" : row["kod_kom_ext"];
        Tags().Write(
            Element("z-listy-oczek"),
            {Date(row["ocz_data"]), category, row["rodzaj_kolejki"] == u"P" ? row["kod_kol_proc"] : QString(), unit},
            serviceErrors);
    }
    WritePrzepustki(episode, serviceErrors);

    // The substitute 000 is accepted as long as kod_nfz identifies the unit. Only when both codes
    // are missing is the element refused.
    const QString unit = row["kod_res_7"].isEmpty() ? "000" : row["kod_res_7"];
    Tags().Write(Element("kom-org"), {unit, row["kod_nfz"]}, serviceErrors,
                 unit == u"000" && row["kod_nfz"].isEmpty() ? MissingValueMsg("kom-org", "id-tech-kom-org")
                                                            : QString());

    WritePersonelReal(episode, serviceErrors);

    const QString coupon = row["kupon_rum_nr"];
    // For authorization kinds 1 and 2 the element needs a coupon number. For stays (H) with
    // couponForStays_ set it is written even when the number is empty.
    if (((authorizationKind_ == u"1" || authorizationKind_ == u"2") && !coupon.isEmpty()) ||
        (couponForStays_ && visitKind == u"H")) {
        // Branch 04 gets no authorization element for a coupon with status W, even when the
        // condition above holds.
        if (!(OwnBranch() == u"04" && row["status_pers"] == u"W"))
            Tags().Write(Element("nfz:autoryzacja"), {"R", coupon, Date(row["kupon_data"])}, serviceErrors);
    }

    const TRozpoznania& diagnoses = episode.diagnoses;
    // A visit of kind P may go without a main diagnosis, and then the whole element is left out,
    // additional diagnoses included. For other kinds the values are passed on even when the main
    // one is empty.
    if (visitKind != u"P" || !diagnoses.RozpGlowne.isEmpty())
        Tags().Write(Element("przyczyna"),
                     {diagnoses.RozpGlowne, diagnoses.RozpDod1, diagnoses.RozpDod2, diagnoses.RozpDod3}, serviceErrors);

    WriteSesjaPsych(episode, serviceErrors);
    // The rescue data stands either before or after the procedures, depending on the rules in
    // force. The two conditions exclude each other, so it is written at most once.
    if (visitKind == u"R" && !rules.rescueAfterProcedures)
        WriteRatownictwo(episode, serviceErrors);
    // LoadProcedury sets this flag at the first procedure, and WritePozycjaRozl reads it for units
    // that demand an ICD9 procedure. It therefore has to be cleared before the procedures and left
    // alone until the positions are done.
    episode.procedureWritten = false;
    LoadProcedury(episode, serviceErrors);
    if (visitKind == u"R" && rules.rescueAfterProcedures)
        WriteRatownictwo(episode, serviceErrors);
    if (OwnBranch() == u"12")
        WriteWystawioneZlecenia(episode, serviceErrors);

    // Stays N until WritePozycjeRozl meets a position that it does not skip and turns it to T.
    // Afterwards it shows whether the episode had such a position.
    episode.record.position = 'N';
    WritePozycjeRozl(episode, serviceErrors);
    for (auto element = opened.rbegin(); element != opened.rend(); ++element)
        Tags().End(**element);

    // The count was made by LoadUnits over the non-deleted positions of the episode, including
    // those that are not marked for export, so it can exceed what the output shows.
    if (row.Int("porady") > 1)
        serviceErrors += "Do wizyty przypisanych jest kilka świadczeń z wypełnionym typem porady.";
    // The heading is added only when there is something to report, so an episode without messages
    // leaves errors as it was.
    if (!serviceErrors.isEmpty())
        serviceErrors = "Informacje dotyczące wizyty w: " + row["jos_nazwa"] + " z okresu od:" + row["dt_od"] +
                        " do:" + row["dt_do"] + kCrLf + serviceErrors;
    errors += serviceErrors;
}

// Opens the service element and returns what the caller has to close. The returned pointer is the
// address of the specification that Element hands out, so that object must live until the caller
// has ended the tag.
std::vector<const ElementSpec*> TEksportSWIAD_base::WriteSwiadczenieElementV4(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const QString visitKind = row["r_wizyty"];
    const QString mode = visitKind != u"H" ? TRNFun::MapAmbulatoryAdmissionMode(row["tryb_przyj_amb"]) : QString();
    // Only the first letter of the visit kind decides whether an admission mode is sent. For these
    // kinds an empty mapping is refused as a missing value; for the others, such as R, the mode is
    // left empty without a message.
    const bool withMode = visitKind.startsWith(u'P') || visitKind.startsWith(u'S') || visitKind.startsWith(u'X');
    // An episode from another installation goes out under the number it has there, one of our own
    // under its id_opi.
    const QString serviceId = episode.foreignInstallation ? row["id_ps"] : QString::number(episode.id);
    if (Tags().Start(Element("swiadczenie"),
                     {serviceId, row["kod_swiadcz"], Date(row["dt_od"]), Date(row["dt_do"]),
                      WholeDays(row["dt_od"], row["dt_do"]), withMode ? mode : QString()},
                     errors, withMode && mode.isEmpty() ? MissingValueMsg("swiadczenie", "tryb") : QString()))
        return {&Element("swiadczenie")};
    return {};
}

void TEksportSWIAD_base::WritePersonelReal(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    WritePersonel(row["r_personelu"], row["nr_prawa_zawodu"], row["lek_pesel"], errors);
}

// Checks and writes the person who carried out the visit. Kinds 5, 11, 12, 18 and 19 are
// identified by licence number, the others by PESEL, and a missing kind counts as 11. The refusals
// are collected first and handed over with the values in a single Write.
void TEksportSWIAD_base::WritePersonel(const QString& staffKind, const QString& licence, const QString& personalId,
                                       QString& errors)
{
    const QString npwz = UnlessZeros(licence);
    const QString pesel = UnlessZeros(personalId);
    const QString kind = staffKind.isEmpty() ? "11" : staffKind;
    QString refusals;
    // Kind 0 is refused here but still goes through the checks below. As it is not in the licence
    // list it is treated as a PESEL kind, so with an empty PESEL it gives two messages.
    if (kind == u"0")
        refusals += "Niepoprawny rodzaj personelu realizującego wizytę: " + kind + kCrLf;
    if (QStringList{"5", "11", "12", "18", "19"}.contains(kind)) {
        if (npwz.isEmpty())
            refusals += MissingValueMsg("personel-real", "npwz");
        else if (const QString fault = TRNFun::ValidateLicenceNumber(npwz, kind); !fault.isEmpty())
            refusals += "Niepoprawny numer prawa wykonywania zawodu personelu realizującego wizytę: " + kind + ". " +
                        fault + kCrLf;
    } else if (pesel.isEmpty()) {
        refusals += MissingValueMsg("personel-real", "pesel");
    } else if (!IsValidPesel(pesel)) {
        refusals += "Niepoprawny numer PESEL personelu realizującego wizytę: " + kind + kCrLf;
    }
    // The identity is supplied in two shapes, as npwz and pesel and as typ with wartosc, and
    // ByName arranges them for the element. The pesel value is dropped whenever a licence number
    // exists, while wartosc follows the kind: kind 22 with both numbers gives an empty pesel, typ
    // 2 and the PESEL in wartosc.
    const bool byLicence = QStringList{"5", "11", "12", "18", "19"}.contains(kind);
    Tags().Write(Element("personel-real"),
                 ByName(Element("personel-real"), {{"typ-pers", kind},
                                                   {"npwz", npwz},
                                                   {"pesel", npwz.isEmpty() ? pesel : QString()},
                                                   {"typ", byLicence ? "1" : "2"},
                                                   {"wartosc", byLicence ? npwz : pesel}}),
                 errors, refusals);
}

void TEksportSWIAD_base::WriteSesjaPsych(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    if (row.IsNull("sesja_id"))
        return;
    // The installation is named only when the session belongs to another one; for our own it stays
    // empty.
    const QString installation = row["sesja_inst"] != InstallationId() ? row["sesja_inst"] : QString();
    Tags().Write(Element("sesja"),
                 ByName(Element("sesja"), {{"id-inst", installation},
                                           {"id-sesji", row["sesja_id"]},
                                           {"data-zak", Date(row["sesja_data_do"])},
                                           {"typ", row["sesja_typ"]}}),
                 errors);
}

void TEksportSWIAD_base::WriteRatownictwo(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    // The flag comes from the left join in LoadUnits, which takes the entry with the lowest
    // id_ks_rat_med. The values below are matched to the element by place, so their order must not
    // change.
    if (!row.IsTrue("ma_rat"))
        return;
    Tags().Write(Element("ratownictwo"),
                 {row["rat_przycz_wyjazdu"], row["rat_miejsce_zdarz"], row["rat_przewoz"], row["rat_zgon"]}, errors);
}

// Writes the episode's procedures. The catalogue code follows the procedure's own classification
// if it has one. Otherwise the exporter's setting decides: ICD94 gives 5 and anything else 9.
void TEksportSWIAD_base::LoadProcedury(Episode& episode, QString& errors)
{
    for (const RowRef& procedure : Rows("procedury", episode)) {
        const QString classification = procedure["klasyf_proc"];
        const QString codeKind = !classification.isEmpty() ? TRNFun::GetProcedureCatalogueCode(classification)
                                 : procedureClassification_ == u"ICD94" ? "5"
                                                                        : "9";
        // An empty multiplicity counts as one, both in the check and in the output.
        const QString times = procedure["krotnosc"].isEmpty() ? "1" : procedure["krotnosc"];
        const std::optional<Decimal> count = Number(times);
        // The tests run from left to right, so ToInt is reached only for a whole number. 1,5 and
        // 1000 are both reported, 999 passes. A reported procedure is still handed to Write.
        if (!count || !count->IsInteger() || count->ToInt() < 1 || count->ToInt() > 999)
            errors += kCrLf + "Krotność wykonania procedury musi być wartością z zakresu 1..999";
        Tags().Write(Element("procedura"),
                     {procedure["id_proc"], codeKind, procedure["kod_proc"], times, Date(procedure["data"])}, errors);
        // Set without regard to refusals, so a faulty procedure does not also cause the message
        // about a missing ICD9 procedure at the positions.
        episode.procedureWritten = true;
    }
}

// An order without a number is sent with the marker X and the episode id in place of the number;
// one with a number gets R. A missing licence number is refused unless the staff kind is 22 or 13.
void TEksportSWIAD_base::WriteWystawioneZlecenia(Episode& episode, QString& errors)
{
    for (const RowRef& order : Rows("zlecenia_wystawione", episode)) {
        const QString number = order["numer"];
        const QString kind = order["r_personelu"];
        const QString npwz = order["nr_prawa_zawodu"];
        Tags().Write(
            Element("nfz:wystawione-zlecenia"),
            {order["typ"], number.isEmpty() ? "X" : "R", number.isEmpty() ? QString::number(episode.id) : number,
             episode.diagnoses.RozpGlowne, Date(order["data"]), kind, npwz},
            errors,
            npwz.isEmpty() && kind != u"22" && kind != u"13" ? MissingValueMsg("nfz:wystawione-zlecenia", "npwz")
                                                             : QString());
    }
}

// Writes the positions one after another, each with its own error text, so a message can be tied
// to the position it came from. A refused position does not stop the ones after it.
void TEksportSWIAD_base::WritePozycjeRozl(Episode& episode, QString& errors)
{
    for (const RowRef& position : Rows("pozycje", episode)) {
        const QString id = position["id_rozliczenia"];
        // A check of one position looks at that position alone.
        if (positionId_ != 0 && position.Int("id_rozliczenia") != positionId_)
            continue;
        // Has to come before the record is set to T, so that an episode whose positions are all
        // skipped stays at N. The message is added by SkipPosition itself.
        if (SkipPosition(position, errors))
            continue;
        episode.record.position = 'T';
        QString positionErrors;
        WritePozycjaRozl(episode, position, positionErrors);
        if (positionErrors.isEmpty())
            continue;
        // The position is named by its unit code, failing that by its product code, failing that
        // by the id alone. The prefix stands once in front of the whole text, even if that has
        // several lines.
        const QString prefix =
            !position["kod_jedn"].isEmpty()   ? "Świadczenie (" + id + "): " + position["kod_jedn"] + ": "
            : !position["kod_prod"].isEmpty() ? "Produkt (" + id + "): " + position["kod_prod"] + ": "
                                              : "Dane rozliczeniowe (" + id + "):";
        errors += "  " + prefix + positionErrors;
    }
}

// A position settled under model 1 is not written but reported, and the caller goes on to the
// next. Any other value of model_rozl, an empty one included, lets the position through.
bool TEksportSWIAD_base::SkipPosition(const RowRef& position, QString& errors) const
{
    if (position["model_rozl"] != u"1")
        return false;
    errors += "Świadczenie (" + position["id_rozliczenia"] + "): " + position["kod_jedn"] +
              ", ma wybrany nowy model rozliczania" + kCrLf;
    return true;
}

// Writes one position and then judges it. A position that corrects another takes a short path and
// returns early. The usual path fills the shared validation record, checks multiplicity and
// patient, writes the settlement data with its children, and compares the position with the
// contract plan.
void TEksportSWIAD_base::WritePozycjaRozl(Episode& episode, const RowRef& position, QString& errors)
{
    const QString status = position["status_potw"];
    int version = position.Int("nr_wersji");
    // From 3;1.3 on a deleted position that goes again keeps its version and its stamps.
    const bool keeps = rules.deletedKeepsVersion && position["czy_usuniete"] == u"1" && episode.newVersion;
    const auto marks = [&](const char* name) {
        return std::ranges::any_of(Format().marks,
                                   [&](const MarkSpec& mark) { return mark.name == std::string_view(name); });
    };
    if (status == u"N" && !keeps) {
        // The version goes up only for a real resend: stored version 2 goes out as 3. A check-only
        // run, or rules under which resent positions keep their version, leave it at 2. The raised
        // number is used both for the mark and for the element.
        if (episode.newVersion && !IsCheckOnly() && !rules.resentKeepsVersion)
            ++version;
        Mark("ps_rozliczenia", position.Int("id_rozliczenia"),
             {QString::number(episode.version), QString::number(version)});
    } else if (status == u"N" && marks("ps_rozliczenia_usuniete")) {
        Mark("ps_rozliczenia_usuniete", position.Int("id_rozliczenia"), {QString::number(episode.version)});
    }
    // Gives an empty text for our own installation, so that only foreign ones are named.
    const auto installationOf = [&](const QString& installation) {
        return !installation.isEmpty() && installation != InstallationId() ? installation : QString();
    };
    // Remembers whether the element was opened, because only then may it be closed. Both ways out
    // of this method have to respect that.
    const bool started = Tags().Start(
        Element("nfz:pozycja-rozl"),
        {installationOf(position["nr_inst_rum"]), position["id_rozliczenia_ps"], QString::number(version)}, errors);

    // A correction carries only a reference to the corrected position, and that one must have
    // status P first. Settlement data, plan check and validation do not apply here, so the element
    // is closed on the spot before returning.
    if (!position["id_rozl_kor"].isEmpty()) {
        if (position["kor_status"] != u"P")
            errors += "Pozycja korygowana (" + position["id_rozl_kor"] + ") nie została jeszcze potwierdzona." + kCrLf;
        else
            Tags().Write(Element("nfz:pozycja-kor"), {installationOf(position["kor_inst"]), position["kor_id_ps"]},
                         errors);
        if (started)
            Tags().End(Element("nfz:pozycja-rozl"));
        return;
    }

    // The record belongs to the episode and is reused by its positions. The fields set below are
    // overwritten for each position that gets here, with -1 for an unknown age and 0 for an
    // unknown start, so no value stays behind from the one before.
    PayerValidationRecord& record = episode.record;
    const QDate from = DayOf(position["data_od"]);
    const QDate to = DayOf(position["data_do"]);
    const bool knownAge = episode.birthDate.isValid() && from.isValid();
    record.ageYears = knownAge ? TRN_WalidOper::YearsBetween(from, episode.birthDate) : -1;
    record.ageMonths = knownAge ? TRN_WalidOper::MonthsBetween(from, episode.birthDate) : -1;
    record.serviceStart = from.isValid() ? TRN_WalidOper::DayToUnix(from) : 0;
    record.productCode = position["kod_prod"];
    record.unitCode = position["kod_jedn"];
    record.consent = position["sygn_pisma_zgody"].isEmpty() ? 'N' : 'T';

    if (position["icd9"] == u"T" && !episode.procedureWritten)
        errors += "Brak procedury ICD9." + kCrLf;
    const QString times = position["krotnosc"];
    const QString actual = position["krotn_fakt"];
    // The actual multiplicity takes precedence and the planned one stands in when it is empty:
    // krotnosc 2 with krotn_fakt 3 is checked as 3.
    const std::optional<Decimal> quantity = Number(actual.isEmpty() ? times : actual);
    const QString scheme = position["krotnosc_schemat"];
    // An empty optional also differs from one, so under K1 a missing or unreadable multiplicity is
    // refused. The KC check below lets it pass, because it looks only at a value that exists.
    if (scheme == u"K1" && quantity != Decimal(1))
        errors += "Dla danego schematu krotność powinna wynosić jeden." + kCrLf;
    if (scheme == u"KC" && quantity && !quantity->IsInteger())
        errors += "Dla danego schematu krotność powinna być całkowita." + kCrLf;
    if (position["data_wykonania"] == u"T" && from != to)
        errors += "Dla danego schematu daty rozpoczęcia i zakończenia powinny być równe." + kCrLf;
    if (from.isValid() && to.isValid() && (scheme == u"OB" || scheme == u"OZ")) {
        const qint64 days = from.daysTo(to);
        // OB counts the days between the dates with a minimum of one, OZ counts both end days.
        // From 1 to 4 March OB expects 3 and OZ expects 4; for a single day both expect 1. The
        // comparison uses krotn_fakt alone, and an empty one counts as 0.
        const qint64 expected = scheme == u"OB" ? std::max<qint64>(days, 1) : days + 1;
        if (Number(actual).value_or(Decimal(0)) != Decimal(expected))
            errors += "Dla danego schematu i dat krotność powinna być równa " + QString::number(expected) + kCrLf;
    }
    if (episode.birthDate.isValid() && !position["umowa_rok"].isEmpty() && !position["kod_jedn"].isEmpty() &&
        to.isValid()) {
        if (!position.IsTrue("ma_jedn")) {
            errors += "Nie znaleziono świadczenia." + kCrLf;
        } else if (const QString sex = position["jedn_plec"]; !sex.isEmpty()) {
            // A unit restricted to one sex is also refused when the patient's sex is neither 1 nor
            // 2, since the empty text then matches nothing.
            const QString patientSex = record.sex == '1' ? "M" : record.sex == '2' ? "K" : "";
            if (patientSex != sex)
                errors += "Niezgodna płec pacjenta." + kCrLf;
        }
    }

    // The month is sent with two digits, so 3 becomes 03, while an empty month stays empty instead
    // of turning into 00.
    const QString month = position["miesiac"].isEmpty() ? QString() : position["miesiac"].rightJustified(2, u'0');
    const QString units = SettlementUnits(position);
    const QString tariff = Tariff(position);
    const bool dataStarted = Tags().Start(
        Element("nfz:dane-poz-rozl"),
        ByName(
            Element("nfz:dane-poz-rozl"),
            {{"id-upraw", GetTytulUprawnienia(episode, position)},
             {"nr-wersji-grupera", position["nr_wersji_grupera"]},
             {"prod-jedn", position["kod_jedn"]},
             {"prod-kontr", position["kod_prod"]},
             {"wyroznik", position["wyroznik"]},
             {"nr-umowy", position["umowa_nr"]},
             {"rok", position["umowa_rok"]},
             {"miesiac", month},
             {"swiadcz-ratuj-zycie", position["czy_rat_zycie"]},
             {"data-od", Date(position["data_od"])},
             {"data-do", Date(position["data_do"])},
             {"cena", position["umowa_cena"]},
             {"waga-pkt", position["waga_efekt"]},
             {"taryfa", tariff},
             {"krotnosc", times},
             {"krotn-fakt", actual.isEmpty() ? times : actual},
             {"specj-rozlicz", rules.specialities.contains(position["spec_rozl"]) ? position["spec_rozl"] : QString()},
             {"lb-jedn-rozlicz", units},
             {"doplata-pacj", position["doplata_pac"]},
             {"koszt", position["koszt"]}}),
        errors,
        !position["nr_wersji_grupera"].isEmpty() && tariff.isEmpty() && Element("nfz:dane-poz-rozl").Describe(u"taryfa")
            ? MissingValueMsg("nfz:dane-poz-rozl", "taryfa")
            : QString());
    // Called even if the element above was refused, so the messages about its children reach the
    // user in the same run.
    WriteDanePozRozlChildren(episode, position, errors);
    if (dataStarted)
        Tags().End(Element("nfz:dane-poz-rozl"));
    if (started)
        Tags().End(Element("nfz:pozycja-rozl"));

    if (status != u"P") {
        // These checks come last because Validate reads the record filled in above, and their
        // messages follow those of the writing.
        errors += CheckAgainstPlan(position);
        if (const QString judged = TRN_WalidOper::Validate(record); !judged.isEmpty())
            errors += judged + kCrLf;
    } else {
        errors.clear();
    }
    // From here on both age fields hold the birth date as a day number counted from 30 December
    // 1899, so 1 January 1900 gives 2, or -1 if the date is unknown. Code that reads the record
    // after a position must not take them for years or months.
    const int birthDay = episode.birthDate.isValid() ? int(QDate(1899, 12, 30).daysTo(episode.birthDate)) : -1;
    record.ageYears = record.ageMonths = birthDay;
}

// Writes the optional elements below the settlement data; most depend on a column of the position
// being filled. Errors put in the caller's text refuse the position, those put in unchecked are
// dropped when the method returns.
void TEksportSWIAD_base::WriteDanePozRozlChildren(Episode&, const RowRef& position, QString& errors)
{
    // What the payer's rules leave to its own checks is written when it can be, and refuses nothing.
    QString unchecked;

    WriteSpo(position, errors);
    // Status R needs the number of the letter as well; with other statuses an empty number is
    // passed on without a refusal.
    if (const QString ocStatus = position["nfz_oc_status"]; !ocStatus.isEmpty())
        Tags().Write(Element("nfz:oc"), {ocStatus, position["nfz_oc_nr_pisma"]}, errors,
                     ocStatus == u"R" && position["nfz_oc_nr_pisma"].isEmpty() ? MissingValueMsg("nfz:oc", "nr-pisma")
                                                                               : QString());
    if (!position["sygn_pisma_zgody"].isEmpty())
        WriteZgodyPlat(position);

    if (rules.chemotherapyByScheme) {
        if (position["schem_lecz"] == u"T")
            WriteChemioterapia(position, errors);
    } else if (const QString scheme = position["id_schematu"]; !scheme.isEmpty()) {
        const QString kind = position["typ_param"];
        const QString parameter = position["wartosc_param"];
        QString mass, surface;
        QString refusals;
        // Empty or unreadable text counts as 0 and is therefore not positive.
        const auto positive = [](const QString& text) { return Number(text).value_or(Decimal(0)) > Decimal(0); };
        // After 2007 mass and surface have columns of their own and both must be positive,
        // whatever the parameter kind. Up to and including 2007 a single parameter serves for
        // either: kind M with 70 gives mass 70 and an empty surface.
        if (position.Int("umowa_rok") > 2007) {
            if (!positive(position["chem_masa"]))
                refusals += "Dla wybranego typu krotności dawki masa powinna być większa od 0." + kCrLf;
            if (!positive(position["chem_pow"]))
                refusals += "Dla wybranego typu krotności dawki powierzchnia powinna być większa od 0." + kCrLf;
            mass = position["chem_masa"];
            surface = position["chem_pow"];
        } else {
            if ((kind == u"M" || kind == u"P") && !positive(parameter))
                refusals += "Dla wybranego typu krotności dawki wartość powinna być większa od 0." + kCrLf;
            if (kind == u"M")
                mass = parameter;
            if (kind == u"P")
                surface = parameter;
        }
        const QString home = position["podane_do_domu"];
        if (kind == u"M" && mass.isEmpty())
            refusals += MissingValueMsg("chemioterapia", "masa");
        if (kind == u"P" && surface.isEmpty())
            refusals += MissingValueMsg("chemioterapia", "powierzchnia");
        // The number of days is demanded only for contract years after 2007 and only when the
        // medicine was given to take home.
        if (position.Int("umowa_rok") > 2007 && home == u"T" && position["chem_liczba_dni"].isEmpty())
            refusals += MissingValueMsg("chemioterapia", "liczba-dni");
        // The dose is rounded to three places here but to four in ChemotherapyValues: 1.23456
        // becomes 1.235 on this path and 1.2346 on the other.
        const std::optional<Decimal> dose = Number(position["dawka"]);
        Tags().Write(Element("nfz:chemioterapia"),
                     {scheme,
                      {},
                      position["dzien_podania"],
                      kind,
                      mass,
                      surface,
                      home,
                      position["chem_liczba_dni"],
                      dose ? dose->Rounded(3).ToPlainString() : QString()},
                     errors, refusals);
    }

    WriteDokumentyDod(position, errors);

    if (const QString place = position["umiejsc_uslug"]; !place.isEmpty()) {
        // The length of the code decides its kind: two characters give 1, any other length gives
        // 2.
        if (Tags().Start(Element("nfz:umiej-wyk"), {place.size() == 2 ? "1" : "2", place}, errors)) {
            // Each letter becomes an element of its own, so "mod" yields M, O and D. Characters
            // outside A to Z, such as commas and spaces, are passed over, and without
            // toothSurfaces the loop has nothing to run on.
            for (const QChar surface : rules.toothSurfaces ? position["umiejsc_pow"].toUpper() : QString())
                if (surface >= u'A' && surface <= u'Z' &&
                    Tags().Start(Element("nfz:pow-zeba"), {QString(surface)}, errors))
                    Tags().End(Element("nfz:pow-zeba"));
            Tags().End(Element("nfz:umiej-wyk"));
        }
    }

    if (const QString patientKind = position["dializ_pac_typ"]; !patientKind.isEmpty()) {
        const QString haemoglobin = position["dializ_wart_hem"];
        // Where the rules demand haemoglobin, a value that is empty, unreadable or not above 0 is
        // sent as empty and refused as missing. Where they do not, it goes out as stored.
        const bool validHaemoglobin =
            !rules.haemoglobinRequired || Number(haemoglobin).value_or(Decimal(0)) > Decimal(0);
        if (Tags().Start(Element("nfz:dializa"), {patientKind, validHaemoglobin ? haemoglobin : QString()}, errors,
                         validHaemoglobin ? QString() : MissingValueMsg("nfz:dializa", "wart-hem"))) {
            if (!position["dializ_id_leku"].isEmpty() &&
                Tags().Start(Element("nfz:lek"),
                             {position["dializ_id_leku"], position["dializ_jed_miary"], position["dializ_ilosc_leku"]},
                             errors))
                Tags().End(Element("nfz:lek"));
            Tags().End(Element("nfz:dializa"));
        }
    }

    const QString barthel = position["opieka_srod_barthel"];
    // One filled column out of the three is enough to open the common parent element; the parts
    // below then test their own columns.
    if (!barthel.isEmpty() || !position["kod_efekt_1"].isEmpty() || !position["kod_efekt_2"].isEmpty()) {
        Tags().Start(Element("nfz:poz"), {}, unchecked);
        // An empty item (two commas, a trailing comma) is no code: it gets neither a start nor an end tag.
        for (const char* column : {"kod_efekt_1", "kod_efekt_2"})
            for (const QString& code : position[column].split(u',', Qt::SkipEmptyParts))
                if (!code.trimmed().isEmpty() &&
                    Tags().Start(Element("nfz:efekty-programu"), {code.trimmed()}, unchecked))
                    Tags().End(Element("nfz:efekty-programu"));
        if (!barthel.isEmpty() && Tags().Start(Element("nfz:opieka-srod"),
                                               {barthel, position.IsTrue("opieka_srod_zakw") ? "T" : "N",
                                                Date(position["opieka_srod_opieka_do"])},
                                               unchecked))
            Tags().End(Element("nfz:opieka-srod"));
        Tags().End(Element("nfz:poz"));
    }
}

void TEksportSWIAD_base::WriteZgodyPlat(const RowRef& position)
{
    // What the payer's rules leave to its own checks refuses nothing.
    QString unchecked;
    Tags().Write(Element("nfz:zgoda-plat"), {ConsentKind(position), position["sygn_pisma_zgody"]}, unchecked);
}

void TEksportSWIAD_base::WriteDokumentyDod(const RowRef& position, QString& errors)
{
    if (const QString operation = position["id_oper_akt_dok"]; !operation.isEmpty())
        Tags().Write(Element("nfz:dod-dok"), {operation}, errors);
}

// Writes chemotherapy with the purchase invoices nested in it. The values and the refusal about
// the dose basis come from ChemotherapyValues, and the checks for missing values are added here.
// If the start is refused, the invoices are not written either.
void TEksportSWIAD_base::WriteChemioterapia(const RowRef& position, QString& errors)
{
    const ElementSpec& element = Element("nfz:chemioterapia");
    const auto [values, basisRefusal] = ChemotherapyValues(position);
    QString refusals = basisRefusal;
    const QString kind = position["typ_param"];
    if (kind == u"P" && values.value("powierzchnia").isEmpty())
        refusals += MissingValueMsg("chemioterapia", "powierzchnia");
    if (kind == u"M" && values.value("masa").isEmpty())
        refusals += MissingValueMsg("chemioterapia", "masa");
    if (position.Int("umowa_rok") > 2007 && position["podane_do_domu"] == u"T" && position["chem_liczba_dni"].isEmpty())
        refusals += MissingValueMsg("chemioterapia", "liczba-dni");
    if (Tags().Start(element, ByName(element, values), errors, refusals)) {
        WriteFakturyZakupu(position, errors);
        Tags().End(element);
    }
}

// Prepares the chemotherapy values by name and returns them with the refusal about the dose basis,
// leaving the writing to the caller.
std::pair<QHash<QString, QString>, QString> TEksportSWIAD_base::ChemotherapyValues(const RowRef& position) const
{
    const QString kind = position["typ_param"];
    QString basis = kind == u"M" ? position["chem_masa"] : kind == u"P" ? position["chem_pow"] : QString();
    // The general parameter stands in for an empty mass or surface in the check. After 2007 it
    // does not reach the output: kind M with no chem_masa and a parameter of 70 passes this check,
    // but masa stays empty and WriteChemioterapia refuses it as missing.
    if (basis.isEmpty())
        basis = position["wartosc_param"];
    // The basis may be written out as text, so the comma is replaced in the string itself and not
    // only inside Number.
    basis.replace(u',', u'.');
    QString refusals;
    if ((kind == u"M" || kind == u"P") && Number(basis).value_or(Decimal(0)) <= Decimal(0))
        refusals += "Dla wybranego typu krotności dawki wartość powinna być większa od 0." + kCrLf;
    const bool measured = position.Int("umowa_rok") > 2007;
    const std::optional<Decimal> dose = Number(position["dawka"]);
    return {{{"lek-ean", position["ean"]},
             {"id-schematu", position["id_schematu"]},
             {"dzien-podania", position["dzien_podania"]},
             {"typ-param", kind},
             {"masa", measured       ? QString(position["chem_masa"]).replace(u',', u'.')
                      : kind == u"M" ? basis
                                     : QString()},
             {"powierzchnia", measured       ? QString(position["chem_pow"]).replace(u',', u'.')
                              : kind == u"P" ? basis
                                             : QString()},
             {"podane-do-domu", position["podane_do_domu"]},
             {"liczba-dni", position["chem_liczba_dni"]},
             {"il-subst-cz", dose ? Shortest(dose->Rounded(4)) : QString()}},
            refusals};
}

// Finds the id of the entitlement that a position refers to. Basis N points to the decision and UE
// to the EU document; other bases are looked up by BasisEntitlementId. The last resort is 1, given
// only if the visit's entitlement was written, so that flag has to be settled before the
// positions.
QString TEksportSWIAD_base::GetTytulUprawnienia(const Episode& episode, const RowRef& position) const
{
    const QString basis = position["podst_ubezp"];
    if (basis == u"N")
        return position["id_dec"];
    if (basis == u"UE")
        return position["dok_ue_podst_re"];
    // The id is the branch number plus 10, so branch 7 gives 17. A branch number of 0 gives no id,
    // and the method ends there without trying the later cases.
    if (basis == u"U")
        return BranchNumber(position["kod_kasa_ch"]) ? QString::number(BranchNumber(position["kod_kasa_ch"]) + 10)
                                                     : QString();
    if (const QString listed = BasisEntitlementId(basis); !listed.isEmpty())
        return listed;
    return episode.visitEntitlementWritten ? "1" : QString();
}

// The weight is rounded to four places before it is multiplied, and the order matters: 3 times
// 1.23456 is 3 times 1.2346, or 3.7038, while rounding only the product would give 3.7037. The
// planned multiplicity is used, not krotn_fakt, and if either number is missing the result is
// empty.
QString TEksportSWIAD_base::SettlementUnits(const RowRef& position) const
{
    if (const auto count = Number(position["krotnosc"]), weight = Number(position["waga_efekt"]); count && weight)
        return (*count * weight->Rounded(4)).Rounded(4).ToPlainString();
    return {};
}

QString TEksportSWIAD_base::Tariff(const RowRef&) const
{
    return {};
}

// Compares a position with the monthly contract plan that LoadUnits joined to it. If part of the
// plan's key is empty there is nothing to look up, and the position passes without a message.
QString TEksportSWIAD_base::CheckAgainstPlan(const RowRef& position) const
{
    for (const char* column : {"umowa_rok", "umowa_nr", "kod_pozycji", "miesiac"})
        if (position[column].isEmpty())
            return {};
    // Without a plan the comparisons below would only repeat the same failure against empty
    // columns, so this message stands alone.
    if (!position.IsTrue("ma_plan"))
        return "Brak planu umowy" + kCrLf;
    QString errors;
    // A position with an incomplete set of codes is not compared. With complete codes the three
    // checks are independent, and their messages can add up.
    if (position["kod_prod"].isEmpty() || position["kod_jedn"].isEmpty() || position["wyroznik"].isEmpty())
        return errors;
    if (position["plan_kod_prod"] != position["kod_prod"])
        errors += "Brak produktu kontraktowego dla wybranego planu umowy" + kCrLf;
    if (position["plan_wyroznik"] != position["wyroznik"])
        errors += "Błędny wyrożnik dla wybranego planu umowy" + kCrLf;
    if (!position.IsTrue("w_pakiecie"))
        errors += "Brak świadczenia w pakiecie dla wybranego planu umowy" + kCrLf;
    return errors;
}
