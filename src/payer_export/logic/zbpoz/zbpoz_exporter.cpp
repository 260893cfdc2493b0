/*
 * Produces the month's message for one contract from a static description of each version and a
 * few steps that the export engine calls. TakeFilters copies contract, year and month into fields;
 * the query parameters, the checks and the marks read those fields, so they must be filled first.
 * CheckExportParams opens the outer element, WriteUnit writes one query row inside it and
 * WriteMessageTail closes it. Each later description is a changed copy of the one before, and the
 * derived class replaces only the step that opens a service group.
 */
#include "payer_export/logic/zbpoz/zbpoz_exporter.h"

#include "core/app_context.h"
#include "data/db.h"
#include "settlement/logic/payer_codes.h"

namespace {

constexpr Need R = Need::Required;

// The callbacks of the description receive the base run, but the values they need are fields of
// this class. The cast is unchecked, so a description made here may only be given to a run of this
// class or of one derived from it.
const TEksportZBPOZ_base& Of(const TRN_Eksporty& run)
{
    return static_cast<const TEksportZBPOZ_base&>(run);
}

/// The counts of the services of the month's "B" report, then the totals of the questionnaire lines of its reports of
/// the primary-care types.
const char* Lines()
{
    // The column rodzaj tells WriteUnit which element a row becomes: 0 for a service count, 1 for
    // a questionnaire total. The halves of the union are matched by position, so the second one
    // fills typ with '1' and kod_dod with NULL. It also adds up equal codes: two reports with 3
    // and 4 for one code give a single row of 7. The numbering has no order of its own, so n is a
    // distinct key and not a rank.
    return R"sql(
        SELECT row_number() OVER () AS n, q.*
          FROM (SELECT 0 AS rodzaj, (SELECT kodrozmz FROM badania_poz WHERE kod_badania = pd.kod_wlasciwy) AS typ,
                       bd.podtyp_swiadcz AS kod, pd.kod_dod, CAST(pp.wartosc_1 AS integer) AS ilosc
                  FROM poz_sprawozdania ps
                  JOIN poz_sprawozdania_poz pp ON pp.lid_sprawozdania = ps.lid_sprawozdania
                  JOIN poz_sprawozdania_def pd ON pd.rodzaj_spraw = pp.rodzaj_spraw AND pd.rok = pp.rok
                                              AND pd.kod = pp.kod
                  JOIN badania_poz bd ON bd.kodnfz = pd.kod_dod
                 WHERE ps.rodzaj_spraw = 'B' AND ps.umowa_nr = :umowa AND ps.umowa_rok = :rok
                   AND ps.miesiac = :miesiac AND pd.czy_aktualny = 'A'
                UNION ALL
                SELECT 1, '1', pd.kod_wlasciwy, NULL, sum(CAST(pp.wartosc_1 AS integer))
                  FROM poz_sprawozdania ps
                  JOIN poz_sprawozdania_poz pp ON pp.lid_sprawozdania = ps.lid_sprawozdania
                  JOIN poz_sprawozdania_def pd ON pd.rodzaj_spraw = pp.rodzaj_spraw AND pd.rok = pp.rok
                                              AND pd.kod = pp.kod AND pd.rok_wersja = pp.rok_wersja
                 WHERE ps.rodzaj_spraw = ANY(:typy::text[]) AND length(pd.kod_wlasciwy) = 6 AND ps.umowa_nr = :umowa
                   AND ps.umowa_rok = :rok AND ps.miesiac = :miesiac
                 GROUP BY pd.kod_wlasciwy) q
         ORDER BY n)sql";
}

} // namespace

TEksportZBPOZ_base::TEksportZBPOZ_base(int exportId, const ExportFormat& format) : TRN_Eksporty(format, exportId) {}

