/*
 * Builds the SQL of a contract's monthly financial report, runs it and joins the results into one
 * row for each line of the contract plan. BuildStatements turns a ReportChoice into seven
 * statement texts; WriteParams puts them with the choice into a record and ReadParams takes them
 * out again. ReadRows runs the main statement for the list of rows, then binds their position
 * codes to the grouped statements and matches the sums to the rows in memory. The chosen month is
 * fixed in the statement texts but ReadRows takes it from the TRozlRapFun it is given, so both
 * must come from the same choice.
 */
#include "settlement/logic/reports/financial_report.h"

#include "core/app_context.h"
#include "core/structured_data.h"
#include "core/text/sql_literals.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/format.h"
#include "settlement/logic/periods.h"

#include <map>

namespace financial_report {

namespace {

constexpr NumberSetting ValueFormat{"SYSTEM.ROZL\\SPRFIN_WART_FORMAT", "X", 4, 0, 8};
constexpr NumberSetting QuantityFormat{"SYSTEM.ROZL\\SPRFIN_LICZBA_FORMAT", "X", 2, 0, 8};

/// The quantity of a position, its share of a month when it is split.
constexpr auto kHead = R"frag(avg(pr.umowa_cena) AS umowa_cena,
       sum(CASE WHEN rr.id_rozliczenia IS NOT NULL THEN sign(pr.krotnosc) * rr.lb_jedn_rozlicz
                ELSE round(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)), 4)
           END) AS sumaLICZBA,
       sum(CASE WHEN rr.id_rozliczenia IS NOT NULL THEN sign(pr.krotnosc) * rr.lb_jedn_rozlicz * pr.umowa_cena
                ELSE pr.umowa_cena
                     * round(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)), 4)
           END) AS sumWARTOSC
  FROM ps_rozliczenia pr)frag";

// Opens the WHERE clause, so joins must come before it, and every fragment after it starts with "
// and". The codes are bound rather than written in, which lets ReadRows run one text for several
// lists of positions.
constexpr auto kPositions = R"frag( WHERE pr.KOD_POZYCJI = ANY(CAST(:kod_pozycji AS text[])))frag";

constexpr auto kNoDocument = R"frag( and pr.dok_ue_podst_re IS NULL and pr.id_dec IS NULL)frag";
// The COALESCE matters: a bare comparison with NULL would be neither true nor false, and rows
// without a status would drop out.
constexpr auto kNoLiability = R"frag( and COALESCE(pr.nfz_oc_status, '-') <> 'Z')frag";
// Rows with 'U' pass whatever their document columns hold, rows with 'UE' only through a document
// of one of the two forms. It cannot be combined with kNoDocument, which would throw out those
// 'UE' rows again.
constexpr auto kWithE109E121 = R"frag( and (pr.podst_ubezp = 'U' or (pr.podst_ubezp = 'UE' and EXISTS (
        SELECT 1 FROM dokument_ue d WHERE d.id_dok_ue = pr.dok_ue_podst_re AND d.form_typ IN ('E109', 'E121')))))frag";

// The group columns must end with a comma and a space, because kHead goes on directly with its
// first aggregate.
QString Head(const TRozlRapFun& functions, const QString& groupColumns)
{
    return functions.GetPositionsSource("SELECT " + groupColumns + kHead);
}

/// An empty figure stays empty.
std::optional<Decimal> Figure(const Variant& value)
{
    if (value.IsNull() || value.IsUnassigned())
        return std::nullopt;
    return value.AsDecimal();
}

// An empty figure counts as zero here, so the result always holds a value: empty plus 3 gives 3,
// and 2 plus 3 gives 5.
std::optional<Decimal> Plus(const std::optional<Decimal>& figure, const Decimal& added)
{
    return figure ? *figure + added : added;
}

// The callers' column names decide what the two figures are; all calls in ReadRows put the count
// first and the value second.
struct Sums {
    std::optional<Decimal> first, second;
};

