/*
 * Shows the financial report of a contract month in a grid steered by a filter, and in a second
 * form the current position split by month. CurrentChoice gathers the filter values,
 * qbldrMainApply builds statements_ from them, and datamgrMainOpenData reads rows_ with those
 * statements, so applying has to precede opening. The grid takes its figures from rows_ by
 * kod_pozycji, not from the dataset. GetSelectionData passes the choice, the statements and the
 * current position on; the second form runs the command text it receives that way.
 */
#include "settlement/forms/reports/financial_report_form.h"

#include "core/activities/activity_data.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "settlement/logic/periods.h"

using namespace ui;
using namespace financial_report;

namespace {

constexpr int kPrint = 1557;

/// The columns of the figures, in the order of Figure().
enum FigureColumn { YearCount, Price, YearValue, MonthCount, MonthValue, Planned, RealCount, RealValue };
// These names must match the fields given to the grid in Build. ShowContractedColumns shows or
// hides them together, the cumulative plan included.
constexpr const char* kContractedColumns[] = {"planRokLICZBA", "umowa_cena", "planRokWARTOSC", "narPlanLICZBA"};

ListItems TypeItems()
{
    ListItems items;
    for (const ReportType& type : ReportTypes())
        items.push_back({type.item, type.code});
    return items;
}

// An unknown code yields "0", which FillTemplates turns into an empty list of kinds.
QString BillTypeOf(const QString& code)
{
    for (const ReportType& type : ReportTypes())
        if (type.code == code)
            return type.billType;
    return "0";
}

} // namespace

