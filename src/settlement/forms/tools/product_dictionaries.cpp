/*
 * Two windows over the product tables of one settlement year, which comes as key 0 and is linked
 * to both queries as umowa_rok. In the contract product window the month box reruns the query
 * through a parameter, while the product lookup only filters the rows already loaded. Its edits
 * reach the table through the provider's update hook, one statement for each modified row. The
 * unit product window has just a grid.
 */
#include "settlement/forms/tools/product_dictionaries.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"

using namespace ui;

namespace {

// A blank year leaves the name bare; with 2012 the title reads "Produkty kontraktowe z roku 2012".
QString TitleOf(const QString& products, const Variant& year)
{
    return year.IsBlank() ? products : QString("%1 z roku %2").arg(products, year.AsString());
}

} // namespace

void TfROZLEdycjaSluProdKontr::Build()
{
    SetCaption("Edycja słownika produktów kontraktowych");
    // Only the products of the clinic's own plan: the payer's dictionary holds every product of the country.
    Query(R"sql(
        SELECT DISTINCT spk.kod_prod, spk.nazwa, pu.status_akt, spk.pkwiu, spk.jm
          FROM ps_sl_prod_kontr spk
          JOIN ps_plan_umow pu ON pu.kod_prod = spk.kod_prod AND pu.umowa_rok = spk.rok
         WHERE pu.umowa_rok = :umowa_rok AND pu.miesiac = COALESCE(CAST(:miesiac AS integer), pu.miesiac)
         ORDER BY spk.kod_prod)sql")
        .Link("umowa_rok", Key{0});
    // A null month makes COALESCE compare pu.miesiac with itself, so the whole year's plan is
    // listed until a month is chosen. DISTINCT then folds the monthly plan rows of a product into
    // one, unless their status_akt differs.
    dsetMain.SetParam("miesiac", Variant::Null());
    dsMain.autoEdit = true;
    for (Action* action : {&ActAccept, &ActCancel})
        action->onUpdate = [this, action] { action->enabled = Master().Editing() || IsModified(); };
    // Only the classification and the unit are the clinic's to change.
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& update) {
        // The query does not select the year, so the row is matched by its product code and the
        // year in key 0.
        if (update.kind == UpdateKind::Modify)
            db::Execute(R"sql(UPDATE ps_sl_prod_kontr SET pkwiu = :0, jm = :1 WHERE kod_prod = :2 AND rok = :3)sql",
                        update["pkwiu"].AsString(), update["jm"].AsString(), update["kod_prod"], GetKeyValue(0));
        update.applied = true;
    };
    const auto typed = [](Col column) {
        return column.Editable().Style([](const DataRow&) { return CellStyle{.background = theme::kEditableCell}; });
    };
    SetContent(Split{
        Grid{{"kod_prod", 16, "Kod"},
             {"nazwa", 46, "Nazwa"},
             {"status_akt", 4, "Status"},
             typed({"pkwiu", 16, "PKWiU"}),
             typed({"jm", 6, "J.m."})}
            .Proportional()
            .WhenEmpty("Plan umów roku nie ma produktów kontraktowych.")
            .Stretch(),
        Fields{
            {"Miesiąc:", Combo{"miesiac", "QOLT&MIESIACE"}.AllowEmpty().SortedBy(DictOrder::Code).OnChange([this] {
                 // A blank box has to become a null: COALESCE would not skip an empty text, and
                 // the cast to integer would fail on it. The month is part of the SQL, hence the
                 // new read.
                 dsetMain.SetParam("miesiac", Input("miesiac").IsBlank() ? Variant::Null() : Input("miesiac").Value());
                 RefreshData();
             })},
            {"Zakres świadczeń:",
             Lookup{"kod_prod", "QOLT&PS_PROD_KONTR"}.Params(GetKeyValue(0).AsString()).OnChange([this] {
                 ProductChosen();
             })},
        }
            .Source(Inputs()),
    });
}

// Works on the loaded rows without a query; an empty predicate lifts the filter, so all rows of
// the chosen month come back.
void TfROZLEdycjaSluProdKontr::ProductChosen()
{
    const QString product = Input("kod_prod").AsString();
    if (product.isEmpty())
        dsetMain.SetFilter(Dataset::Predicate{});
    else
        dsetMain.SetFilter("kod_prod", product);
}

QString TfROZLEdycjaSluProdKontr::GetFormTitle()
{
    return TitleOf("Produkty kontraktowe", GetKeyValue(0));
}

void TfROZLEdycjaSluProdJedn::Build()
{
    SetCaption("Edycja słownika produktów jednostkowych");
    // The WHERE_COND marker is an SQL comment up to the end of its line, so ORDER BY must stay on
    // a line of its own.
    Query(R"sql(SELECT kod_jedn, nazwa, status_akt FROM ps_sl_prod_jedn WHERE rok = :umowa_rok --WHERE_COND
                 ORDER BY kod_jedn)sql")
        .Link("umowa_rok", Key{0});
    SetContent(Grid{{"kod_jedn", 16, "Kod"}, {"nazwa", 40, "Nazwa"}, {"status_akt", 4, "Status"}}
                   .Proportional()
                   .WhenEmpty("Słownik produktów jednostkowych roku jest pusty."));
    ApplyFilter();
}

QString TfROZLEdycjaSluProdJedn::GetFormTitle()
{
    return TitleOf("Produkty jednostkowe", GetKeyValue(0));
}
