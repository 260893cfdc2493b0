/*
 * Turns report values into text at construction, so a report handles strings alone: amounts take
 * the format ",0.00", while integers stay ungrouped, 12000 giving "12000".
 */
#include "platform/report/band.h"
#include "platform/values/format.h"

namespace report {

Value::Value(int number) : text(QString::number(number)) {}
Value::Value(qint64 number) : text(QString::number(number)) {}
Value::Value(const Decimal& amount) : text(FormatNumber(amount, ",0.00")) {}
Value::Value(QDate date) : text(FormatDate(date)) {}
Value::Value(QTime time) : text(FormatTime(time)) {}
Value::Value(const QDateTime& moment) : text(FormatDateTime(moment)) {}
Value::Value(const Variant& value) : text(value.AsString()) {}

} // namespace report