void TfROZLSprawozdanieFinansowe::Build()
{
    SetCaption("Sprawozdanie finansowe");
    // Here the contract is key 0 and the year key 1, the reverse of the bulk marking form.
    const QString contract = GetKeyValue(0).AsString();
    const int month = GetKeyValue(2).AsInt();
    const int correction = GetKeyValue(3).IsBlank() ? -1 : GetKeyValue(3).AsInt();

    // The collective report is listed first under -1, so the choice has an entry even when the
    // month has no report.
    ListItems corrections{{"Sprawozdanie zbiorcze", "-1"}};
    for (const int number : db::Column<int>(R"sql(
             SELECT nr_korekty FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2
              ORDER BY nr_korekty)sql",
                                            GetKeyValue(1), contract, month)) {
        // Number 0 is the report itself and higher numbers are its corrections: 0 and 1 give
        // "Sprawozdanie" and "Korekta nr 1".
        corrections.push_back(
            {number == 0 ? QString("Sprawozdanie") : Format("Korekta nr %d", number), QString::number(number)});
        // Counts stored reports without the collective entry. At exactly 1 the correction choice
        // is disabled.
        ++reports_;
    }

    // The report that the list had chosen, as the printout would see it before any change.
    functions_.Setup(contract, correction, month, false, false);
    // Built by hand because CurrentChoice reads the filter, which is set up only further down. The
    // first query needs its statement before that.
    ReportChoice opening{.contract = contract, .correction = correction, .month = month};
    opening.closed = functions_.GetSprawZamkniete();
    // A closed report implies confirmed positions, the rule that the filter boxes and
    // ShowReportState keep as well.
    opening.confirmedOnly = opening.closed;
    statements_ = BuildStatements(functions_, opening);
    Query(statements_.main);

    SetFilter(Fields{
        {"Korekta:", Choice{"korekta", corrections}.EnabledWhen([this] { return reports_ != 1; }).OnChange([this] {
             CorrectionChosen();
         })},
        Label{[this] { return EscapeMarkup(description_); }}.Boxed().Wrapped(),
        {"Data zatwierdzenia:", Label{[this] { return EscapeMarkup(closedAt_); }}.Boxed()},
        {"Status:", Combo{"status", "QOLT&PS_STATUS_POTW"}.ReadOnly()},
        {"Sprawozdanie", Choice{"typ", TypeItems()}.OnChange([this] { TypeChosen(); })},
        Label{[this] { return EscapeMarkup(TypeDescription(Filter("typ").AsString())); }}.Muted(),
        {"Szablon:", Choice{"szablon"}.As(templates_)},
        Group{" Wydruk na podstawie  ", Column{Check{"zamkniete", "zamkn. sprawozdań/korekt"}
                                                   .EnabledWhen([this] { return status_.isEmpty(); })
                                                   .OnChange([this] {
                                                       // Ticking the closed box ticks the confirmed one,
                                                       // which is then disabled. Clearing it enables the
                                                       // confirmed box again, where the status allows, but
                                                       // leaves its tick.
                                                       if (Filter("zamkniete").AsBool())
                                                           Filter("potwierdzone") = true;
                                                   }),
                                               Check{"potwierdzone", "pozycji potwierdzonych"}.EnabledWhen(
                                                   [this] { return !Filter("zamkniete").AsBool() && status_ != u"Z"; }),
                                               Check{"niezerowe", "pozycji niezerowych"}}},
        Check{"e109", "Uwzględnij pozycje rozliczane na podstawie poświadczenia druku E109/E121"}.VisibleWhen(
            [this] { return Filter("typ") == "U"; }),
        Group{" Wygląd ",
              Radio{"kolumny", {{"7 kolumn", "7"}, {"8 kolumn", "8"}, {"11 kolumn", "11"}}}.Vertical().OnChange(
                  [this] { LayoutChosen(); })},
    });

    // The cell text comes from rows_ through Figure, so the field name serves to identify the
    // column while the enum value picks the figure.
    const auto figure = [this](const QString& field, int width, const QString& title, const QString& group,
                               int column) {
        return GridColumn{field, width, title}.Right().Group(group).Text(
            [this, column](const DataRow& row) { return Figure(row["kod_pozycji"].AsString(), column); });
    };
    SetContent(Grid{
        GridColumn{"LP", 5, "Lp"}.Right().Text([this](const DataRow& row) {
            // The ordinal is the one of the report rows, not a count of the grid; a position
            // missing from rows_ shows none.
            const auto found = rows_.find(row["kod_pozycji"].AsString());
            return found == rows_.end() ? QString() : QString::number(found->second.lp);
        }),
        {"kod_prod", 18, "Kod produktu"},
        {"wyroznik", 5, "Wyr."},
        {"nazwa", 40, "Nazwa produktu"},
        figure("planRokLICZBA", 14, "Liczba produktów~w okresie~obowiązywania umowy", "wartości zakontraktowane",
               YearCount),
        figure("umowa_cena", 14, "Stawka jednostkowa~produktu w okresie~obowiązywania umowy",
               "wartości zakontraktowane", Price),
        figure("planRokWARTOSC", 14, "Maksymalna wartość~finansowania w okresie~obowiązywania umowy",
               "wartości zakontraktowane", YearValue),
        figure("miesiacLICZBA", 14, "Liczba~do rozliczenia~w danym miesiącu", "rozliczenie miesięczne", MonthCount),
        figure("miesiacWARTOSC", 14, "Wartość~do rozliczenia~w danym miesiącu", "rozliczenie miesięczne", MonthValue),
        figure("narPlanLICZBA", 14, "Plan do realizacji~narastająco~od początku~obowiązywania umowy",
               "rozliczenie narastająco", Planned),
        figure("narRealLICZBA", 14, "Liczba zrealizowana~narastająco~od początku~obowiązywania umowy",
               "rozliczenie narastająco", RealCount),
        figure("narRealWARTOSC", 14, "Wartość zrealizowana~narastająco~od początku~obowiązywania umowy",
               "rozliczenie narastająco", RealValue),
    }
                   .As(grid_)
                   .WhenEmpty("Brak pozycji planu w miesiącu sprawozdania."));

    // A correction that the month does not have falls back to the collective report: with reports
    // 0 and 1 stored, a key of 2 selects -1.
    const bool listed = std::any_of(corrections.begin(), corrections.end(),
                                    [&](const ListItem& item) { return item.value == QString::number(correction); });
    Filter("korekta") = listed ? QString::number(correction) : QString("-1");
    Filter("typ") = "P";
    Filter("kolumny") = "8";
    // The correction and the type must be set by now, since both calls read them through
    // CurrentChoice. The state comes first because the templates depend on status_.
    ShowReportState();
    FillTemplates();
    // The printout is known from the start, not only after the first change of the layout.
    printoutCode_ = PrintoutCode("P", 8);
    ApplyFilter();
}

