/*
 * Reads values from the selection that the starting form left in the activity's input, and raises
 * the caller's message when a required one is missing.
 */
#include "core/activities/running_activity.h"

#include "core/activities/activity_data.h"
#include "platform/values/error.h"

Variant TBryRunningActivity::Selected(const QString& path) const
{
    return input.ValueAt(QString(kSourceSelection) + '/' + path);
}

Variant TBryRunningActivity::Required(const QString& path, const QString& message) const
{
    Variant value = Selected(path);
    if (!value.HasValue())
        throw Error(message);
    return value;
}
