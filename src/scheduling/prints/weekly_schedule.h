// The working windows of a week, Monday to Saturday, as a grid.
#pragma once

#include "forms/reports/report_base.h"
#include "scheduling/logic/schedule_scope.h"

#include <QDate>

class TrTerm_RapRezerwacje_T103 : public TqrRapBase {
public:
    /// `day` is any day of the week.
    TrTerm_RapRezerwacje_T103(ScheduleScope scope, QDate day);

private:
    void Build(report::Document& page) override;

    ScheduleScope scope_;
    QDate monday_;
};
