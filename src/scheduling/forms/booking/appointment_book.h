// The registration desk's view of one day: every booking of the day, a month calendar of free and full days and a
// clock, filtered by staff, visit type, place, patient and PESEL.
#pragma once

#include "forms/base/browse_form.h"
#include "scheduling/logic/schedule_scope.h"

class MonthCalendar;
class TtvSluEdit;

class TfTerm_Terminarz : public TfABFDSetsBrw {
public:
    TfTerm_Terminarz();

    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

    /// After the free-slot finder: its chosen day and scope.
    void ApplyChosenTerm(const TStructuredData& term);
    /// After any other child: refreshes, standing on the booking that it gives.
    void BookingChanged(const TStructuredData& output);

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void datamgrMainOpenData() override;
    QString DayConditions();
    QString SearchConditions();
    void DayChanged();
    void ResourceChanged();
    void ColourCalendar();
    ScheduleScope Scope();
    QDate Day();

    MonthCalendar* calendar_ = nullptr;
    TtvSluEdit* edPersonel_ = nullptr;
    TtvSluEdit* edKomorka_ = nullptr;
    TtvSluEdit* edMiejsce_ = nullptr;
    ScheduleScope colouredScope_;
    QDate colouredMonth_;
    Timer clock_;
};
