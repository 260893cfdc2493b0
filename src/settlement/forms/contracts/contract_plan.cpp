/*
 * Shows the plan of one contract version and, below it, the places where the chosen plan position
 * is carried out. Current and archived versions live in separate tables, so both queries hold a
 * half for each, and the current flag among the keys decides which half returns rows. The plan
 * query, its parameters and its grid are shared with the lower list of the contract catalogue. The
 * flag travels on with each plan row, so that the places come from the same version as the plan.
 */
#include "settlement/forms/contracts/contract_plan.h"

#include "core/activities/flow.h"
#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

// Must stay the number under which activities.cpp registers the package form.
constexpr int kPackage = 1503;

QString PlanTitle(const Variant& year, const Variant& contract, const Variant& annex)
{
    if (year.IsBlank() || contract.IsBlank())
        return "Plan umowy";
    return Format("Plan umowy nr %s, z roku %s, aneks nr %s", contract, year, annex);
}

} // namespace

// The current version is the whole plan of the contract; an archived one is that of its annex.
const char* const kPlanOfVersion = R"sql(
    SELECT * FROM (
        SELECT pu.umowa_rok, pu.id_pakietu, pu.umowa_nr, pu.miesiac, pu.kod_prod, pu.wyroznik, pu.umowa_liczba,
               pu.umowa_cena, k.nazwa AS ps_sl_prod_kontr_nazwa, p.nazwa AS ps_pakiety_nazwa, pu.status_akt,
               pu.kod_pozycji, u.aneks_nr
          FROM ps_plan_umow pu
          JOIN ps_umowy u ON u.umowa_rok = pu.umowa_rok AND u.umowa_nr = pu.umowa_nr
          LEFT JOIN ps_pakiety p ON p.id_pakietu = pu.id_pakietu AND p.rok = pu.umowa_rok
          LEFT JOIN ps_sl_prod_kontr k ON k.kod_prod = pu.kod_prod AND k.rok = pu.umowa_rok
         WHERE CAST(:akt1 AS integer) = 1 AND pu.umowa_rok = :rok1 AND pu.umowa_nr = :nr1
        UNION ALL
        SELECT u.umowa_rok, pu.id_pakietu, u.umowa_nr, pu.miesiac, pu.kod_prod, pu.wyroznik, pu.umowa_liczba,
               pu.umowa_cena, k.nazwa, p.nazwa, pu.status_akt, pu.kod_pozycji, u.aneks_nr
          FROM ps_umowy_arch u
          JOIN ps_plan_umow_arch pu ON pu.id_umowy = u.id_umowy
          LEFT JOIN ps_pakiety_arch p ON p.id_umowy = u.id_umowy AND p.id_pakietu = pu.id_pakietu
          LEFT JOIN ps_sl_prod_kontr k ON k.kod_prod = pu.kod_prod AND k.rok = u.umowa_rok
         WHERE CAST(:akt2 AS integer) <> 1 AND u.umowa_rok = :rok2 AND u.umowa_nr = :nr2
           AND u.aneks_nr IS NOT DISTINCT FROM nullif(CAST(:aneks AS text), '')) pu
    --WHERE_PHRASE
     ORDER BY miesiac, kod_prod, wyroznik)sql";

// Expects the form's keys in the order year, number, annex, current flag. Each half of
// kPlanOfVersion has its own parameter names, so year, number and flag are bound twice. With flag
// 1 the first half answers and the annex plays no part; with flag 0 the second half looks for the
// annex in the archive. There a blank annex becomes NULL and matches a version stored without an
// annex number. A NULL flag satisfies neither half, and the plan is empty.
void LinkPlanOfVersion(FormQuery query)
{
    query.Link("rok1", Key{0})
        .Link("rok2", Key{0})
        .Link("nr1", Key{1})
        .Link("nr2", Key{1})
        .Link("aneks", Key{2})
        .Link("akt1", Key{3})
        .Link("akt2", Key{3});
}

ui::Grid PlanGrid(Dataset& plan, bool prices)
{
    // The value is computed per row and is not a column of the query: 12 units at 50.00 give
    // 600.00. The field is added to the caller's own dataset, whose query must supply umowa_liczba
    // and umowa_cena. Without the right to prices it is still computed, and only its column is
    // hidden.
    plan.AddCalculated("wartosc", FieldType::Decimal, [](const DataRow& row) -> Variant {
        return row["umowa_liczba"].AsDecimal() * row["umowa_cena"].AsDecimal();
    });
    return Grid{
        {"miesiac", 7, "Miesiąc"},
        {"kod_prod", 16, "Zakres~świadczeń"},
        {"wyroznik", 8, "Wyróżnik"},
        GridColumn{"umowa_liczba", 10, "Liczba"}.Format("0.####"),
        GridColumn{"umowa_cena", 10, "Cena"}.Money().Hidden(!prices),
        GridColumn{"wartosc", 12, "Wartość"}.Money().Hidden(!prices),
        {"ps_sl_prod_kontr_nazwa", 30, "Nazwa~zakresu świadczeń"},
        {"ps_pakiety_nazwa", 24, "Nazwa~pakietu"},
        {"status_akt", 10, "Status", "QOLT&ST_AKTUAL"},
        {"kod_pozycji", 17, "Kod~pozycji"},
    }
        .WhenEmpty("Brak planu umowy.");
}

