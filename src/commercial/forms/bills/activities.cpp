#include "commercial/forms/bills/activities.h"

#include "commercial/forms/bills/contractor_bills.h"
#include "commercial/forms/bills/patient_bills.h"

Activities BillActivities()
{
    using namespace contractor_bills;
    return {
        // A contractor's bill itself is kept by the activities of the contracts' settlement.
        {.id = 4210,
         .rights = {Right::KeepContractorBills},
         .start = StartEntry{Section::Commercial, "Rachunki kontrahentów", "Rachunki miesięczne według umów"},
         .opens = {Main<TfKomPrzegladRachunkowKontr>({}, Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{kNewBill, "Nowy rachunek", Place::Bar, "F7"},
                       {kBill, "Dane", Place::Bar, "F6"},
                       {call::kDelete, "Usuń", Place::Bar, "F8"}},
         .returns = {{{kNewBill, kBill}, RefreshMain("id_rachunku")}}},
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
