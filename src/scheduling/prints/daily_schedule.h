// "Harmonogram dzienny": a day's bookings with the free time between them, upright or across the page.
#pragma once

#include "forms/reports/report_base.h"
#include "scheduling/logic/schedule_scope.h"

#include <QDate>

struct DailyScheduleColumns {
    /// Without them the lines are numbered.
    bool hours = true;
    /// Across the page the end is printed whenever the hours are.
    bool endHour = true;
    /// With the contact.
    bool address = false;
    /// Upright only.
    bool notes = false;
    bool pesel = false;
    bool patientId = false;
    bool additionalId = false;
    /// Upright only.
    bool visitKind = false;
};

class TrTerm_RapRezerwacje_T102 : public TqrRapBase {
public:
    TrTerm_RapRezerwacje_T102(ScheduleScope scope, QDate day, DailyScheduleColumns columns);

private:
    void Build(report::Document& page) override;

    ScheduleScope scope_;
    QDate day_;
    DailyScheduleColumns columns_;
};

/// Across the page, with the PESEL as a bar code and room to write down what was done.
class TrTerm_RapRezerwacje_T102_2 : public TqrRapBase {
public:
    TrTerm_RapRezerwacje_T102_2(ScheduleScope scope, QDate day, DailyScheduleColumns columns);

private:
    void Build(report::Document& page) override;

    ScheduleScope scope_;
    QDate day_;
    DailyScheduleColumns columns_;
};
