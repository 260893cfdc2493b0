/*
 * Prints the financial reports p501 and p513 and the collective list p502, which share the title
 * band. The two reports are one class: ColumnsOf gives the columns of the layout, and Build offers
 * each figure under its column kind and lets the layout drop what it has no place for. Their rows
 * come from the statements handed in, read through ReadRows and ReadMonthRows once TRozlRapFun has
 * been set up. The p502 list takes a finished select instead and leaves the sums to the table.
 * PrintFinancialReport picks the layout by the report code.
 */
#include "settlement/prints/financial_printouts.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "settlement/logic/payer_codes.h"

#include <map>

using namespace report;
using namespace financial_report;

namespace {

constexpr auto kConfirmedText = "Wydruk na podstawie potwierdzonych danych rozliczeniowych";

/// The head of the financial printouts: the state of the report, the provider's stamp and the title.
void TitleBand(Document& page, const QString& code, const QString& title, const TRozlRapFun& functions,
               const QString& contract, int month, const QString& information)
{
    // Changes only two captions, under the stamp box and under the institution's address.
    const bool compact = TPF_SysAdmin_FunDod::IsCompactReportTemplate();
    const double width = page.Width();
    Band& band = page.Band();
    band.Text({0, 0, 40}, code, Arial(8))
        .Text({width - 70, 0, 70}, "Załącznik nr ... do umowy", Arial(8) | kRight)
        .Wrapped({45, 0, width - 120}, functions.GetKorektaOpis(), Arial(8) | kCentre)
        .Box({0, 8, 65, 24})
        .Text({0, 33, 65},
              compact ? "(pieczęć podmiotu leczniczego z nr REGON)" : "(pieczęć świadczeniodawcy z nr REGON)",
              Arial(6) | kCentre)
        .Text({70, 9, width - 140}, title, Arial(14) | kBold | kCentre)
        .Wrapped({70, 17, width - 140}, TRozlRapFun::GetOwnInstitutionAddress(), Arial(9) | kCentre);
    // Taken from what the band holds so far, as the address may wrap to several lines; the stamp,
    // title and address must therefore be added first. It is at least 21.5, and the lines below
    // are placed relative to it.
    const double below = std::max(band.Bottom(), 21.0) + 0.5;
    band.Rule({90, below, width - 180}, kHairline)
        .Text({70, below + 0.5, width - 140},
              compact ? "(nazwa i adres przedsiębiorstwa leczniczego)" : "(nazwa i adres świadczeniodawcy)",
              Arial(6) | kCentre);
    const double line = below + 5;
    // The month comes from the caller but the year from the application's working year.
    band.Text({70, line, 36}, "Z wykonania umowy nr", Arial(9))
        .Text({106, line, 60}, contract, Arial(9) | kBold | kCentre)
        .Text({106, line + 4.5, 60}, "(numer umowy)", Arial(6) | kCentre)
        .Text({170, line, 20}, "za miesiąc", Arial(9))
        .Text({190, line, 50}, TRozlRapFun::GetMonthName(month, AppCtxGeneral().GetWorkYear(), true),
              Arial(9) | kBold | kCentre)
        .Text({190, line + 4.5, 50}, "(nazwa miesiąca)", Arial(6) | kCentre);
    if (!information.isEmpty())
        band.Wrapped({0, line + 9, width}, information, Arial(8));
    band.Padding(2);
}

// A missing figure prints blank, while a zero is printed as a number.
QString Number(const std::optional<Decimal>& value, int decimals)
{
    return value ? TRozlRapFun::FormatFloatNumber(decimals, *value) : QString();
}

QString Number(const Decimal& value, int decimals)
{
    return TRozlRapFun::FormatFloatNumber(decimals, value);
}

/// The kinds of column of the 501 family.
enum Col {
    Lp,
    Product,
    Distinguisher,
    Name,
    YearCount,
    Price,
    YearValue,
    MonthCount,
    MonthValue,
    Planned,
    RealCount,
    RealValue
};

// One column as a layout uses it; a null group means no common heading above it.
struct ColumnOf {
    Col col;
    const char* title;
    double width;
    const char* group;
};

constexpr auto kContractedGroup = "wartości zakontraktowane";
constexpr auto kMonthGroup = "rozliczenie miesięczne";
constexpr auto kCumulativeGroup = "rozliczenie narastająco";

// The order here is the printed order. Full has twelve columns. EightColumns drops the plan and
// the cumulative figures, leaving nine, or eight without the distinguisher, which Build numbers
// 2a. Month513 drops the contracted figures and the plan, which leaves eight in all.
std::vector<ColumnOf> ColumnsOf(TqrRozlRap501::Layout layout)
{
    using Layout = TqrRozlRap501::Layout;
    std::vector<ColumnOf> columns = {
        {Lp, "Lp", 8, nullptr},
        {Product, "Kod produktu", 24, nullptr},
        {Distinguisher, layout == Layout::EightColumns ? "Wyr" : " W   y  r", 7, nullptr},
        {Name, "Nazwa produktu", 0, nullptr},
    };
    if (layout != Layout::Month513) {
        columns.push_back({YearCount, "Liczba produktów w okresie obowiązywania umowy", 24, kContractedGroup});
        columns.push_back({Price, "Stawka jednostkowa produktu w okresie obowiązywania umowy", 24, kContractedGroup});
        columns.push_back(
            {YearValue, "Maksymalna wartość finansowania w okresie obowiązywania umowy", 26, kContractedGroup});
    }
    columns.push_back({MonthCount, "Liczba do rozliczenia w danym miesiącu", 24, kMonthGroup});
    columns.push_back({MonthValue, "Wartość do rozliczenia w danym miesiącu", 26, kMonthGroup});
    if (layout == Layout::Full)
        columns.push_back(
            {Planned, "Plan do realizacji narastająco od początku obowiązywania umowy", 24, kCumulativeGroup});
    if (layout != Layout::EightColumns) {
        columns.push_back(
            {RealCount, "Liczba zrealizowana narastająco od początku obowiązywania umowy", 24, kCumulativeGroup});
        columns.push_back(
            {RealValue, "Wartość zrealizowana narastająco od początku obowiązywania umowy", 26, kCumulativeGroup});
    }
    return columns;
}

// The p513 line always says whether E109/E121 positions are included; the other layouts name the
// type code if it's an entitlement basis or OC, and otherwise start empty. The confirmed note gets
// a separator only when there's text before it. An empty result makes TitleBand leave the line
// out.
QString InformationLine(TqrRozlRap501::Layout layout, const ReportChoice& choice)
{
    QString line;
    if (layout == TqrRozlRap501::Layout::Month513) {
        line = choice.withE109E121 ? "Uwzględniono pozycje rozliczane na podstawie poświadczenia druku E109/E121"
                                   : "Pominięto pozycje rozliczane na podstawie poświadczenia druku E109/E121";
        if (choice.confirmedOnly)
            line += QString("; ") + kConfirmedText;
    } else {
        if (TRNFun::IsEntitlementBasisCode(choice.typeCode))
            line = TypeDescription(choice.typeCode);
        else if (choice.typeCode == u"OC")
            line = "Rozliczenia z tytułu OC";
        if (choice.confirmedOnly)
            line += (line.isEmpty() ? QString() : QString("\r\n")) + kConfirmedText;
    }
    // Added last whatever the layout; blanks alone don't count as an id.
    if (!choice.templateId.trimmed().isEmpty())
        line += Format(" ( Id szablonu: %s )", choice.templateId.trimmed());
    return line;
}

} // namespace