// Blank filter values get defaults: the collective report, type P and 8 columns. The same defaults
// are set in Build.
ReportChoice TfROZLSprawozdanieFinansowe::CurrentChoice()
{
    ReportChoice choice;
    choice.contract = GetKeyValue(0).AsString();
    choice.month = GetKeyValue(2).AsInt();
    choice.correction = Filter("korekta").IsBlank() ? -1 : Filter("korekta").AsInt();
    choice.closed = Filter("zamkniete").AsBool();
    choice.confirmedOnly = Filter("potwierdzone").AsBool();
    choice.nonZeroOnly = Filter("niezerowe").AsBool();
    choice.typeCode = Filter("typ").IsBlank() ? QString("P") : Filter("typ").AsString();
    // The box is visible for type U alone but may keep its tick after the type changes, so the
    // type is tested here too.
    choice.withE109E121 = choice.typeCode == u"U" && Filter("e109").AsBool();
    choice.templateId = Filter("szablon").AsString();
    choice.columns = Filter("kolumny").IsBlank() ? 8 : Filter("kolumny").AsInt();
    return choice;
}

// The order matters: ShowReportState sets status_ and the boxes, FillTemplates needs the status,
// and ApplyFilter builds the statements from the updated boxes.
void TfROZLSprawozdanieFinansowe::CorrectionChosen()
{
    ShowReportState();
    FillTemplates();
    ApplyFilter();
}

void TfROZLSprawozdanieFinansowe::TypeChosen()
{
    // Each change of type resets the layout, to 7 columns for U and to 11 for the others, whatever
    // was chosen before.
    Filter("kolumny") = Filter("typ") == "U" ? "7" : "11";
    LayoutChosen();
    FillTemplates();
    ApplyFilter();
}

void TfROZLSprawozdanieFinansowe::LayoutChosen()
{
    // Seven columns are the layout of the insured alone.
    if (Filter("kolumny") == "7" && Filter("typ") != "U")
        Filter("kolumny") = "11";
    // Read only after the layout has been corrected. For type P with 7 columns the filter is now
    // 11, and the printout code must be taken for 11.
    const ReportChoice choice = CurrentChoice();
    printoutCode_ = PrintoutCode(choice.typeCode, choice.columns);
    ShowContractedColumns();
}

void TfROZLSprawozdanieFinansowe::ShowContractedColumns()
{
    const ReportChoice choice = CurrentChoice();
    for (const char* column : kContractedColumns)
        grid_->SetColumnVisible(column, ShowsContracted(choice.typeCode, choice.columns));
}

void TfROZLSprawozdanieFinansowe::ShowReportState()
{
    const ReportChoice choice = CurrentChoice();
    // functions_ keeps the report it was last pointed at, so this must come before the
    // description, date and status are asked for.
    functions_.SetUmowa(choice.contract, choice.correction, choice.month);
    description_ = functions_.GetKorektaOpis();
    closedAt_ = functions_.GetDataPotw().isValid() ? FormatDateTime(functions_.GetDataPotw()) : QString();
    status_ = choice.correction < 0 ? QString() : functions_.GetStatusPotw();
    // A single report without a status counts as "N". An empty status_ is thus left to the
    // collective report, and the closed box relies on that to be enabled.
    if (status_.isEmpty() && choice.correction >= 0)
        status_ = "N";
    Filter("status") = choice.correction < 0 ? QString() : status_;
    // The status of a single report decides the closed box; for the collective one the user's tick
    // stays.
    if (choice.correction >= 0)
        Filter("zamkniete") = status_ == u"Z";
    // The confirmed box is only ever ticked here, never cleared. Going from a correction with
    // status Z to a report with N clears the closed box, while the confirmed one stays ticked and
    // can be changed again.
    if (Filter("zamkniete").AsBool() || status_ == u"Z")
        Filter("potwierdzone") = true;
}