/// A grouped statement's figures by position.
std::map<QString, Sums> ByPosition(const QString& sql, const QStringList& positions, const QString& first,
                                   const QString& second, std::optional<std::pair<int, int>> period = {})
{
    db::Statement statement(sql);
    statement.params.Set("kod_pozycji", Variant(positions));
    // Only statements that name both month parameters are run with a period; the month's own
    // statement is run without one.
    if (period) {
        statement.params.Set("miesiac_od", period->first);
        statement.params.Set("miesiac_do", period->second);
    }
    // The statements passed in group by position alone, so each code comes once. A position
    // without a result row is missing from the map, which the caller can tell apart from a sum of
    // zero.
    std::map<QString, Sums> sums;
    for (const db::Row& row : db::Run(statement))
        sums[row["kod_pozycji"].AsString()] = {Figure(row[first]), Figure(row[second])};
    return sums;
}

std::pair<int, int> PeriodOf(const QString& period, int month)
{
    return {TRNFun::GetPeriodFirstMonth(period, month), TRNFun::GetPeriodLastMonth(period, month)};
}

} // namespace

// The second text of an entry is the code that TypeCondition, TypeDescription and PrintoutCode
// tell the types apart by. The list is built on the first call and shared afterwards.
const std::vector<ReportType>& ReportTypes()
{
    static const std::vector<ReportType> types = {
        {"Podstawowe", "P", "0"},       {"Ubezpieczonych", "U", "1"},   {"Uprawnionych UM", "UM", "0"},
        {"Uprawnionych AL", "AL", "5"}, {"Uprawnionych NA", "NA", "6"}, {"Uprawnionych PS", "PS", "7"},
        {"Uprawnionych CU", "CU", "0"}, {"Uprawnionych ZA", "ZA", "8"}, {"Uprawnionych RP", "RP", "9"},
        {"Uprawnionych I", "I", "4"},   {"Z tytułu OC", "OC", "10"},
    };
    return types;
}

// Three codes have a fixed text; the others are values of podst_ubezp and get their name from the
// code dictionary.
QString TypeDescription(const QString& code)
{
    if (code == u"P")
        return "Wszyscy pacjenci";
    if (code == u"U")
        return "Pacjenci ubezpieczeni";
    if (code == u"OC")
        return "Rozliczenia z tytułu OC";
    return db::Scalar<QString>(R"sql(SELECT nazwa FROM wart_kodowa WHERE slownik = 'SL_PODST_UBEZP' AND kod = :0)sql",
                               code);
}

// The result is appended to a WHERE clause over the alias pr, hence the leading " and" and the
// empty text for 'P'. A position with liability status 'Z' is reported under 'P' and 'OC' but
// under no other code, since the rest all include kNoLiability. The flag withE109E121 changes
// nothing except for 'U'.
QString TypeCondition(const QString& code, bool withE109E121)
{
    if (code == u"P")
        return {};
    if (code == u"OC")
        return " and pr.nfz_oc_status = 'Z'";
    if (code == u"U")
        return withE109E121 ? QString(kNoLiability) + kWithE109E121
                            : QString(kNoDocument) + kNoLiability + " and pr.podst_ubezp = 'U'";
    return QString(kNoDocument) + kNoLiability + " and pr.podst_ubezp = " + QuoteSqlLiteral(code);
}

// 'P' shows the contracted figures in every layout, 'U' only in the one with 11 columns.
bool ShowsContracted(const QString& code, int columns)
{
    return code == u"P" || (code == u"U" && columns == 11);
}

QString PrintoutCode(const QString& code, int columns)
{
    return code == u"U" && columns == 7 ? "p513" : "p501";
}

