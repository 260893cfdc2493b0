/*
 * Turns rows of ps_rozliczenia, chosen by contract, working year and month, into nfz:pozycja
 * elements inside one nfz:spraw-rozlicz-szp-amb. A static ExportFormat holds what the engine needs
 * to know beforehand, such as element tables, filters, mark rule and batch size, while the class
 * supplies the query and the values. TakeFilters copies contract and working year into members;
 * CheckExportParams puts them in the opening tag and SelectUnits binds them to its query, so both
 * need it to have run. WriteUnit fills one position from a selected row, and WriteMessageTail
 * closes the tag that CheckExportParams opened.
 */
#include "payer_export/logic/rrswi/rrswi_exporter.h"

#include "core/app_context.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"

namespace {

constexpr Need R = Need::Required;

// Attributes stand in the order in which CheckExportParams and WriteUnit pass their values,
// because those calls give plain lists without names. Moving or inserting an entry here means
// changing the list there as well.
ElementTable Elements()
{
    return {{
        {"nfz:spraw-rozlicz-szp-amb",
         {{"nr-umowy", 0, R, "", "numeru umowy"},
          {"rok", 0, R, "", "roku okresu rozliczeniowego"},
          {"miesiac", 0, R, "", "miesiąca okresu rozliczeniowego"},
          {"nr-aneksu"}}},
        {"nfz:pozycja",
         {{"id-inst", 38},
          {"id-poz-rozl", 0, R, "", "identyfikatora pozycji rozliczenia"},
          {"nr-wersji-pr", 0, R, "", "nr wersji pozycji rozliczeniowej"},
          {"lb-jedn-rozlicz", 0, R, "", "liczby jednostek rozliczeniowych"},
          {"id-szablonu-kor"}}},
    }};
}

/// A written position is sent, with the run's number, unless it was edited or sent meanwhile.
MarkSpec SentMark()
{
    // The typed columns are the values m brings to the comparison with t: a position read at 'Z'
    // for month 3 matches while the table still holds both. This is why SelectUnits returns
    // miesiac_rozl under the name miesiac. A position selected again at 'W' meets the same
    // condition and takes the new run's number.
    return {"ps_rozliczenia",
            "ps_rozliczenia",
            "id_rozliczenia",
            {{"status_potw", "text"}, {"miesiac", "integer"}},
            {{"status_potw", "'W'"}, {"nr_generacji", ":run::integer"}},
            "t.status_potw = m.status_potw AND t.miesiac_rozl = m.miesiac",
            "t.status_potw = 'W' AND t.nr_generacji = :run::integer",
            true,
            "Zmiana danych podczas eksportu."};
}

// Returns a fresh value, so the later formats can alter their copy without touching the object
// that Format112 hands out.
ExportFormat Describe112()
{
    // Designated initializers must follow the order in which ExportFormat declares its fields, so
    // a new entry belongs at its declared place.
    return {
        .type = "RRSWI",
        .version = "1",
        .subVersion = "1.2",
        .packageExtension = ".wsx",
        .mailKey = "SYSTEM.NFZMail\\AdresRozl",
        .nfzSchema = {"SYSTEM.NFZxsd\\RRSWI_NFZ", "SX"},
        .messageSchema = {"SYSTEM.NFZxsd\\RRSWI", "SX"},
        .filters = {MonthFilter(),
                    {"NR_UMOWY", "Nr umowy"},
                    {"EKSP_PON", "Eksportuj ponownie pozycje, do których nie otrzymano jeszcze potwierdzenia",
                     FilterControl::Check, [] { return Variant(kRepeatUnconfirmedByDefault() ? 1 : 0); }}},
        // The run's row keeps the month alone.
        .period = RunPeriod::Month,
        .unitKey = "id_rozliczenia",
        .elements = Elements(),
        .marks = {SentMark()},
        // A position is small: a thousand of them are read and marked together.
        .batchSize = 1000,
        .counts = {.noun = "pozycji"},
    };
}

/// "3" becomes "03"; a text that is no number stays as it is.
QString TwoDigitMonth(const QString& month)
{
    // The flag is needed because toInt gives 0 for a text it can't read. Without it an empty month
    // would become "0" instead of staying empty for the required attribute miesiac.
    bool isNumber = false;
    const int number = month.toInt(&isNumber);
    return isNumber && number < 10 ? "0" + month : month;
}

} // namespace

