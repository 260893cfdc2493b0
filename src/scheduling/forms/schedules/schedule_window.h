// "Harmonogram": the schedule of one member of the staff, week by week, as items of a week planner whose times,
// average visit, limit and payer can be changed. Key 0 is the staff code, key 1 a day of the week to show.
#pragma once

#include "forms/base/dialog_form.h"

class MonthCalendar;
class TtvDateTimePicker;
class TtvSluEdit;
class TtvComboBox;
class TtvCheckBox;
class WeekPlanner;

class TfTerm_Harmonogram : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return "Harmonogram"; }
    bool IsActivityCallEnabled(int code) override;
    TStructuredData GetSelectionData() override;

    /// The limit that the length of the window and the average visit give.
    static int ComputeLimit(const QDateTime& start, const QDateTime& stop, int average);

private:
    void Build() override;
    ui::Element Header();
    ui::Element Details();
    void IntActInitiateExecute() override;
    void Validate() override;
    void ActDeleteExecute() override;
    void ActCancelExecute() override;

    void DateChanged();
    void StaffChanged();
    void ShowWeek(QDate day);
    void LoadPlannerItems();
    QString ItemCaption() const;
    QStringList ItemLines() const;
    void StoreItemTimes(int id, int day, int start, int end);
    void NormaliseEnd();
    void RecomputeLimit();
    void CheckEntry();
    void ConfirmBookingsLeftOutside();
    bool Browsing() const;

    QDate weekStart_;
    QString period_;
    bool storing_ = false;
    WeekPlanner* planner_ = nullptr;
    TtvSluEdit* staff_ = nullptr;
    TtvDateTimePicker* date_ = nullptr;
    TtvComboBox* unit_ = nullptr;
    TtvCheckBox* showBookings_ = nullptr;
};