Statements BuildStatements(TRozlRapFun& functions, const ReportChoice& choice)
{
    // Setup has to come first: the fragments fetched from functions below take no choice of their
    // own, so this call is how they learn the contract, month and correction.
    functions.Setup(choice.contract, choice.correction, choice.month, choice.closed, choice.confirmedOnly);
    // The year is the one the user works in, not part of the choice; the same choice gives other
    // statements after a change of work year.
    const int year = AppCtxGeneral().GetWorkYear();
    const QString contract = QuoteSqlLiteral(choice.contract);
    const QString type = TypeCondition(choice.typeCode, choice.withE109E121);
    const QString upToMonth = functions.GetContractUpToMonthWhere();
    // Shared by the two statements of the month, which add only their grouping. The template
    // filter is in here alone, so the sums up to the month are not narrowed to the chosen
    // template.
    const QString inMonth = functions.GetSplitJoinForMonth() + kPositions + upToMonth + type +
                            functions.GetSettledInMonthWhere() + functions.GetTemplateFilter(choice.templateId);

    Statements statements;
    // One pass of arg() below: the contract number may hold a percent sign.
    QString nonZero;
    // Keeps a plan line only if some position with a non-zero multiplicity and weight was settled
    // in its month or is not settled at all. An unsettled correction counts only in its own month:
    // for month 5, an ordinary unsettled position of month 3 keeps the line, an unsettled
    // correction of month 3 does not. The report type is not looked at, so a line may stay that
    // has no figures of that type.
    if (choice.nonZeroOnly)
        nonZero = QString(R"frag(
           AND EXISTS (SELECT 1 FROM ps_rozliczenia pr
                        WHERE pr.kod_pozycji = p.kod_pozycji AND pr.umowa_nr = p.umowa_nr AND pr.umowa_rok = p.umowa_rok
                          AND pr.miesiac <= p.miesiac AND pr.krotnosc <> 0 AND pr.waga_efekt <> 0
                          AND ((pr.rok_rozl = p.umowa_rok AND pr.miesiac_rozl = p.miesiac)
                               OR (pr.rok_rozl IS NULL AND pr.miesiac_rozl IS NULL
                                   AND (COALESCE(pr.fl_korekta, 'N') <> 'T' OR pr.miesiac = p.miesiac))))
)frag");
    // A line's own okres_rozl wins; when blank, the contract's period around the month is used,
    // the earliest one if several match. It is written as first and last month, such as "1|6"; the
    // longest form, "10|12", is exactly the five characters that left() keeps. The ORDER BY also
    // fixes the numbering of the report's rows.
    statements.main =
        QString(R"frag(SELECT p.kod_pozycji, p.kod_prod, p.wyroznik, k.nazwa, p.umowa_liczba, p.umowa_cena,
       p.umowa_liczba * p.umowa_cena AS umowaWARTOSC,
       COALESCE(NULLIF(p.okres_rozl, ''),
                (SELECT left(o.miesiac_od || '|' || o.miesiac_do, 5) FROM ps_umowy_okr_rozl o
                  WHERE o.umowa_rok = p.umowa_rok AND o.umowa_nr = p.umowa_nr
                    AND p.miesiac BETWEEN o.miesiac_od AND o.miesiac_do
                  ORDER BY o.miesiac_od LIMIT 1)) AS okres_rozl
  FROM ps_plan_umow p
  LEFT JOIN ps_sl_prod_kontr k ON k.rok = p.umowa_rok AND k.kod_prod = p.kod_prod
 WHERE p.umowa_rok = %1 AND p.umowa_nr = %2 AND p.miesiac = %3%4
 ORDER BY p.kod_prod, p.wyroznik, p.kod_pozycji)frag")
            .arg(QString::number(year), contract, QString::number(choice.month), nonZero);
    statements.month = Head(functions, "pr.KOD_POZYCJI AS kod_pozycji, ") + inMonth + " group by pr.KOD_POZYCJI";
    // The same positions as in the month's statement, split by MIESIAC, so the parts of a position
    // add up to its row there.
    statements.monthRows = Head(functions, "pr.KOD_POZYCJI AS kod_pozycji, pr.MIESIAC AS miesiac, ") + inMonth +
                           " group by pr.KOD_POZYCJI, pr.MIESIAC order by pr.KOD_POZYCJI, pr.MIESIAC";
    // The upper month stays open as %3, because the two statements made from this text differ only
    // in it.
    const QString plan = QString(R"frag(SELECT p.kod_pozycji, sum(p.umowa_liczba) AS narPlanLICZBA,
       sum(p.umowa_liczba * p.umowa_cena) AS narPlanWARTOSC
  FROM ps_plan_umow p
 WHERE p.umowa_rok = %1 AND p.umowa_nr = %2 AND p.kod_pozycji = ANY(CAST(:kod_pozycji AS text[]))
   AND p.miesiac >= CAST(:miesiac_od AS integer) AND p.miesiac <= %3
 GROUP BY p.kod_pozycji)frag");
    // One pass of arg(), so that nothing in the contract number is taken for a place of another argument.
    statements.contracted = plan.arg(QString::number(year), contract, "CAST(:miesiac_do AS integer)");
    // Stops at the chosen month or at the period's end, whichever is earlier. For the period 4 to
    // 6 and month 5 this sums months 4 and 5, while the contracted statement sums 4 to 6.
    statements.plannedToMonth =
        plan.arg(QString::number(year), contract, QString("least(CAST(:miesiac_do AS integer), %1)").arg(choice.month));
    // The period limits the month of settlement, not that of the service, and a NULL MIESIAC_ROZL
    // fails both comparisons.
    statements.realisedToMonth =
        Head(functions, "pr.KOD_POZYCJI AS kod_pozycji, ") + functions.GetSplitJoinUpToMonth() + kPositions +
        " and pr.MIESIAC_ROZL >= CAST(:miesiac_od AS integer) and pr.MIESIAC_ROZL <= CAST(:miesiac_do AS integer)" +
        upToMonth + type + functions.GetSettledUpToMonthWhere() + " group by pr.KOD_POZYCJI";
    // ReadRows does not run this one; it only travels in the record with the others.
    statements.earlierCorrections = Head(functions, "pr.KOD_POZYCJI AS kod_pozycji, ") +
                                    functions.GetSplitJoinForMonth() + kPositions + upToMonth + type +
                                    functions.GetEarlierCorrectionsWhere() + " group by pr.KOD_POZYCJI";
    return statements;
}

