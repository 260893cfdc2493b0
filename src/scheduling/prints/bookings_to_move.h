// "Rezerwacje do przeniesienia": the planned bookings that fall in a block or outside the working schedule.
#pragma once

#include "forms/base/dialog_form.h"
#include "forms/reports/report_base.h"

class TfTerm_RapRezerwacjeDoPrzen : public TqrRapBase {
public:
    struct Choice {
        /// Empty for everybody.
        QString staff;
        QDate from;
        QDate to;
        bool blocked = true;
        bool outsideSchedule = false;
    };

    explicit TfTerm_RapRezerwacjeDoPrzen(Choice choice);

private:
    void Build(report::Document& page) override;

    Choice choice_;
};

/// Asks what to print. Keys: the staff code, the first day, the last day.
class TfTerm_RapRezerwacje : public TfABFDSetsDlg {
private:
    void Build() override;
    void Print();
};
