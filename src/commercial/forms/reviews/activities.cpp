#include "commercial/forms/reviews/activities.h"

#include "commercial/forms/reviews/commercial_visits.h"
#include "commercial/forms/reviews/liabilities.h"
#include "data/settings/shared_settings.h"

namespace {

/// An invoice where the installation issues those; the setting is read when the review opens.
void OfferTheBill(TBryRunningActivity& activity)
{
    activity.callables.insert(activity.callables.begin(),
                              {.code = call::Tagged(liabilities_tag::kBill),
                               .caption = TPF_SysAdmin_FunDod::IsSettlementInvoice() ? "Faktura" : "Rachunek",
                               .icon = "document-new"});
}

} // namespace

Activities ReviewActivities()
{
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
    };
}
