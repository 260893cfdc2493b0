// The lines of a daily schedule: the bookings, and between them what is left free of the working windows.
#pragma once

#include "scheduling/logic/schedule_scope.h"

#include <QDateTime>

#include <vector>

/// A free line has only its times and its counterpart.
struct DayLine {
    QDateTime start;
    QDateTime end;
    /// The place in a person's schedule, the person in that of a place.
    QString counterpart;
    QString visitKind = {};
    QString name = {};
    QString pesel = {};
    QString address = {};
    QString contact = {};
    QString patientId = {};
    QString additionalId = {};
    QString notes = {};
};

std::vector<DayLine> LoadDayLines(const ScheduleScope& scope, QDate day);
