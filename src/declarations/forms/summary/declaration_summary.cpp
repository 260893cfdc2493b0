/*
 * Counts declarations grouped by attributes that the user picks. The upper form keeps the ticked
 * columns in the order of ticking and, on "Zlicz", hands them over as a comma-separated list. The
 * lower form parses that list, builds a new query from it, applies its own filter and, once the
 * data is open, lays out one grid column for each attribute followed by the count. Both forms have
 * an order_ of their own, and the lower one changes only through ApplyParams.
 */
#include "declarations/forms/summary/declaration_summary.h"

#include "core/activities/activity_data.h"
#include "data/db.h"
#include "declarations/forms/register/declaration_register.h"
#include "declarations/logic/summary.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Dekl_FunDod;

void TfZestawienie::Build()
{
    SetCaption("Zestawienie deklaracji");
    std::vector<Element> checks;
    for (const SummaryAttribute& attribute : SummaryAttributes()) {
        const QString column = attribute.column;
        checks.push_back(Row{
            Label{[this, column] {
                // Shows the place in the grouping, counted from 1: the second column ticked reads
                // "(2)". A column that is not picked shows nothing.
                const auto at = order_.indexOf(column);
                return at < 0 ? QString() : Format("(%d)", int(at) + 1);
            }}.Width(3),
            Check{"g_" + column, attribute.caption}.OnChange([this, column] { Toggle(column); }),
        });
    }
    std::vector<Element> columns;
    constexpr std::size_t kPerColumn = 5;
    // Cuts the checks into columns of five; twelve of them would give 5, 5 and 2. The min keeps
    // the last slice within the vector.
    for (std::size_t first = 0; first < checks.size(); first += kPerColumn)
        columns.push_back(Column(std::vector<Element>(checks.begin() + std::ptrdiff_t(first),
                                                      checks.begin() + std::ptrdiff_t(std::min(checks.size(), first + kPerColumn)))));
    columns.push_back(Column{Button{"Zlicz", [this] { NotifySelectionChanged(); }}.Icon("view-statistics").Primary(),
                             Spacer{}});
    SetContent(Group{"Grupowanie, sortowanie", Row(columns)}
                   .Source(Inputs()));
}

// Ticking appends and never adds a column twice. Unticking closes the gap: with three picked,
// dropping the second turns "(3)" into "(2)".
void TfZestawienie::Toggle(const QString& column)
{
    if (Input("g_" + column).AsBool()) {
        if (!order_.contains(column))
            order_ << column;
    } else {
        order_.removeAll(column);
    }
}

TStructuredData TfZestawienie::GetSelectionData()
{
    return TStructuredData::CreateRecord(kSelection, {{"order", order_.join(',')}});
}

void TfZestawienie_aux::Build()
{
    SetCaption("Zestawienie deklaracji");
    Query(SummaryQuery({}));
    waitsForFilter = true;
    // The blank first item lets the user leave the installation out of the filter.
    ListItems items{{"", ""}};
    for (const QString& installation :
         db::Column<QString>(R"sql(SELECT DISTINCT nr_inst_rum FROM poz_deklaracja ORDER BY 1)sql"))
        items.push_back({installation, installation});
    SetFilter(Form{
        {"PESEL podopiecznego:", Text{"p.pesel__LIKE"}.Digits().MaxLength(11)},
        {"PESEL zgłaszającego:", Text{"z.pesel__LIKE"}.Digits().MaxLength(11)},
        {"Data podpisania deklaracji:", Row{Date{"d_podpisania__GE"}, "-", Date{"d_podpisania__LE"}}},
        {"Data wycofania deklaracji:", Row{Date{"d_wycof__GE"}, "-", Date{"d_wycof__LE"}}},
        {"Numer instalacji:", Choice{"d.nr_inst_rum__EQ", items}},
        {"Personel:", Lookup{"d.id_pers__EQ", "QOLT&PERSONEL"}},
        {"Status weryfikacji:", Combo{"st_weryf_VALUE", "QOLT&POZ_ST_WERYF"}.AllowEmpty()},
        {"Weryfikacja po dacie:", Date{"dt_weryf_VALUE"}},
    });
    SetContent(Grid{{"cnt", 10, "Liczba"}}.As(grid_).WhenEmpty("Wybierz grupowanie i naciśnij \"Zlicz\"."));
    // The columns depend on the grouping, so they are rebuilt whenever the query has been opened.
    dsetMain.afterOpen = [this] { ShowColumns(); };
    grid_->onColumnsResized = [this] {
        for (const GridColumn& column : grid_->VisibleColumns())
            widths_.insert(column.field, column.width);
    };
}

void TfZestawienie_aux::qbldrMainApply()
{
    // Has to come before the base call, which applies the builder with whatever conditions it
    // holds by then.
    SetVerificationSearch(qbldrMain);
    TfABFDSetsBrw::qbldrMainApply();
}

void TfZestawienie_aux::ApplyParams(const TStructuredData& params)
{
    // Parameters without an order leave the present grouping alone, whereas an empty order clears
    // it.
    if (!params.FindPath("order"))
        return;
    order_.clear();
    for (const QString& column : params.ValueAt("order").AsString().split(',', Qt::SkipEmptyParts))
        if (FindSummaryAttribute(column))
            order_ << column;
    // The order matters: the old data is closed, the text replaced and the builder's template
    // reset before the filter is applied, so that the conditions go into the new query and not the
    // former one.
    dsetMain.Close();
    dsetMain.SetCommandText(SummaryQuery(order_));
    qbldrMain.ResetSqlTemplate();
    ApplyFilter();
}

void TfZestawienie_aux::ShowColumns()
{
    std::vector<GridColumn> columns;
    for (const QString& column : order_) {
        const SummaryAttribute& attribute = *FindSummaryAttribute(column);
        const int width = column == "regon" ? 32 : 18;
        // An attribute whose dictionary is an empty string gets a plain column showing the raw
        // value.
        columns.push_back(*attribute.dictionary ? GridColumn{column, width, attribute.label, attribute.dictionary}
                                                : GridColumn{column, width, attribute.label});
    }
    columns.push_back({"cnt", 10, "Liczba"});
    // The widths that the user gave hold over the grid's own fitting.
    std::vector<std::pair<QString, int>> widths;
    // Widths are kept by field name, so one set by the user survives a change of grouping. They
    // are collected before the columns are moved into the grid.
    for (const GridColumn& column : columns)
        widths.emplace_back(column.field, widths_.value(column.field, column.width));
    grid_->SetColumns(std::move(columns));
    // Until some width has been recorded, the grid's own fitting is left as it is.
    if (!widths_.isEmpty())
        grid_->Arrange(widths);
}
