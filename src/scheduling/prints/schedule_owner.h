// How a printed schedule names its owner: the staff member or, when none is given, the place.
#pragma once

#include "scheduling/logic/schedule_scope.h"

struct ScheduleOwner {
    explicit ScheduleOwner(const ScheduleScope& scope);

    QString code;
    QString label;
    /// A person's schedule tells the place of each row, and a place's the person.
    QString counterpartTitle;
    QString counterpartField;

    /// "code - name"
    QString Text() const;
};

QString CellNameOf(const ScheduleScope& scope);