// The description is built on the first call and then shared by the runs, so it holds no run's
// values; what varies is fetched by callbacks. Format313 starts from a copy of it, so a change
// here reaches the later versions too.
const ExportFormat& TEksportZBPOZ_base::Format212()
{
    // The kinds of primary-care report of the run's month.
    const auto reportTypes = [](const TRN_Eksporty& run) {
        const TEksportZBPOZ_base& zbpoz = Of(run);
        // The year is kept as text and has to be converted; text that is no number would give year
        // 0.
        return Variant(BuildPozReportTypeList(zbpoz.workYear_.toInt(), zbpoz.monthNumber_));
    };
    // The parameter names must equal the placeholders in Lines, and the unit key its column n. The
    // order of the attributes counts as well: the Start calls below pass their values by position,
    // so an attribute moved or inserted here shifts the values written.
    static const ExportFormat format{
        .type = "ZBPOZ",
        .version = "2",
        .subVersion = "1.2",
        .packageExtension = ".pzx",
        .mailKey = "SYSTEM.NFZMail\\AdresRozl_ZBPOZ",
        .nfzSchema = {"SYSTEM.NFZxsd\\ZBPOZ_NFZ", "SX"},
        .messageSchema = {"SYSTEM.NFZxsd\\ZBPOZ", "SX"},
        .filters = {MonthFilter(),
                    {.code = "NR_UMOWY",
                     .caption = "Nr umowy",
                     .control = FilterControl::Choice,
                     .dictionary = "QOLT&PS_UMOWY",
                     .dictionaryParameter = [] { return QString::number(AppCtxGeneral().GetWorkYear()); },
                     .label = "Umowa"}},
        // The run's row keeps the month alone.
        .period = RunPeriod::Month,
        .selection = {.sql = Lines(),
                      .parameters = {{.name = "umowa",
                                      .value = [](const TRN_Eksporty& run) { return Variant(Of(run).contract_); }},
                                     {.name = "rok",
                                      .value = [](const TRN_Eksporty& run) { return Variant(Of(run).workYear_); }},
                                     {.name = "miesiac",
                                      .value = [](const TRN_Eksporty& run) { return Variant(Of(run).monthNumber_); }},
                                     {.name = "typy", .value = reportTypes}}},
        .unitKey = "n",
        .elements = {{
            {"sprawozdanie",
             {{"umowa", 0, R, "", "numeru umowy z płatnikiem"},
              {"rok", 0, R, "", "roku, któego dotyczy sprawozdanie"},
              {"miesiac", 0, R, "", "miesiąca, którego dotyczy sprawozdanie"},
              {"wersja", 0, R, "", "numeru wersji sprawozdania"},
              {"usun"}}},
            {"lb-swiadcz", {{"typ-swiadcz", 0, R, "", "typu świadczenia"}, {"podtyp-swiadcz"}, {"nfz:podtyp-swiadcz"}}},
            {"wielkosc", {{"kategoria-pac"}, {"ilosc", 0, R, "", "liczby zrealizowanych świadczeń"}}},
            {"nfz:ankieta",
             {{"kod-pozycji", 0, R, "", "Kod pozycji", "kod"}, {"ilosc", 0, R, "", "Ilość wystąpień", "ilosc"}}},
        }},
        // Every report of the month but the declaration reports goes with the message.
        .marks = {{"sprawozdania",
                   "poz_sprawozdania",
                   "lid_sprawozdania",
                   {},
                   {{"st_exp", "'W'"}, {"dt_exp", "current_date"}, {"nr_wersji", "t.nr_wersji + 1"}},
                   "t.st_exp IN ('E', 'W')",
                   "t.st_exp = 'W'"}},
        .frameCheck = FrameCheck::WhenValidating,
        .counts = {.noun = "danych zbiorczych", .none = "", .selected = false},
    };
    return format;
}

bool TEksportZBPOZ_base::CanExport(const ExportProgress& progress)
{
    if (!Filters().GetValue("NR_UMOWY").AsString().isEmpty())
        return true;
    // The progress callback may be empty. The run is refused either way, because the queries here
    // filter by the contract and would find nothing without one.
    if (progress)
        progress(ProgressKind::Information, "Nie wybrano umowy.", 0);
    return false;
}

void TEksportZBPOZ_base::TakeFilters()
{
    // The base step goes first, since month belongs to the base class and is converted to a number
    // below.
    TRN_Eksporty::TakeFilters();
    contract_ = Filters().GetValue("NR_UMOWY").AsString();
    workYear_ = QString::number(AppCtxGeneral().GetWorkYear());
    monthNumber_ = month.toInt();
}

// Besides checking, this opens the root element, so it has to run before the first unit. An empty
// result means success. The version sent is one above the stored one, and the description's mark
// raises the row by the same step: a stored 2 is sent as 3 and becomes 3.
QString TEksportZBPOZ_base::CheckExportParams()
{
    // The month's summary report once it and every report of the month's primary-care types is closed, or else its
    // "B" report once that one is.
    const db::Result report =
        db::Rows(R"sql(
        SELECT fl_usuniete, nr_wersji + 1 AS nr_wersji FROM poz_sprawozdania
         WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2
           AND ((rodzaj_spraw = 'Z' AND st_exp IN ('E', 'W')
                 AND NOT EXISTS (SELECT 1 FROM poz_sprawozdania
                                  WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2
                                    AND rodzaj_spraw = ANY(:3::text[]) AND st_exp NOT IN ('E', 'W')))
                OR (rodzaj_spraw = 'B' AND st_exp IN ('E', 'W')))
         ORDER BY lid_sprawozdania LIMIT 1)sql",
                 workYear_, contract_, monthNumber_, BuildPozReportTypeList(workYear_.toInt(), monthNumber_));
    // If both kinds of report qualify, the one with the lower lid_sprawozdania supplies the
    // version and the deletion flag.
    if (report.RowCount() == 0)
        return "Brak zamkniętych sprawozdań do eksportu.";
    QString errors;
    // The values follow the attribute order of the description. The query selects the flag before
    // the version, hence column 1 ahead of column 0. A one-digit month gets a leading zero: "3" is
    // sent as "03", while "11" stays.
    Tags().Start(Element("sprawozdanie"),
                 {contract_, workYear_, month.size() == 1 ? u'0' + month : month, report.Value(0, 1).AsString(),
                  report.Value(0, 0).AsString()},
                 errors);
    return errors;
}