std::vector<Row> ReadRows(const TRozlRapFun& functions, const Statements& statements, const RowOptions& options)
{
    const int month = functions.Month();
    std::vector<Row> rows;
    QStringList positions;
    for (const db::Row& plan : db::Rows(statements.main)) {
        Row& row = rows.emplace_back();
        row.lp = static_cast<int>(rows.size());
        row.position = plan["kod_pozycji"].AsString();
        row.product = plan["kod_prod"].AsString();
        row.distinguisher = plan["wyroznik"];
        row.name = plan["nazwa"].AsString();
        row.contractedCount = plan["umowa_liczba"].AsDecimal();
        row.price = plan["umowa_cena"].AsDecimal();
        row.contractedValue = plan["umowaWARTOSC"].AsDecimal();
        row.period = plan["okres_rozl"].AsString();
        positions << row.position;
    }
    // Without plan lines there is no position to ask for, and none of the other statements is run.
    if (rows.empty())
        return rows;

    const auto inMonth = ByPosition(statements.month, positions, "sumaLICZBA", "sumWARTOSC");
    const auto external =
        options.external ? functions.GetExternalRealisations() : std::map<QString, TRozlRapFun::Figures>{};

    // The period-bound figures are read once for each period that the rows have.
    std::map<std::pair<int, int>, QStringList> periods;
    // Rows are grouped by period so that each statement runs once a group: two rows of months 1 to
    // 12 and one of 4 to 6 make two groups. With firstRowPeriod the first row's period holds for
    // all, which leaves a single group.
    for (const Row& row : rows)
        periods[PeriodOf(options.firstRowPeriod ? rows.front().period : row.period, month)] << row.position;
    std::map<QString, Sums> contracted, planned, realised;
    for (const auto& [period, codes] : periods) {
        if (options.contracted) {
            // merge does not overwrite: a code that stands under two periods keeps the figures of
            // the period that sorts first.
            contracted.merge(ByPosition(statements.contracted, codes, "narPlanLICZBA", "narPlanWARTOSC", period));
            planned.merge(ByPosition(statements.plannedToMonth, codes, "narPlanLICZBA", "narPlanWARTOSC", period));
        }
        realised.merge(ByPosition(statements.realisedToMonth, codes, "sumaLICZBA", "sumWARTOSC", period));
    }

    for (Row& row : rows) {
        if (const auto found = inMonth.find(row.position); found != inMonth.end()) {
            row.monthCount = found->second.first;
            row.monthValue = found->second.second;
        }
        // Added to the month's figures only, and before the fallback below, so the realised
        // figures contain them just where they are taken over from the month.
        if (const auto found = external.find(row.position); found != external.end()) {
            row.monthCount = Plus(row.monthCount, found->second.count);
            row.monthValue = Plus(row.monthValue, found->second.value);
        }
        if (options.contracted) {
            if (const auto found = planned.find(row.position); found != planned.end())
                row.plannedCount = found->second.first;
            if (const auto found = contracted.find(row.position); found != contracted.end()) {
                row.yearCount = found->second.first;
                row.yearValue = found->second.second;
            }
        }
        if (const auto found = realised.find(row.position); found != realised.end()) {
            row.realisedCount = found->second.first;
            row.realisedValue = found->second.second;
        }
        // The month's earlier corrections are already among the positions settled up to the month.
        if (!row.realisedCount)
            row.realisedCount = row.monthCount;
        // Count and value fall back separately, and only when empty; a realised sum of zero is
        // kept.
        if (!row.realisedValue)
            row.realisedValue = row.monthValue;
    }
    return rows;
}