TqrRozlRap501::TqrRozlRap501(Layout layout, ReportChoice choice, Statements statements)
    : TqrRozlRapBase("Sprawozdanie finansowe"),
      layout_(layout),
      choice_(std::move(choice)),
      statements_(std::move(statements))
{
    SetReportCode(layout == Layout::Month513 ? "p513" : "p501");
}

void TqrRozlRap501::Build(Document& page)
{
    TRozlRapFun functions;
    // ReadRows gets this object, so the contract, month and filters have to be set before it's
    // called.
    functions.Setup(choice_.contract, choice_.correction, choice_.month, choice_.closed, choice_.confirmedOnly);
    const int values = ValueDecimals();
    const int quantities = QuantityDecimals();
    const bool month513 = layout_ == Layout::Month513;
    const std::vector<Row> rows = ReadRows(functions, statements_, {.external = !month513, .contracted = !month513});
    QStringList positions;
    for (const Row& row : rows)
        positions << row.position;
    // Months are read in one go for all positions and sorted out by position here. With no rows
    // the read is skipped, so it's never given an empty list.
    std::map<QString, std::vector<MonthRow>> monthRows;
    if (!rows.empty())
        for (MonthRow& month : ReadMonthRows(statements_, positions))
            monthRows[month.position].push_back(std::move(month));

    TitleBand(page, reportCode_, GetReportTitle(), functions, choice_.contract, choice_.month,
              InformationLine(layout_, choice_));

    // Both the headings and the cells follow this list, so a row can't get out of step with the
    // titles.
    const std::vector<ColumnOf> kinds = ColumnsOf(layout_);
    std::vector<Column> columns;
    for (const ColumnOf& kind : kinds) {
        Column column(kind.title, kind.width);
        // The figures reach the table as text already formatted by Number, so the alignment has to
        // be set here.
        if (kind.col != Product && kind.col != Name && kind.col != Distinguisher)
            column.Right();
        if (kind.col == Distinguisher)
            column.Centre().NumberedAs("2a");
        if (kind.group)
            column.Beneath(kind.group);
        columns.push_back(column);
    }
    Table table(page, columns, {.font = Arial(7), .columnNumbers = true, .repeatTitles = false});
    // Takes the cells in any order, puts them in the layout's order, fills absent ones with blanks
    // and drops those whose column isn't in the layout, such as YearCount in p513. Callers can
    // therefore name all the figures they have. The map is taken by value because operator[] needs
    // a map that can be changed.
    const auto line = [&](std::map<Col, Variant> cells, const Style& style = {}) {
        std::vector<Variant> values;
        for (const ColumnOf& kind : kinds)
            values.push_back(cells.count(kind.col) ? cells[kind.col] : Variant());
        table.Row(values, style);
    };

    MonthSums sums;
    Decimal yearCount, yearValue, monthCount, monthValue, planned, realCount, realValue;
    // A missing figure adds nothing, so a total may be 0 although its column is blank.
    const auto add = [](Decimal& total, const std::optional<Decimal>& figure) {
        if (figure)
            total += *figure;
    };
    for (const Row& row : rows) {
        line({{Lp, row.lp},
              {Product, row.product},
              {Distinguisher, row.distinguisher},
              {Name, row.name},
              {YearCount, Number(row.yearCount, quantities)},
              {Price, Number(row.price, values)},
              {YearValue, Number(row.yearValue, values)},
              {MonthCount, Number(row.monthCount, quantities)},
              {MonthValue, Number(row.monthValue, values)},
              {Planned, Number(row.plannedCount, quantities)},
              {RealCount, Number(row.realisedCount, quantities)},
              {RealValue, Number(row.realisedValue, values)}});
        add(yearCount, row.yearCount);
        add(yearValue, row.yearValue);
        add(monthCount, row.monthCount);
        add(monthValue, row.monthValue);
        add(planned, row.plannedCount);
        add(realCount, row.realisedCount);
        add(realValue, row.realisedValue);
        // operator[] gives an empty list for a position without months.
        for (const MonthRow& month : monthRows[row.position]) {
            std::map<Col, Variant> cells = {{Name, TRozlRapFun::GetMonthName(month.month, 0, false)},
                                            {MonthCount, Number(month.count, quantities)},
                                            {MonthValue, Number(month.value, values)}};
            if (!month513)
                cells[Price] = Number(month.price, values);
            line(cells, Arial(7) | kItalic);
            // The month rows go into these sums and not into the RAZEM totals, which are built
            // from the position rows; adding both would count the month twice.
            sums.AddMonthSum(month.month, month.value.value_or(Decimal()), month.count.value_or(Decimal()));
        }
    }
    line({{Name, "RAZEM"},
          {YearCount, Number(yearCount, quantities)},
          {YearValue, Number(yearValue, values)},
          {MonthCount, Number(monthCount, quantities)},
          {MonthValue, Number(monthValue, values)},
          {Planned, Number(planned, quantities)},
          {RealCount, Number(realCount, quantities)},
          {RealValue, Number(realValue, values)}},
         Arial(7) | kBold);
    for (auto month = sums.Sums().begin(); month != sums.Sums().end(); ++month)
        line({{Name, TRozlRapFun::GetMonthName(month.key(), 0, false)},
              {MonthCount, Number(month->count, quantities)},
              {MonthValue, Number(month->value, values)}},
             Arial(7) | kBold);
}