void TfROZLSprawozdanieFinansowe::FillTemplates()
{
    const ReportChoice choice = CurrentChoice();
    const QString billType = BillTypeOf(choice.typeCode);
    ListItems items{{"", ""}};
    for (const int id : TemplateIds({.year = GetKeyValue(1).AsInt(),
                        .contract = choice.contract,
                        .month = choice.month,
                        .correction = choice.correction,
                        .closed = status_ == u"Z",
                        .kinds = billType == u"0" ? QStringList() : QStringList{billType}}))
        items.push_back({QString::number(id), QString::number(id)});
    templates_->SetItems(items);
    // The template chosen before may not be in the new list, so the choice returns to the blank
    // first entry.
    Filter("szablon") = QString();
}

void TfROZLSprawozdanieFinansowe::qbldrMainApply()
{
    // Kept in the member because the reading of rows and the selection data use the same
    // statements. The new text and the template reset must both be in place before the base
    // applies the filter.
    statements_ = BuildStatements(functions_, CurrentChoice());
    dsetMain.SetCommandText(statements_.main);
    qbldrMain.ResetSqlTemplate();
    TfABFDSetsBrw::qbldrMainApply();
}

void TfROZLSprawozdanieFinansowe::datamgrMainOpenData()
{
    const ReportChoice choice = CurrentChoice();
    rows_.clear();
    for (financial_report::Row& row :
         ReadRows(functions_, statements_,
                  {.contracted = ShowsContracted(choice.typeCode, choice.columns), .firstRowPeriod = true}))
        rows_.emplace(row.position, std::move(row));
    // The settlement period is worked out once, from the first opening that yields one, and then
    // kept for the title. The row with the lowest lp is searched for because the map is sorted by
    // position code, so its first entry need not be the first row of the report.
    if (period_.isEmpty() && !rows_.empty()) {
        const auto first = std::min_element(rows_.begin(), rows_.end(), [](const auto& left, const auto& right) {
            return left.second.lp < right.second.lp;
        });
        const int from = TRNFun::GetPeriodFirstMonth(first->second.period, choice.month);
        const int to = TRNFun::GetPeriodLastMonth(first->second.period, choice.month);
        // A first month of 0 or less leaves the period empty. Months 1 to 3 give two names joined
        // by a dash, while 2 to 2 gives one name.
        if (from > 0)
            period_ = from == to ? MonthName(from) : MonthName(from) + " - " + MonthName(to);
    }
    // The base opens the rows last, when rows_ and the visible columns already fit the current
    // choice.
    ShowContractedColumns();
    TfABFDSetsBrw::datamgrMainOpenData();
}

QString TfROZLSprawozdanieFinansowe::Figure(const QString& position, int column) const
{
    const auto found = rows_.find(position);
    if (found == rows_.end())
        return {};
    const financial_report::Row& row = found->second;
    // The order must be that of FigureColumn, as the column number is used as the index unchecked:
    // 4 is MonthValue and picks monthValue.
    const std::optional<Decimal> figures[] = {row.yearCount,  row.price,        row.yearValue,     row.monthCount,
                                              row.monthValue, row.plannedCount, row.realisedCount, row.realisedValue};
    const std::optional<Decimal>& figure = figures[column];
    // A figure that is absent gives an empty cell, unlike a zero, which is formatted.
    if (!figure)
        return {};
    // Counts take the decimals of quantities; the price and the values take those of values.
    const bool quantity = column == YearCount || column == MonthCount || column == Planned || column == RealCount;
    return TRozlRapFun::FormatFloatNumber(quantity ? QuantityDecimals() : ValueDecimals(), *figure);
}

QString TfROZLSprawozdanieFinansowe::GetFormTitle()
{
    QString title = Format("Umowa: %s Miesiąc: %s", GetKeyValue(0).AsString(), GetKeyValue(2).AsString());
    // The period is known only after rows have been read, so the title lacks it until then.
    if (!period_.isEmpty())
        title += " Okres rozliczenowy: " + period_;
    return title;
}

TStructuredData TfROZLSprawozdanieFinansowe::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    // Both records get the same parameters and printout code. Only the SYNCH record names the
    // current position, with empty values when there is no row, and the form below follows it.
    ReportChoice choice = CurrentChoice();
    TStructuredData& param = selection.AddChild(TStructuredData::CreateRecord("PS_ROZL_RAP_FINAN_PARAM"));
    WriteParams(param, choice, statements_);
    param.Put("ReportCode", printoutCode_);
    TStructuredData& synch = selection.AddChild(TStructuredData::CreateRecord("PS_ROZL_RAP_FINAN_SYNCH"));
    WriteParams(synch, choice, statements_);
    synch.Put("ReportCode", printoutCode_);
    synch.Put("KOD_PROD", HasRow() ? Field("kod_prod").Value() : Variant());
    synch.Put("WYROZNIK", HasRow() ? Field("wyroznik").Value() : Variant());
    synch.Put("KOD_POZYCJI", HasRow() ? Field("kod_pozycji").Value() : Variant());
    return selection;
}