// The rows keep the statement's order, by position and then month, and the price is the average
// over the positions of that month.
std::vector<MonthRow> ReadMonthRows(const Statements& statements, const QStringList& positions)
{
    db::Statement statement(statements.monthRows);
    statement.params.Set("kod_pozycji", Variant(positions));
    std::vector<MonthRow> rows;
    for (const db::Row& row : db::Run(statement))
        rows.push_back({row["kod_pozycji"].AsString(), row["miesiac"].AsInt(), Figure(row["umowa_cena"]),
                        Figure(row["sumaLICZBA"]), Figure(row["sumWARTOSC"])});
    return rows;
}

void MonthSums::AddMonthSum(int month, const Decimal& value, const Decimal& count)
{
    // Keeps the keys of sums_ within 1 to 12; any other month is dropped silently.
    if (month < 1 || month > 12)
        return;
    // The first addition creates the month's entry, and its presence is what HasMonthSum tests, so
    // a month with a sum of zero still counts as present.
    Sum& sum = sums_[month];
    sum.count = sum.count + count;
    sum.value = sum.value + value;
}

bool MonthSums::HasMonthSum(const QString& bandName) const
{
    bool number = false;
    // The month is read from the last two characters of the band's name: "Band05" gives 5 and
    // "Band12" gives 12. "Band5" ends in "d5", which is no number, and the answer is then false.
    const int month = bandName.right(2).toInt(&number);
    return number && sums_.contains(month);
}

// Finds the bill templates of a contract's month that hold at least one matching position.
// Correction -1 accepts any position; correction 2 of a closed report asks for positions with
// nr_korekty 2; correction 2 of an open one asks for those with no nr_korekty.
std::vector<int> TemplateIds(const TemplateQuery& query)
{
    // 0 no condition on the correction, 1 positions of no report yet, 2 those of the closed report.
    const int correction = query.correction < 0 ? 0 : query.closed ? 2 : 1;
    // The contract's model decides which table a template's positions are looked up in: model 0 in
    // the main table, settled in the template's month, model 1 in the archive, in the version the
    // template names. At most one of the joins matches, hence the COALESCE over both. An empty
    // list of kinds accepts every kind.
    return db::Column<int>(R"sql(
        SELECT DISTINCT s.id_szablonu
          FROM ps_szablon_rach s
          JOIN ps_umowy u ON u.umowa_nr = s.umowa_nr AND u.umowa_rok = s.okres_rok
         WHERE s.umowa_nr = :0 AND s.okres_rok = :1 AND s.okres_nr = :2
           AND (cardinality(CAST(:3 AS text[])) = 0 OR s.typ_rach = ANY(CAST(:3 AS text[])))
           AND EXISTS (
                SELECT 1 FROM ps_szablon_rach_poz sp
                  LEFT JOIN ps_rozliczenia r ON u.model_rozl = 0 AND r.id_rozliczenia = sp.id_rozliczenia
                                            AND r.rok_rozl = s.okres_rok AND r.miesiac_rozl = s.okres_nr
                  LEFT JOIN ps_rozliczenia_arch a ON u.model_rozl = 1 AND a.id_rozliczenia = sp.id_rozliczenia
                                                 AND a.nr_wersji = sp.nr_wersji
                 WHERE sp.id_szablonu = s.id_szablonu AND COALESCE(r.id_rozliczenia, a.id_rozliczenia) IS NOT NULL
                   AND (CAST(:4 AS integer) = 0
                        OR (CAST(:4 AS integer) = 1 AND COALESCE(r.nr_korekty, a.nr_korekty) IS NULL)
                        OR (CAST(:4 AS integer) = 2 AND COALESCE(r.nr_korekty, a.nr_korekty) = CAST(:5 AS integer))))
         ORDER BY s.id_szablonu)sql",
                           query.contract, query.year, query.month, Variant(query.kinds), correction, query.correction);
}

