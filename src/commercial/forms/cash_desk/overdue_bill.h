// The bill of a visit's overdue payments: the unpaid services that no bill lists yet, and duplicates of the earlier
// bills that still list unpaid ones. Keys: none, the visit, its patient.
#pragma once

#include "commercial/forms/cash_desk/patient_bill.h"

class TtvDateTimePicker;

class TfKomRachunekZaleglyPac : public TfKomRachunekPac {
public:
    TfKomRachunekZaleglyPac();

private:
    ui::Element EarlierBills() override;
    void AfterStart() override;
    /// Only "Drukuj" saves the bill; leaving drops it without a question.
    bool HoldsChanges() override { return false; }
    void PrintDuplicate();

    Dataset bills_;
    Dataset billServices_;
    TtvDateTimePicker* duplicateDate_ = nullptr;
};