void TfROZLPlanUmowy::Build()
{
    SetCaption("Przegląd planu umowy");
    LinkPlanOfVersion(Query(kPlanOfVersion));
    // The package activity reads the year and id_pakietu from these; the list of places follows
    // the others together with the year.
    Selects({"PLAN_UMOWY/umowa_rok", "PLAN_UMOWY/umowa_nr", "PLAN_UMOWY/aneks_nr", "PLAN_UMOWY/kod_pozycji",
             "PLAN_UMOWY/miesiac", "PLAN_UMOWY/id_pakietu", "PLAN_UMOWY/czyaktualna"});

    SetFilter(Fields{
        {"Zakres świadczeń:",
         Lookup{"kod_prod__EQ", "QOLT&PS_PROD_KONTR"}.Params(GetKeyValue(0).AsString(), {}, GetKeyValue(1).AsString())},
        {"Miesiąc:", Combo{"miesiac__EQ", "QOLT&MIESIACE"}.AllowEmpty()},
    });

    const bool prices = Rights().HasRight(Right::ViewPlanPrices);
    // The plan query does not return the flag, yet the selection must carry it for the list of
    // places. Key 3 is therefore repeated in each row, the same value throughout.
    dsetMain.AddCalculated("czyaktualna", FieldType::Integer, [this](const DataRow&) { return GetKeyValue(3); });
    SetContent(PlanGrid(dsetMain, prices).OnActivate([this] {
        if (HasRow())
            Flow().RunCallable(kPackage, this);
    }));
    ApplyFilter();
}

QString TfROZLPlanUmowy::GetFormTitle()
{
    return PlanTitle(GetKeyValue(0), GetKeyValue(1), GetKeyValue(2));
}

bool TfROZLPlanUmowy::IsActivityCallEnabled(int code)
{
    // Only the presence of a row is tested here; whether that row has a package is checked by
    // OpenPackages.
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && (code != kPackage || HasRow());
}

void TfROZLPlanUmowy_aux::Build()
{
    SetCaption("Miejsca realizacji");
    // Works like the plan query, with one half for the current version and one for the archive,
    // but narrowed to a single position and month. ORDER BY 1 sorts the combined result by
    // kod_nfz.
    Query(R"sql(
        SELECT kod_nfz, komorka_liczba FROM ps_plan_miejsca
         WHERE CAST(:akt1 AS integer) = 1 AND umowa_rok = :rok1 AND umowa_nr = :nr1 AND kod_pozycji = :poz1
           AND miesiac = :mies1
        UNION ALL
        SELECT m.kod_nfz, m.komorka_liczba FROM ps_plan_miejsca_arch m JOIN ps_umowy_arch u ON u.id_umowy = m.id_umowy
         WHERE CAST(:akt2 AS integer) <> 1 AND u.umowa_rok = :rok2 AND u.umowa_nr = :nr2 AND m.kod_pozycji = :poz2
           AND m.miesiac = :mies2 AND u.aneks_nr IS NOT DISTINCT FROM nullif(CAST(:aneks AS text), '')
         ORDER BY 1)sql")
        .Link("rok1", Key{0})
        .Link("rok2", Key{0})
        .Link("nr1", Key{1})
        .Link("nr2", Key{1})
        .Link("poz1", Key{2})
        .Link("poz2", Key{2})
        .Link("mies1", Key{3})
        .Link("mies2", Key{3})
        .Link("aneks", Key{4})
        .Link("akt1", Key{5})
        .Link("akt2", Key{5});
    // The order must match the Key numbers above and differs from that of the plan: position and
    // month are keys 2 and 3, which moves the annex to 4 and the flag to 5.
    FollowsSelection({"PLAN_UMOWY/umowa_rok", "PLAN_UMOWY/umowa_nr", "PLAN_UMOWY/kod_pozycji", "PLAN_UMOWY/miesiac",
                      "PLAN_UMOWY/aneks_nr", "PLAN_UMOWY/czyaktualna"});

    // The cells of the clinic that have the payer's code of the chosen row in the contract's year.
    Query(units_, R"sql(
        SELECT j.nazwa FROM jos j JOIN jos_kody_nfz k ON k.idk_jos = j.idk_jos
         WHERE k.kod_nfz = :kod_nfz AND k.rok = :rok
         GROUP BY j.nazwa, k.kod_nfz
         ORDER BY j.nazwa)sql")
        .Link("kod_nfz", "kod_nfz")
        .Link("rok", Key{0});

    // The left grid shows the places and the right one the cells behind the code of the current
    // place. Grouping in the units query lists a name once, even when several cells share it.
    SetContent(Row{
        Grid{{"kod_nfz", 14, "Centralny~kod komórki"}, GridColumn{"komorka_liczba", 10, "Liczba"}.Format("0.####")}
            .WhenEmpty("Brak miejsc realizacji."),
        Grid{{"nazwa", 40, "Nazwa"}}.Source(unitsSource_).WhenEmpty("Brak komórek o tym kodzie."),
    });
}