int ValueDecimals()
{
    return ValueFormat();
}

int QuantityDecimals()
{
    return QuantityFormat();
}

/// The statements as the printout's parameters name them.
constexpr std::pair<const char*, QString Statements::*> kStatementParams[] = {
    {"SELECT_MAIN", &Statements::main},
    {"SELECT_MIES", &Statements::month},
    {"SELECT_MIES_AUX", &Statements::monthRows},
    {"SELECT_UMOWA_ROK", &Statements::contracted},
    {"SELECT_NAR_PLAN", &Statements::plannedToMonth},
    {"SELECT_NAR_REAL_MIES", &Statements::realisedToMonth},
    {"SELECT_NAR_REAL_KOR", &Statements::earlierCorrections},
};

// The names are a contract with ReadParams and must change in both. nonZeroOnly is not written, as
// it has already taken effect in the text of the main statement.
void WriteParams(TStructuredData& record, const ReportChoice& choice, const Statements& statements)
{
    record.Put("ReportCode", PrintoutCode(choice.typeCode, choice.columns));
    record.Put("UmowaNr", choice.contract);
    record.Put("Miesiac", choice.month);
    record.Put("NrKorekty", choice.correction);
    record.Put("FlZamkniete", choice.closed);
    record.Put("FlPotw", choice.confirmedOnly);
    record.Put("E109E121", choice.withE109E121);
    record.Put("WarunekDod", choice.typeCode);
    record.Put("IdSzablonu", choice.templateId);
    record.Put("Kolumny", choice.columns);
    // Both directions walk the same table, so a statement added there is written and read without
    // further change.
    for (const auto& [name, statement] : kStatementParams)
        record.Put(name, statements.*statement);
}

// The statements come back as stored text and are not rebuilt, so changing the returned choice
// does not change what they select. ReportCode is not read, since it follows from the type code
// and the columns.
std::pair<ReportChoice, Statements> ReadParams(const TStructuredData& record)
{
    ReportChoice choice;
    choice.contract = TRozlRapFun::GetParamStr(record, "UmowaNr");
    choice.month = TRozlRapFun::GetParamInt(record, "Miesiac");
    choice.correction = TRozlRapFun::GetParamInt(record, "NrKorekty");
    choice.closed = TRozlRapFun::GetParamBool(record, "FlZamkniete");
    choice.confirmedOnly = TRozlRapFun::GetParamBool(record, "FlPotw");
    choice.withE109E121 = TRozlRapFun::GetParamBool(record, "E109E121");
    choice.typeCode = TRozlRapFun::GetParamStr(record, "WarunekDod");
    choice.templateId = TRozlRapFun::GetParamStr(record, "IdSzablonu");
    choice.columns = TRozlRapFun::GetParamInt(record, "Kolumny");
    Statements statements;
    for (const auto& [name, statement] : kStatementParams)
        statements.*statement = TRozlRapFun::GetParamStr(record, name);
    return {choice, statements};
}

} // namespace financial_report
