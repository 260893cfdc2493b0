/*
 * Declares the activities for commercial contracts: three that open the contract window and one
 * that opens the catalogue. The catalogue calls the other three from its bar, and when one of them
 * returns it refreshes its main list by the id_umowy that the window gives. All of them demand the
 * same right.
 */
#include "commercial/forms/contracts/activities.h"

#include "commercial/forms/contracts/contract_catalogue.h"
#include "commercial/forms/contracts/contract_window.h"

Activities CommercialContractActivities()
{
    using namespace contract_window_tag;
    // The three window activities share these calls. The unqualified kDelete here is the window's
    // own tag; the catalogue's "Usuń" uses call::kDelete instead.
    const std::vector<TBryCallableActivity> windowCalls{{call::Tagged(kSign), "Podpisz"},
                                                        {call::Tagged(kTerminate), "Rozwiąż"},
                                                        {call::Tagged(kAddAnnex), "Dodaj aneks"},
                                                        {call::Tagged(kDelete), "Usuń"}};
    // Even a new contract opens with Refresh and without New, so the three differ only in their
    // keys. For contract 15 with base 12, "Dane" passes 12 and 15, "Kopiuj" an empty key and 15,
    // and "Nowa" none.
    const Operations allow = Op::Refresh | Op::Edit;
    return {
        {.id = activity::kNewContract,
         .rights = {Right::KeepCommercialContracts},
         .opens = {Main<TfKomUmowaZbiorcza>({}, Op::Refresh, allow)},
         .gives = "id_umowy",
         .callables = windowCalls},
        {.id = activity::kContract,
         .rights = {Right::KeepCommercialContracts},
         .opens = {Main<TfKomUmowaZbiorcza>(
             {Sel{"id_umowy_podst", "Brak identyfikatora umowy."}, Sel{"id_umowy"}}, Op::Refresh, allow)},
         .gives = "id_umowy",
         .callables = windowCalls},
        {.id = activity::kContractCopy,
         .rights = {Right::KeepCommercialContracts},
         .opens = {Main<TfKomUmowaZbiorcza>({Sel{}, Sel{"id_umowy", "Brak identyfikatora umowy."}}, Op::Refresh,
                                            allow)},
         .gives = "id_umowy",
         .callables = windowCalls},
        {.id = activity::kContracts,
         .rights = {Right::KeepCommercialContracts},
         .start = StartEntry{Section::CommercialCatalogues, "Katalog umów"},
         .opens = {Main<TfKomKatalogUmow>({}, Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{activity::kNewContract, "Nowa", Place::Bar, "F7"},
                       {activity::kContract, "Dane", Place::Bar, "F6"},
                       {activity::kContractCopy, "Kopiuj", Place::Bar, "Ctrl+F6"},
                       {call::kDelete, "Usuń", Place::Bar, "F8"}},
         .returns = {{{activity::kNewContract, activity::kContract, activity::kContractCopy},
                      RefreshMain("id_umowy")}}},
    };
}
