/*
 * Declares the activities for bills: the contractors' list, a new and an existing contractor's
 * bill, and the patients' list. The contractors' list starts the two bill activities by their
 * codes and refreshes itself with the identifier they give back. The patients' list stands alone
 * here and only reads.
 */
#include "commercial/forms/bills/activities.h"

#include "commercial/forms/bills/contractor_bill.h"
#include "commercial/forms/bills/contractor_bills.h"
#include "commercial/forms/bills/patient_bills.h"

// The codes in the callables must match those that the forms handle, and an activity's identifier
// doubles as the code by which the list calls it.
Activities BillActivities()
{
    using namespace contractor_bills;
    // The bill's own "Zatwierdź" approves it, so saving goes by another name.
    const std::vector<TBryCallableActivity> billCalls{{call::kAccept, "Zapisz"},
                                                      {call::kCancel, "Anuluj"},
                                                      {call::kDelete, "Usuń", Place::Bar, "F8"},
                                                      {call::Tagged(1), "Zatwierdź"},
                                                      {call::Tagged(2), "Drukuj", Place::Bar, "Ctrl+P"}};
    // Both bill activities open the same form. A new bill starts in Op::New and may be given
    // id_umowy_podst, while an existing one starts in Op::Refresh and has a message for a missing
    // id_rachunku. Both must give "id_rachunku", the name that RefreshMain uses in the list.
    return {
        {.id = 4210,
         .rights = {Right::KeepContractorBills},
         .start = StartEntry{Section::Commercial, "Rachunki kontrahentów", "Rachunki miesięczne według umów"},
         .opens = {Main<TfKomPrzegladRachunkowKontr>({}, Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{kNewBill, "Nowy rachunek", Place::Bar, "F7"},
                       {kBill, "Dane", Place::Bar, "F6"},
                       {call::kDelete, "Usuń", Place::Bar, "F8"}},
         .returns = {{{kNewBill, kBill}, RefreshMain("id_rachunku")}}},
        {.id = kNewBill,
         .rights = {Right::KeepContractorBills},
         .opens = {Main<TfKomRachunekKontr>({Sel{}, Sel{"id_umowy_podst"}}, Op::New, Op::Refresh | Op::Edit)},
         .gives = "id_rachunku",
         .callables = billCalls},
        {.id = kBill,
         .rights = {Right::KeepContractorBills},
         .opens = {Main<TfKomRachunekKontr>({Sel{"id_rachunku", "Brak identyfikatora rachunku."}}, Op::Refresh,
                                            Op::Refresh | Op::Edit)},
         .gives = "id_rachunku",
         .callables = billCalls},
        {.id = 4220,
         .rights = {Right::KeepPatientBills},
         .start = StartEntry{Section::Commercial, "Rachunki pacjentów", "Rachunki, faktury i korekty pacjentów"},
         .opens = {Main<TfKomPrzegladRachunkowPac>({}, Op::Refresh, Op::Refresh)},
         .callables = {{.code = call::Tagged(patient_bills_tag::kData), .caption = "Dane", .icon = "document-open"},
                       {.code = call::Tagged(patient_bills_tag::kCorrection),
                        .caption = "Korekta",
                        .icon = "document-edit"}}},
    };
}
