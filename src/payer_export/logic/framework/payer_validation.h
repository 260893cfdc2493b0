// The services export asks the payer's record validator about each position it sends, and adds its findings to the
// position's errors. Without an installed validator nothing is judged and nothing is added.
#pragma once

#include "platform/devices/payer_record_validator.h"

#include <QDate>

namespace TRN_WalidOper {

/// One line a finding, "message (code)" and CR LF, the errors first; "Błąd walidacji: " and the library's message
/// when it could not judge the record.
QString Validate(const PayerValidationRecord& record);

/// Whole days since 1970-01-01 times 86400; the time of day is dropped.
qint32 DateTimeToUnix(const QDateTime& moment);
/// The same of the start of a day, without the local time of a QDateTime, which costs a look at the time zone.
qint32 DayToUnix(QDate day);
/// By the calendar: days are ignored.
int MonthsBetween(QDate date, QDate earlier);
int YearsBetween(QDate date, QDate earlier);

} // namespace TRN_WalidOper