// Closes the element that CheckExportParams opened, so it must follow the last unit.
void TEksportZBPOZ_base::WriteMessageTail()
{
    Tags().End(Element("sprawozdanie"));
}

// Adds no element to the message; it only ties the reports to the run. The name given to MarkRun
// must be that of the entry in the description's marks. Reports in a state other than 'E' or 'W'
// stay unmarked.
QString TEksportZBPOZ_base::WritePrologue()
{
    // The run's marks: every report of the month but the declaration reports.
    for (const int report : db::Column<int>(R"sql(
             SELECT lid_sprawozdania FROM poz_sprawozdania
              WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND rodzaj_spraw <> 'D'
                AND st_exp IN ('E', 'W'))sql",
                                            workYear_, contract_, monthNumber_))
        MarkRun("sprawozdania", report);
    return {};
}

QString TEksportZBPOZ_base::WriteUnit(int unit)
{
    const RowRef row = UnitRow(unit);
    QString errors;
    if (row["rodzaj"] != u"0") {
        // The row can be passed whole because the description names the column, kod or ilosc, for
        // each attribute of this element.
        Tags().Write(Element("nfz:ankieta"), row, errors);
        return errors;
    }
    // A sub-type stored as "..." is sent as an empty text.
    const QString subType = row["kod"] == u"..." ? QString() : row["kod"];
    // The quantity and the closing tag are written only inside a started group. After a refused
    // start there is nothing to close, and the errors go back to the caller.
    if (WriteServiceGroupStart(row["typ"], subType, row["kod_dod"], errors)) {
        // By name: 3;1.4 writes the quantity alone.
        const ElementSpec& quantity = Element("wielkosc");
        // The earlier descriptions list kategoria-pac before ilosc, so a single value given by
        // position would land in the wrong attribute.
        Tags().Write(quantity, ByName(quantity, {{"ilosc", row["ilosc"]}}), errors);
        Tags().End(Element("lb-swiadcz"));
    }
    return errors;
}

bool TEksportZBPOZ_base::WriteServiceGroupStart(const QString& type, const QString& subType, const QString& additional,
                                                QString& errors)
{
    // The payer's branches of the other family do not take the sub-type in this version.
    const bool withSubType = TRNFun::GetBranchSystemFamily() != u"KS";
    // The empty text keeps the place of the sub-type, so that the additional code still falls on
    // the third attribute, nfz:podtyp-swiadcz.
    return Tags().Start(Element("lb-swiadcz"), {type, withSubType ? subType : QString(), additional}, errors);
}

// 3;1.3

TEksportZBPOZ_3_1_3::TEksportZBPOZ_3_1_3(int exportId, const ExportFormat& format)
    : TEksportZBPOZ_base(exportId, format)
{
}

const ExportFormat& TEksportZBPOZ_3_1_3::Format313()
{
    static const ExportFormat format = [] {
        // This local copy hides the static of the same name, so the changes below leave the shared
        // object of Format212 untouched.
        ExportFormat format = Format212();
        format.version = "3";
        format.subVersion = "1.3";
        format.recipientSystemId = false;
        return format;
    }();
    return format;
}

// Leaves out the base's branch test, so the KS family gets the sub-type as well. The order of the
// three values must stay that of the description.
bool TEksportZBPOZ_3_1_3::WriteServiceGroupStart(const QString& type, const QString& subType, const QString& additional,
                                                 QString& errors)
{
    return Tags().Start(Element("lb-swiadcz"), {type, subType, additional}, errors);
}

// 3;1.4

const ExportFormat& TEksportZBPOZ_3_1_3::Format314()
{
    static const ExportFormat format = [] {
        ExportFormat format = Format313();
        format.subVersion = "1.4";
        // Only wielkosc is replaced, which drops kategoria-pac; the other elements remain as 2;1.2
        // describes them. WriteUnit needs no change, as it passes the quantity by name.
        format.elements =
            format.elements.With({{"wielkosc", {{"ilosc", 0, R, "", "liczby zrealizowanych świadczeń"}}}});
        return format;
    }();
    return format;
}