bool TfROZLSprawozdanieFinansowe::IsActivityCallEnabled(int code)
{
    // Printing needs a current row on top of the base's consent.
    if (code == kPrint)
        return TfABFDSetsBrw::IsActivityCallEnabled(code) && HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfROZLSprawozdanieFinansowe_aux::Build()
{
    SetCaption("Realizacja w miesiącach sprawozdawczych");
    // Until a plan position is chosen.
    Query(
        R"sql(SELECT NULL AS kod_pozycji, 0 AS miesiac, 0 AS umowa_cena, 0 AS sumaLICZBA, 0 AS sumWARTOSC WHERE false)sql");
    // The order sets the key numbers used below: 0 the command text, 1 the position, 2 the
    // product, 3 the distinguishing number, 4 the printout code.
    FollowsSelection({"PS_ROZL_RAP_FINAN_SYNCH/SELECT_MIES_AUX", "PS_ROZL_RAP_FINAN_SYNCH/KOD_POZYCJI",
                      "PS_ROZL_RAP_FINAN_SYNCH/KOD_PROD", "PS_ROZL_RAP_FINAN_SYNCH/WYROZNIK",
                      "PS_ROZL_RAP_FINAN_SYNCH/ReportCode"});
    // Makes a text function for one field. The captures are by value because the returned function
    // outlives this call; a blank field gives an empty cell, not a zero.
    const auto number = [](const QString& field, bool quantity) {
        return [field, quantity](const DataRow& row) {
            return row[field].IsBlank() ? QString()
                                        : TRozlRapFun::FormatFloatNumber(
                                              quantity ? QuantityDecimals() : ValueDecimals(), row[field].AsDecimal());
        };
    };
    SetContent(Grid{
        GridColumn{"miesiac", 16, "Miesiąc~sprawozdawczy"}.Text(
            [](const DataRow& row) { return TRozlRapFun::GetMonthName(row["miesiac"].AsInt(), 0, false); }),
        GridColumn{"umowa_cena", 16, "Stawka~jednostkowa~produktu~w miesiącu~sprawozdawczym"}.Right().Text(
            number("umowa_cena", false)),
        GridColumn{"sumaLICZBA", 16, "Liczba~do~rozliczenia~w danym~miesiącu"}.Right().Text(number("sumaLICZBA", true)),
        GridColumn{"sumWARTOSC", 16, "Wartość~do~rozliczenia~w danym~miesiącu"}.Right().Text(
            number("sumWARTOSC", false)),
    }
                   .As(grid_)
                   .WhenEmpty("Brak rozliczeń w miesiącu."));
    ApplyFilter();
}

void TfROZLSprawozdanieFinansowe_aux::datamgrMainOpenData()
{
    // Without a command text from the form above, the statement already set stays in use.
    if (!GetKeyValue(0).IsBlank()) {
        dsetMain.SetCommandText(GetKeyValue(0).AsString());
        qbldrMain.ResetSqlTemplate();
        // Set after the new text, which holds the parameter. The single position is wrapped in a
        // list because the parameter is given as a list of codes.
        dsetMain.SetParam("kod_pozycji", Variant(QStringList{GetKeyValue(1).AsString()}));
    }
    // The average price is a column of the printout 501 alone.
    grid_->SetColumnVisible("umowa_cena", GetKeyValue(4) == "p501");
    TfABFDSetsBrw::datamgrMainOpenData();
}

QString TfROZLSprawozdanieFinansowe_aux::GetFormTitle()
{
    // A blank product shows as a star, so the title is complete before any position is chosen.
    return Format("Produkt: %s Wyróżnik: %d", GetKeyValue(2).IsBlank() ? QString("*") : GetKeyValue(2).AsString(),
                  GetKeyValue(3).AsInt());
}
