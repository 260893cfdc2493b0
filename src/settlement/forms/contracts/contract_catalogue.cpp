/*
 * Lists one year's contracts, current and replaced versions together, with the plan of the chosen
 * version below. The year, number, annex and current flag of the selected row identify a version;
 * the lower list follows these four values, and the plan activity is opened with them. Replaced
 * versions stay out of the list until the user asks for them.
 */
#include "settlement/forms/contracts/contract_catalogue.h"
#include "settlement/forms/contracts/contract_plan.h"

#include "core/activities/flow.h"
#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

// Must stay the number under which activities.cpp registers the plan form.
constexpr int kPlan = 1502;

} // namespace

void TfROZLKatalogUmow::Build()
{
    SetCaption("Katalog umów");
    // The constant czyaktualna tells the two tables apart, so the UNION never merges a current
    // version with an archived one. The outer SELECT gives conditions one set of column names, the
    // flag included. Within a contract number the current version (1) sorts before the replaced
    // ones (0).
    Query(R"sql(
        SELECT * FROM (
            SELECT umowa_rok, umowa_nr, aneks_nr, data_podpisania, data_od, data_do, umowa_kwota, rodzaj_swiadcz,
                   model_rozl, 1 AS czyaktualna
              FROM ps_umowy WHERE umowa_rok = :rok1
            UNION
            SELECT umowa_rok, umowa_nr, aneks_nr, data_podpisania, data_od, data_do, umowa_kwota, rodzaj_swiadcz,
                   model_rozl, 0
              FROM ps_umowy_arch WHERE umowa_rok = :rok2) umowy
        --WHERE_PHRASE
         ORDER BY umowa_nr, czyaktualna DESC, aneks_nr)sql")
        .Link("rok1", Key{0})
        .Link("rok2", Key{0});
    // OpenPlan, the lower list and the model switch read these names, so a renamed one must change
    // there too.
    Selects({"KATALOG_UMOW/umowa_rok", "KATALOG_UMOW/umowa_nr", "KATALOG_UMOW/aneks_nr", "KATALOG_UMOW/czyaktualna"});

    const QString year = GetKeyValue(0).AsString();
    SetFilter(Fields{
        {"Nr umowy:", Combo{"umowa_nr__EQ", "QOLT&PS_UMOWY"}.AllowEmpty().Params(year)},
        {"Rodzaj świadczeń:",
         Combo{"rodzaj_swiadcz__EQ", "QOLT&PS_RODZAJ_SWIADCZ"}.AllowEmpty().Shows(fsKodNazwa).Params(year)},
        Check{"aneksy", "Pokaż aneksy"}.OnChange([this] { ApplyFilter(); }),
    });

    const bool amounts = Rights().HasRight(Right::ViewContractAmounts);
    SetContent(Grid{
        {"umowa_rok", 6, "Rok"},
        {"umowa_nr", 20, "Numer~umowy"},
        {"aneks_nr", 10, "Numer~aneksu"},
        {"data_podpisania", 11, "Data~podpisania"},
        {"data_od", 11, "Data~początku"},
        {"data_do", 11, "Data~końca"},
        GridColumn{"umowa_kwota", 14, "Kwota"}.Money().Hidden(!amounts),
        {"rodzaj_swiadcz", 28, "Rodzaj~świadczeń", "QOLT&PS_RODZAJ_SWIADCZ"},
        {"model_rozl", 8, "Model~2011+", Tick{1, 0}},
    }
                   .WhenEmpty("Brak umów w tym roku.")
                   .OnActivate([this] {
                       if (HasRow())
                           Flow().RunCallable(kPlan, this);
                   }));
    ApplyFilter();
}

void TfROZLKatalogUmow::qbldrMainApply()
{
    // The versions that annexes replaced are shown only on request.
    Filter("biezace_EXPR") = Filter("aneksy").AsBool() ? QString() : QString("czyaktualna = 1");
    // The condition has to be in the filter before the base class applies it. It is assigned in
    // both cases, so ticking the box also replaces the one left from the previous run.
    TfABFDSetsBrw::qbldrMainApply();
}

QString TfROZLKatalogUmow::GetFormTitle()
{
    const QString year = GetKeyValue(0).AsString();
    return year.isEmpty() ? QString("Katalog umów") : Format("Katalog umów %s", year);
}

bool TfROZLKatalogUmow::IsActivityCallEnabled(int code)
{
    // The plan needs a selected version, so an empty list disables it; other activities follow the
    // base class alone.
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && (code != kPlan || HasRow());
}

void TfROZLKatalogUmow_aux::Build()
{
    SetCaption("Przegląd planu umowy");
    LinkPlanOfVersion(Query(kPlanOfVersion));
    // The order gives keys 0 to 3 as LinkPlanOfVersion expects them. Without the flag in key 3 the
    // query could not choose between the current and the archived plan.
    FollowsSelection(
        {"KATALOG_UMOW/umowa_rok", "KATALOG_UMOW/umowa_nr", "KATALOG_UMOW/aneks_nr", "KATALOG_UMOW/czyaktualna"});
    Selects({"KATALOG_UMOW/umowa_rok", "KATALOG_UMOW/umowa_nr", "KATALOG_UMOW/aneks_nr"});

    const bool prices = Rights().HasRight(Right::ViewContractAmounts);
    SetContent(PlanGrid(dsetMain, prices).OnActivate([this] {
        if (HasRow())
            Flow().RunCallable(kPlan);
    }));
    ApplyFilter();
}

QString TfROZLKatalogUmow_aux::GetFormTitle()
{
    // Before a contract is chosen above, the title stays general instead of showing blanks.
    if (GetKeyValue(0).IsBlank() || GetKeyValue(1).IsBlank())
        return "Plan umowy";
    return Format("Plan umowy nr %s, z roku %s, aneks nr %s", GetKeyValue(1), GetKeyValue(0), GetKeyValue(2));
}
