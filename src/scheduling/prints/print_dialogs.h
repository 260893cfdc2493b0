// What to print of a schedule, and of the planned visits of a day or a week.
#pragma once

#include "forms/base/dialog_form.h"

class MonthCalendar;

/// Parameter 0 prints the schedule, 1 the plan of visits. Keys: the first day, the last day, the staff, the visit type.
class TfTerm_RapHarmonogram : public TfABFDSetsDlg {
public:
    enum { kSchedule, kVisitPlan };

private:
    void Build() override;
    void ValidateInput();
    void Print();
};

/// "Raport zaplanowanych wizyt". Keys: the staff, the visit type, the place and the day.
class TfTerm_ParGrafik : public TfABFDSetsDlg {
private:
    void Build() override;
    void ValidateInput();
    void Print();

    MonthCalendar* calendar_ = nullptr;
};