// Built on the first call and kept until the program ends, so exporters may hold the reference.
const ExportFormat& TRN_Eksp_RRSWI_1_1_2::Format112()
{
    static const ExportFormat format = Describe112();
    return format;
}

const ExportFormat& TRN_Eksp_RRSWI_1_1_2::Format114()
{
    static const ExportFormat format = [] {
        ExportFormat later = Describe112();
        later.subVersion = "1.4";
        return later;
    }();
    return format;
}

const ExportFormat& TRN_Eksp_RRSWI_1_1_2::Format115()
{
    // Starts from Describe112 and not from Format114, so a later change made to 1.4 alone does not
    // reach 1.5.
    static const ExportFormat format = [] {
        ExportFormat later = Describe112();
        later.subVersion = "1.5";
        later.recipientSystemId = false;
        return later;
    }();
    return format;
}

TRN_Eksp_RRSWI_1_1_2::TRN_Eksp_RRSWI_1_1_2(int exportId, const ExportFormat& format) : TRN_Eksporty(format, exportId)
{
}

// Stops at the first missing filter, contract before month, and passes on one message at most.
// Without a progress callback the refusal shows in the return value alone. The working year is not
// tested here.
bool TRN_Eksp_RRSWI_1_1_2::CanExport(const ExportProgress& progress)
{
    const char* refusal = nullptr;
    if (GetFilters().GetValue("NR_UMOWY").AsString().isEmpty())
        refusal = "Nie wybrano umowy.";
    else if (GetFilters().GetValue("MIESIAC").AsString().isEmpty())
        refusal = "Nie wybrano miesiąca sprawozdawczego.";
    if (refusal && progress)
        progress(ProgressKind::Information, refusal, 0);
    return !refusal;
}

// Reads the application's working year once, so the opening tag and the query agree even if the
// year is switched during the run.
void TRN_Eksp_RRSWI_1_1_2::TakeFilters()
{
    TRN_Eksporty::TakeFilters();
    contract_ = Filters().GetValue("NR_UMOWY").AsString();
    workYear_ = AppCtxGeneral().GetWorkYear();
}

// Writes the opening tag as well as checking: the rules in Elements() put missing values into
// errors, and the tag stays open for the positions.
QString TRN_Eksp_RRSWI_1_1_2::CheckExportParams()
{
    QString errors;
    // A working year of 0 goes in as an empty text, so that the required attribute rok counts as
    // missing instead of being sent as "0".
    Tags().Start(Element("nfz:spraw-rozlicz-szp-amb"),
                 {contract_, workYear_ ? QString::number(workYear_) : QString(), TwoDigitMonth(month), {}}, errors);
    return errors;
}

void TRN_Eksp_RRSWI_1_1_2::WriteMessageTail()
{
    Tags().End(Element("nfz:spraw-rozlicz-szp-amb"));
}

