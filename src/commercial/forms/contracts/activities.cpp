#include "commercial/forms/contracts/activities.h"

#include "commercial/forms/contracts/contract_catalogue.h"

Activities CommercialContractActivities()
{
    return {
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
