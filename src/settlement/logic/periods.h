// Settlement periods and counts of days.
#pragma once

#include <QDate>
#include <QString>

class Dataset;

namespace TRNFun {

/// Of the period that holds `month`: "R" a year, "P" a half, "K" a quarter, "M" a month, or "3|5" those months.
/// 0 when there is no such period.
int GetPeriodFirstMonth(const QString& period, int month);
int GetPeriodLastMonth(const QString& period, int month);

/// Without a date, of this month.
QDate EndOfMonth(QDate date = {});

} // namespace TRNFun

namespace TPF_RozlNfz_FunDod {

/// Both days count; 0 when one is missing or they are in the wrong order.
int DaysInclusive(QDate from, QDate to);
/// Writes the days between two fields of the current record into a third, unless there are none.
void SetDayCountField(Dataset& dataset, const QString& fromField, const QString& toField, const QString& countField);

} // namespace TPF_RozlNfz_FunDod
