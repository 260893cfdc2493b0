// Whose time is meant: a member of the staff, a visit type and a place.
#pragma once

#include <QString>

/// The staff resource that stands for an office rather than a person.
inline const QString kOfficeResource = "GABINET";
/// Places that any number of people can work in at once.
inline const QString kClinicPlace = "PRZYCH";
inline const QString kHomePlace = "WDOMU";

inline bool IsSharedPlace(const QString& place)
{
    return place == kClinicPlace || place == kHomePlace;
}

/// Where a routine says so, an empty part means "any".
struct ScheduleScope {
    QString resource = {};
    QString visitType = {};
    QString place = {};

    bool operator==(const ScheduleScope&) const = default;
};
