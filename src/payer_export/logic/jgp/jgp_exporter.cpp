/*
 * Sends stored sets of stays to the grouper as a message whose body comes ready from the grouper's
 * own module. AdjustHeader has that module read and check a configuration and takes the header's
 * parties from it; SelectUnits turns the filters into a condition and picks the sets; WriteUnit
 * converts the stored XML of a set and adds it as it is. The sets written are then marked through
 * the format's `marks`.
 */
#include "payer_export/logic/jgp/jgp_exporter.h"

#include "core/app_context.h"
#include "grouper/logic/messages.h"
#include "platform/xml/xml_reader.h"

namespace {

constexpr Need A = Need::Always;

/// Also the message version of the grouper, by another default.
constexpr TextSetting GrouperMessageVersion{"SYSTEM.NFZExpImp\\WersjaEkspJGP", "X", "1.0"};

// Zero stands for "not chosen": an empty value, "abc" and "-3" all give 0, and Restriction then
// leaves that filter out.
int Number(const Variant& value)
{
    bool isNumber = false;
    const int number = value.AsString().toInt(&isNumber);
    return isNumber && number > 0 ? number : 0;
}

} // namespace

const ExportFormat& TRN_Eksp_JGP::Format()
{
    // Only `komunikat` is described, since the rest of the message arrives as finished markup. The
    // 7 that a mark writes into `status` is the 7 that `stillMarked` looks for, so the two must
    // change together.
    static const ExportFormat format{
        .type = "JGP",
        .version = "1.1",
        .packageExtension = ".jgx",
        .fileName = "{provider}_{installation}_{type}{number}",
        .header = HeaderKind::Short,
        .filters =
            {
                MonthFilter(),
                {"JOS", "Miejsce realizacji", FilterControl::Choice, {}, {}, "QOLT&JOS"},
                {"PAC", "Pacjent", FilterControl::Lookup, {}, {}, "QOLT&PACJENCI"},
                {"EKSP_PON", "Eksportuj ponownie pozycje, do których nie otrzymano jeszcze potwierdzenia",
                 FilterControl::Check, [] { return Variant(kRepeatUnconfirmedByDefault() ? 1 : 0); }},
            },
        // The run's row and the file name carry no month: the month only chooses the stays.
        .period = RunPeriod::None,
        .unitKey = "xml_faza_0",
        .elements = {{
            {"komunikat",
             {{"typ", 0, A},
              {"wersja", 0, A},
              {"id-odb", 0, A},
              {"id-inst-odb", 0, A},
              {"id-nad", 0, A},
              {"id-inst-nad", 0, A},
              {"nr-gen", 0, A},
              {"czas-gen", 0, A}}},
        }},
        // A set is known to the journal by its stored copy, which a new version of the set replaces.
        .marks = {{.name = "jgp_zestaw",
                   .table = "jgp_zestaw",
                   .key = "xml_faza_0",
                   .columns = {{"dt_wys", "(SELECT e.komunikat_data FROM ps_eksporty e WHERE e.nr_eksportu = :run)"},
                               {"status", "7"}},
                   .stillMarked = "t.status = 7",
                   .eachUnit = true}},
        .counts = {.noun = "zestawów świadczeń", .none = "", .dropped = false},
    };
    return format;
}

TRN_Eksp_JGP::TRN_Eksp_JGP(int exportId) : TRN_Eksporty(Format(), exportId) {}