TqrRozlRap502::TqrRozlRap502(CollectiveListPrint print)
    : TqrRozlRapBase("Zbiorcze zestawienie produktów jednostkowych"), print_(std::move(print))
{
    SetReportCode("p502");
}

void TqrRozlRap502::Build(Document& page)
{
    TRozlRapFun functions;
    // Used for the title band only; the rows come from selectMain, in which just the year,
    // contract and month are bound here. Closed or confirmed-only data has to be selected by that
    // text itself.
    functions.Setup(print_.contract, print_.correction, print_.month, print_.closed, print_.confirmedOnly);
    // The page header carries the code on every page, so the title band does not repeat it.
    TitleBand(page, QString(), GetReportTitle(), functions, print_.contract, print_.month,
              print_.confirmedOnly ? kConfirmedText : QString());
    Table table(page,
                {Column("Lp", 8).Ordinal(), Column("Zakres świadczeń", 26, "kod_prod"),
                 Column("Wyr.", 8, "wyroznik").Centre(), Column("Kod świadczenia", 28, "kod_jedn"),
                 Column("Nazwa produktu jednostkowego", 0, "nazwa_1"),
                 Column("Waga", 22, "waga_efekt").Number(",0.0000"), Column("Cena", 24, "umowa_cena").Number(",0.0000"),
                 Column("Krotność", 24, "sum").Number(",0.00").Summed(),
                 Column("Łączna liczba punktów", 30, "liczba_pkt").Number(",0.0000").Summed()},
                {.font = Arial(7), .columnNumbers = true, .repeatTitles = false});
    // Sorting by the first selected column keeps a product's rows together as long as that column
    // is kod_prod. The sort is appended, so selectMain must not end with one of its own.
    for (const auto& product : Groups(db::Rows(db::Statement(print_.selectMain + " order by 1",
                                                                    db::Param{"umowa_rok", print_.year},
                                                                    db::Param{"umowa_nr", print_.contract},
                                                                    db::Param{"miesiac", print_.month})),
                                      [](const db::Row& row) { return row["kod_prod"].AsString(); })) {
        table.BeginGroup();
        table.Rows(product);
        // The caption is taken from the group's first row, as the product code is the same in all
        // of them.
        table.EndGroup(product.front()["kod_prod"].AsString() + " Razem dla produktu");
    }
    table.Total("RAZEM");
}

// Any code other than p501 or p513 prints nothing and raises nothing. The column count matters for
// p501 alone, where 8 gives the short layout and any other number the full one.
void TRozlRapMain::PrintFinancialReport(const QString& code, const ReportChoice& choice, const Statements& statements)
{
    using Layout = TqrRozlRap501::Layout;
    if (code == u"p501")
        TqrRozlRap501(choice.columns == 8 ? Layout::EightColumns : Layout::Full, choice, statements).Execute();
    else if (code == u"p513")
        TqrRozlRap501(Layout::Month513, choice, statements).Execute();
}

void TRozlRapMain::Print502(const CollectiveListPrint& print)
{
    TqrRozlRap502(print).Execute();
}
