#include "settlement/forms/contracts/contract_catalogue.h"

#include "core/activities/flow.h"
#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

constexpr int kPlan = 1502;

/// The plan of a contract version: the current one from the plan, one replaced by an annex from the archive. Keys:
/// year, number, annex, 1 for the current version. An empty annex number matches only a contract without one.
constexpr auto kPlanOfVersion = R"sql(
    SELECT * FROM (
        SELECT pu.umowa_rok, pu.id_pakietu, pu.umowa_nr, pu.miesiac, pu.kod_prod, pu.wyroznik, pu.umowa_liczba,
               pu.umowa_cena, k.nazwa AS ps_sl_prod_kontr_nazwa, p.nazwa AS ps_pakiety_nazwa, pu.status_akt,
               pu.kod_pozycji, u.aneks_nr
          FROM ps_plan_umow pu
          JOIN ps_umowy u ON u.umowa_rok = pu.umowa_rok AND u.umowa_nr = pu.umowa_nr
          LEFT JOIN ps_pakiety p ON p.id_pakietu = pu.id_pakietu AND p.rok = pu.umowa_rok
          LEFT JOIN ps_sl_prod_kontr k ON k.kod_prod = pu.kod_prod AND k.rok = pu.umowa_rok
         WHERE CAST(:akt1 AS integer) = 1 AND u.umowa_rok = :rok1 AND u.umowa_nr = :nr1
           AND u.aneks_nr IS NOT DISTINCT FROM nullif(CAST(:aneks1 AS text), '')
        UNION ALL
        SELECT u.umowa_rok, pu.id_pakietu, u.umowa_nr, pu.miesiac, pu.kod_prod, pu.wyroznik, pu.umowa_liczba,
               pu.umowa_cena, k.nazwa, p.nazwa, pu.status_akt, pu.kod_pozycji, u.aneks_nr
          FROM ps_umowy_arch u
          JOIN ps_plan_umow_arch pu ON pu.id_umowy = u.id_umowy
          LEFT JOIN ps_pakiety_arch p ON p.id_umowy = u.id_umowy AND p.id_pakietu = pu.id_pakietu
          LEFT JOIN ps_sl_prod_kontr k ON k.kod_prod = pu.kod_prod AND k.rok = u.umowa_rok
         WHERE CAST(:akt2 AS integer) <> 1 AND u.umowa_rok = :rok2 AND u.umowa_nr = :nr2
           AND u.aneks_nr IS NOT DISTINCT FROM nullif(CAST(:aneks2 AS text), '')) plan
    --WHERE_PHRASE
     ORDER BY miesiac, kod_prod, wyroznik)sql";

} // namespace

void TfROZLKatalogUmow::Build()
{
    SetCaption("Katalog umów");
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
    Selects({"KATALOG_UMOW/umowa_rok", "KATALOG_UMOW/umowa_nr", "KATALOG_UMOW/aneks_nr", "KATALOG_UMOW/czyaktualna"});

    const QString year = GetKeyValue(0).AsString();
    SetFilter(Fields{
        {"Nr umowy:", Combo{"umowa_nr__EQ", "QOLT&PS_UMOWY"}.AllowEmpty().Params(year)},
        {"Rodzaj świadczeń:", Combo{"rodzaj_swiadcz__EQ", "QOLT&PS_RODZAJ_SWIADCZ"}.AllowEmpty().Shows(fsKodNazwa).Params(year)},
        Check{"aneksy", "Pokaż aneksy"},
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
    TfABFDSetsBrw::qbldrMainApply();
}

QString TfROZLKatalogUmow::GetFormTitle()
{
    const QString year = GetKeyValue(0).AsString();
    return year.isEmpty() ? QString("Katalog umów") : Format("Katalog umów %s", year);
}

bool TfROZLKatalogUmow::IsActivityCallEnabled(int code)
{
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && (code != kPlan || HasRow());
}

void TfROZLKatalogUmow_aux::Build()
{
    SetCaption("Przegląd planu umowy");
    Query(kPlanOfVersion)
        .Link("rok1", Key{0})
        .Link("rok2", Key{0})
        .Link("nr1", Key{1})
        .Link("nr2", Key{1})
        .Link("aneks1", Key{2})
        .Link("aneks2", Key{2})
        .Link("akt1", Key{3})
        .Link("akt2", Key{3});
    FollowsSelection({"KATALOG_UMOW/umowa_rok", "KATALOG_UMOW/umowa_nr", "KATALOG_UMOW/aneks_nr",
                      "KATALOG_UMOW/czyaktualna"});
    Selects({"KATALOG_UMOW/umowa_rok", "KATALOG_UMOW/umowa_nr", "KATALOG_UMOW/aneks_nr"});

    const bool prices = Rights().HasRight(Right::ViewContractAmounts);
    dsetMain.AddCalculated("wartosc", FieldType::Decimal, [](const DataRow& row) -> Variant {
        return row["umowa_liczba"].AsDecimal() * row["umowa_cena"].AsDecimal();
    });
    SetContent(Grid{
        {"miesiac", 7, "Miesiąc"},
        {"kod_prod", 16, "Zakres~świadczeń"},
        {"wyroznik", 8, "Wyróżnik"},
        GridColumn{"umowa_liczba", 10, "Liczba"}.Format("0.####"),
        GridColumn{"umowa_cena", 10, "Cena"}.Money().Hidden(!prices),
        GridColumn{"wartosc", 12, "Wartość"}.Money().Hidden(!prices),
        {"ps_sl_prod_kontr_nazwa", 30, "Nazwa~zakresu świadczeń"},
        {"ps_pakiety_nazwa", 24, "Nazwa~pakietu"},
        {"status_akt", 10, "Status", "QOLT&ST_AKTUAL"},
        {"kod_pozycji", 10, "Kod~pozycji"},
    }
                   .WhenEmpty("Brak planu umowy.")
                   .OnActivate([this] {
                       if (HasRow())
                           Flow().RunCallable(kPlan);
                   }));
    ApplyFilter();
}

QString TfROZLKatalogUmow_aux::GetFormTitle()
{
    if (GetKeyValue(0).IsBlank() || GetKeyValue(1).IsBlank())
        return "Plan umowy";
    return Format("Plan umowy nr %s, z roku %s, aneks nr %s", GetKeyValue(1), GetKeyValue(0), GetKeyValue(2));
}
