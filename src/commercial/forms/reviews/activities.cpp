/*
 * Describes the reviews of commercial visits, liabilities, contracts and private services: who may
 * open each, what it opens and which calls it offers. Most captions are fixed here, but those of
 * the bills depend on a setting, so two small steps add them to the running activity when it
 * opens. They stand before the window in the opening steps, so that the calls are already there
 * when it is made.
 */
#include "commercial/forms/reviews/activities.h"

#include "commercial/forms/reviews/commercial_visits.h"
#include "commercial/forms/reviews/liabilities.h"
#include "commercial/forms/reviews/realisation.h"
#include "core/activities/callable.h"
#include "data/settings/shared_settings.h"

namespace {

/// An invoice where the installation issues those; the setting is read when the review opens.
void OfferTheBill(TBryRunningActivity& activity)
{
    // Put at the front, so the liabilities offer the bill first and the confirmation of payment
    // after it.
    activity.callables.insert(activity.callables.begin(),
                              {.code = call::Tagged(liabilities_tag::kBill),
                               .caption = TPF_SysAdmin_FunDod::IsSettlementInvoice() ? "Faktura" : "Rachunek",
                               .icon = "document-new"});
}

/// A new bill of the contract's services, named as the installation issues them.
void OfferANewBill(TBryRunningActivity& activity)
{
    // Put at the end, so the contract's services offer "Drukuj" first and the new bill after it.
    activity.callables.push_back(
        {.code = 4106, .caption = TPF_SysAdmin_FunDod::IsSettlementInvoice() ? "Nowa faktura" : "Nowy rachunek"});
}

} // namespace

// Activity 4105 has no start entry: it is reached from the review of contracts, 4180, which lists
// its code among its calls. It needs id_umowy and nr_umowy from the caller's selection, and each
// has its own message for when it is missing.
Activities ReviewActivities()
{
    // The codes 1203 and 4018 of the first review are repeated as constants in TfKomPrzegladWizyt,
    // which enables them by the current row; a code changed here must be changed there too. Its
    // delete call goes with Op::Delete, which the other reviews do not have.
    return {
        {.id = 4170,
         .rights = {Right::ViewCommercialVisits},
         .start = StartEntry{Section::Commercial, "Przegląd wizyt komercyjnych", "Wizyty płatne z ich usługami"},
         .opens = {Main<TfKomPrzegladWizyt>({}, Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{.code = 1203, .caption = "Dane pacjenta"},
                       {.code = 4018, .caption = "Stomatologia"},
                       {.code = call::kDelete, .caption = "Usuń wizytę"}}},
        {.id = 4200,
         .rights = {Right::ViewLiabilities},
         .start = StartEntry{Section::Commercial, "Zobowiązania", "Wizyty z nieopłaconymi usługami"},
         .opens = {OfferTheBill, Main<TfKomPrzegladZobowiazan>({}, Op::Refresh, Op::Refresh)},
         .callables = {{.code = call::Tagged(liabilities_tag::kPayment),
                        .caption = "Potwierdzenie zapłaty",
                        .icon = "wallet-open"}}},
        {.id = 4180,
         .rights = {Right::ViewContractRealisation},
         .start = StartEntry{Section::Commercial, "Przegląd realizacji umów komercyjnych",
                             "Umowy obowiązujące w okresie z usługami ich beneficjentów"},
         .opens = {Main<TfKomPrzegladRealizacjiUmow>({}, Op::Refresh, Op::Refresh),
                   Lower<TfKomPrzegladRealizacjiUmow_aux>({}, Op::Refresh, Op::Refresh)},
         .callables = {{.code = 4105, .caption = "Usługi zrealizowane"}}},
        {.id = 4105,
         .rights = {Right::ViewContractRealisation},
         .opens = {OfferANewBill,
                   Main<TfKomPrzegladRealizacjiUslugUmowy>(
                       {Sel{"id_umowy", "Brak identyfikatora umowy."}, Sel{"nr_umowy", "Brak numeru umowy."}},
                       Op::Refresh, Op::Refresh)},
         .callables = {{.code = call::Tagged(1), .caption = "Drukuj", .icon = "document-print"}}},
        {.id = 4190,
         .rights = {Right::ViewPrivateServices},
         .start = StartEntry{Section::Commercial, "Przegląd realizacji usług prywatnych",
                             "Wizyty komercyjne z usługami prywatnymi"},
         .opens = {Main<TfKomPrzegladRealizacjiUslugPrywatnych>({}, Op::Refresh, Op::Refresh),
                   Lower<TfKomPrzegladRealizacjiUslugPrywatnych_aux>({}, Op::Refresh, Op::Refresh)},
         .callables = {{.code = 2447, .caption = "Usługi"}, {.code = 1203, .caption = "Dane pacjenta"}}},
    };
}