// Multiplicity 2, weight 1.5, tariff 10 and no additional tariff give 2 x 1.5 x (10 + 0) = 30;
// without a tariff the factor is 1. A missing multiplicity or weight gives 0, which WriteUnit
// refuses. The column names are read by WriteUnit, the mark and the unit key.
std::optional<db::Statement> TRN_Eksp_RRSWI_1_1_2::SelectUnits(const ExportParameters&)
{
    const bool again = GetFilters().GetValue("EKSP_PON").AsBool();
    // The value is the units claimed: multiplicity x effective weight x (tariff + additional tariff), to four places.
    // A correction names the template that billed the position it corrects: the one of the year and month, else the
    // one that billed the opposite value, else none ("0") when the payer knows the corrected position.
    QString text = R"frag(
        SELECT pr.id_rozliczenia, pr.miesiac_rozl AS miesiac, pr.nr_wersji, pr.id_rozl_kor, trim_scale(w.wart) AS wart,
               pr.nr_inst_rum, pr.id_rozliczenia_ps, pr.status_potw,
               CASE WHEN pr.id_rozl_kor IS NOT NULL THEN coalesce(
                   (SELECT sr.id_szablonu FROM ps_szablon_rach sr
                      JOIN ps_szablon_rach_poz srp ON srp.id_szablonu = sr.id_szablonu
                     WHERE sr.okres_rok = :rok::integer AND sr.okres_nr = pr.miesiac_rozl
                       AND srp.id_rozliczenia = pr.id_rozl_kor
                     ORDER BY sr.id_szablonu LIMIT 1),
                   (SELECT srp.id_szablonu FROM ps_szablon_rach_poz srp
                     WHERE srp.id_rozliczenia = pr.id_rozl_kor AND srp.lb_jedn_rozlicz = -w.wart
                     ORDER BY srp.id_szablonu LIMIT 1),
                   (SELECT 0 FROM ps_rozliczenia k
                     WHERE k.id_rozliczenia = pr.id_rozl_kor AND k.id_rozliczenia_ps IS NOT NULL)) END AS id_szablonu_kor
          FROM ps_rozliczenia pr
         CROSS JOIN LATERAL (
               SELECT coalesce(round(pr.krotnosc * pr.waga_efekt
                                     * (coalesce(pr.taryfa, 1) + coalesce(pr.taryfa_dod, 0)), 4), 0) AS wart) w
         WHERE pr.czy_eksport = '1' AND )frag";
    // The repeat filter swaps the selection and does not widen it: a run takes either the
    // positions at 'W' or those at 'Z' and 'B'.
    text += again ? "pr.status_potw = 'W'" : "pr.status_potw IN ('Z', 'B')";
    // Corrections first, then the positions with an entitlement of their own, those that saved a life, the later
    // months, and the other branches' positions before the own branch's.
    text += R"frag(
           AND pr.umowa_nr = :umowa AND pr.rok_rozl = :rok::integer AND pr.miesiac_rozl = :miesiac::integer
           AND coalesce(pr.status_rozl, '0') <> '0'
         ORDER BY pr.id_rozl_kor IS NOT NULL DESC,
                  (pr.dok_ue_podst_re IS NOT NULL OR pr.id_dec IS NOT NULL
                   OR pr.podst_ubezp IN ('UM', 'AL', 'NA', 'PS', 'CU', 'ZA', 'RP', 'I')) DESC,
                  pr.czy_rat_zycie DESC, pr.miesiac DESC, pr.kod_kasa_ch = left(:oddzial, 2), pr.id_rozliczenia)frag";
    // In the sort above false comes before true, hence DESC on the groups that go first and none
    // on the branch comparison. The closing id_rozliczenia makes the order repeatable.
    db::Statement query(text);
    query.params = db::Params{{"rok", workYear_}, {"umowa", contract_}, {"miesiac", month.toInt()},
                              {"oddzial", GetDepartmentCode()}};
    return query;
}

QString TRN_Eksp_RRSWI_1_1_2::WriteUnit(int unit)
{
    const RowRef position = UnitRow(unit);
    const QString value = position["wart"];
    // Comparing text works because trim_scale has cut the zeros: 0.0000 arrives as "0".
    if (value == u"0")
        return "zerowa liczba jednostek rozliczeniowych.";
    QString refusals;
    const bool correction = !position.IsNull("id_rozl_kor");
    // Collected and not returned at once, so that Write can report it together with missing
    // attributes. A template of 0 is not null and passes.
    if (correction && position.IsNull("id_szablonu_kor"))
        refusals += "Nie można wyznaczyć numeru szablonu korygowanego." + kCrLf;
    if (!correction && value.startsWith(u'-'))
        refusals += "Nie można eksportować ujemną wartości dla pozycji nie będącej korektą." + kCrLf;
    // A position of another installation is known to the payer by that installation's id.
    const QString installation = position["nr_inst_rum"];
    // An empty nr_inst_rum counts as the own installation. A foreign position without
    // id_rozliczenia_ps leaves the required id-poz-rozl empty.
    const bool foreign = !installation.isEmpty() && installation != InstallationId();
    QString errors;
    Tags().Write(Element("nfz:pozycja"),
                 {foreign ? installation : QString(),
                  foreign ? position["id_rozliczenia_ps"] : position["id_rozliczenia"], position["nr_wersji"], value,
                  position["id_szablonu_kor"]},
                 errors, refusals);
    return errors;
}

QString TRN_Eksp_RRSWI_1_1_2::UnitErrors(int unit, const QString& errors) const
{
    // The key is inserted first, so a percent sign in the error text is not taken for a place
    // marker.
    return QString("Błąd pozycji %1: %2").arg(UnitKey(unit)).arg(errors);
}

void TRN_Eksp_RRSWI_1_1_2::ReportTally(const UnitTally& tally)
{
    // The settlement message words its first count otherwise.
    if (tally.selected == 0)
        return;
    Report(ProgressKind::Information, "Liczba pozycji poprawnie wyeksportowanych: " + QString::number(tally.kept));
    Report(ProgressKind::Information,
           "Liczba pozycji, które nie zostały wyeksportowane: " + QString::number(tally.dropped));
}
