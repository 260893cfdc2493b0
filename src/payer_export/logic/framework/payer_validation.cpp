/*
 * Turns the findings of the installed record validator into one text, collecting errors apart from
 * the rest so that they lead whatever order they came in. The date helpers work on calendar fields
 * and whole days.
 */
#include "payer_export/logic/framework/payer_validation.h"

namespace TRN_WalidOper {

QString Validate(const PayerValidationRecord& record)
{
    if (!Outside<PayerRecordValidator>::IsInstalled())
        return {};
    std::vector<PayerFinding> findings;
    try {
        findings = Outside<PayerRecordValidator>::Get().Validate(record);
    } catch (const Error& error) {
        return "Błąd walidacji: " + error.Message();
    }
    QString errors;
    QString others;
    for (const PayerFinding& finding : findings)
        (finding.isError ? errors : others) += finding.message + " (" + finding.code + ")\r\n";
    return errors + others;
}

qint32 DateTimeToUnix(const QDateTime& moment)
{
    return DayToUnix(moment.date());
}

qint32 DayToUnix(QDate day)
{
    return qint32(QDate(1970, 1, 1).daysTo(day) * 86400);
}

int MonthsBetween(QDate date, QDate earlier)
{
    // 2024-01-01 against 2023-12-31 gives 12 + 1 - 12 = 1: a single day apart, yet one month.
    return (date.year() - earlier.year()) * 12 + date.month() - earlier.month();
}

int YearsBetween(QDate date, QDate earlier)
{
    return date.year() - earlier.year();
}

} // namespace TRN_WalidOper
