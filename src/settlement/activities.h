// The settlement module's activities, topic by topic. Each list stands in an activities.cpp beside its screens.
#pragma once

#include "core/app_context.h"
#include "shell/activity.h"

Activities ContractActivities();
Activities ReportActivities();
Activities SettlementYearActivities();
Activities PositionDialogActivities();
Activities VisitFormActivities();
Activities VisitPageActivities();
Activities PayerMessageActivities();
Activities PatientListActivities();
Activities SettlementBrowseActivities();
Activities PayerBillActivities();
Activities SettlementToolActivities();
Activities StayFormActivities();

/// Opens the form with the settlement year, as it is when the activity runs, for key 0.
template <class Role>
Step WithWorkYear(Op start = Op::Refresh, Operations allow = Op::Refresh)
{
    return [=](TBryRunningActivity& activity) {
        Role({}, start, allow).With({.keys = {AppCtxGeneral().GetWorkYear()}, .start = start, .allow = allow})(activity);
    };
}
