#include "commercial/forms/bills/activities.h"

#include "commercial/forms/bills/patient_bills.h"

Activities BillActivities()
{
    return {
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