QString TRN_Eksp_JGP::AdjustHeader(AttributeValues& values)
{
    // The parties must already be in `values` on entry, because the configuration is built from
    // them. The order is fixed: the header is read, the context checked, and only then copied, so
    // a failure returns its text with the header's values unreplaced.
    const XmlElement configuration{.name = "konfiguracja",
                                   .children = {{.name = "komunikat",
                                                 .attributes = {{"wersja-jgp", GrouperMessageVersion()},
                                                                {"wersja-jgp-wyj", "1.0"},
                                                                {"id-odb", values["id-odb"]},
                                                                {"id-nad", values["id-nad"]},
                                                                {"id-inst-nad", values["id-inst-nad"]}}}}};
    if (const JgpResult read = TJGPAnalizaXML::ReadMessageHeader(WriteXml(configuration)); !read.Ok())
        return read.error;
    QString errors;
    if (!TJGPAnalizaXML::CheckContext(1, errors))
        return errors;
    // The grouper's context names the parties as the grouper knows them.
    const TJGP_USTAWIENIA& context = TJGPAnalizaXML::Context();
    values["wersja"] = context.WersjaJgp;
    values["id-odb"] = context.IdOdb;
    values["id-inst-odb"] = context.IdInstOdb;
    values["id-nad"] = context.IdNad;
    values["id-inst-nad"] = context.IdInstNad;
    return {};
}

db::Statement TRN_Eksp_JGP::Restriction() const
{
    const int month = Number(Filters().GetValue("MIESIAC"));
    const QString unit = Filters().GetValue("JOS").AsString();
    const int patient = Number(Filters().GetValue("PAC"));
    // With no filter chosen the statement is empty and the sets are not narrowed by stay.
    if (month == 0 && unit.isEmpty() && patient == 0)
        return db::Statement("");
    // The parenthesis of EXISTS stays open until the return, so the filters fall inside it and one
    // and the same stay must meet them all. The alias `j` has to come from the statement that
    // takes this condition in.
    db::Statement condition(R"frag(
        EXISTS (SELECT 1 FROM opieka o JOIN hospitalizacja h ON h.id_opi = o.id_opi
                 WHERE o.nr_inst_rum = j.id_inst AND o.id_swiadczenia_ps = j.id_opi::text)frag");
    // Each appended piece numbers its parameters from :0 again. The month is taken within the work
    // year: month 3 in work year 2024 means stays that ended in March 2024.
    if (month != 0)
        condition.Append(R"frag( AND extract(YEAR FROM o.dt_do) = :0 AND extract(MONTH FROM o.dt_do) = :1)frag",
                         AppCtxGeneral().GetWorkYear(), month);
    if (!unit.isEmpty())
        condition.Append(R"frag( AND o.idk_jos = :0)frag", unit);
    if (patient != 0)
        condition.Append(R"frag( AND o.id_pac = :0)frag", patient);
    return condition.Append(")");
}

std::optional<db::Statement> TRN_Eksp_JGP::SelectUnits(const ExportParameters&)
{
    using namespace TJGPAnalizaXML;
    const int mode = Filters().GetValue("EKSP_PON").AsBool() ? NotAnswered : NotSent;
    const db::Statement restriction = Restriction();
    // Runs before the selection with the same mode and restriction, so both work on the same
    // choice of sets. A run that only checks skips this step.
    if (!IsCheckOnly())
        for (const QString& line : RefuseOtherVersions({}, mode, restriction))
            Report(ProgressKind::Information, line);
    return SelectGroupingRequests({}, mode, restriction);
}

QString TRN_Eksp_JGP::WriteUnit(int unit)
{
    const std::optional<QString> request = TJGPAnalizaXML::GroupingRequestXml(UnitRow(unit)["xml"]);
    // The message names the stay by `id_opi`, and nothing of this set has been added to the text
    // yet.
    if (!request)
        return "Błąd podczas odczytu danych w formacie xml (" + UnitRow(unit)["id_opi"] + ").";
    AddMarkup(*request);
    return {};
}

void TRN_Eksp_JGP::ReportSelection(int count)
{
    // The grouper's own text for nothing to send, told as an error.
    if (count == 0)
        Report(ProgressKind::Error, "Brak danych do eksportu.");
    // The base is called for zero as well; the format's `none` is empty because the text was given
    // above.
    TRN_Eksporty::ReportSelection(count);
}
