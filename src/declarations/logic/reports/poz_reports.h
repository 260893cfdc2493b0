// The monthly primary-care reports: their counting period, the number of declared patients and the positions counted
// from the visits, and their closing.
#pragma once

#include <QDate>
#include <QString>

#include <map>

namespace TPF_Dekl_FunDod {

struct ReportPeriod {
    QDate start;
    QDate end; ///< exclusive
};

/// The month, or for diagnostic tests ("B") the half-year that holds it when asked or before 2011.
ReportPeriod GetReportPeriod(const QString& kind, int year, int month, bool halfYear);

void DeleteChildReports(int report);
/// The primary-care attachments of the contract's month, with their lines.
void DeletePeriodAttachments(const QString& contract, int year, int month);

/// The patients declared, for the kinds "4" and "B"; for the attachments the declarations that the payer's newest
/// bill lines of the month pay for.
int CountReportDeclarations(const QString& kind, int year, int month, QDate start, QDate end);
/// One line of the report.
QString CountReportPosition(const QString& kind, int report, const QString& code, const QString& counted, int version,
                            QDate start, QDate end);
/// Recounts the patients and every line of the report, in one pass over the visits of the period.
void FillReportPositions(const QString& kind, int report, int year, int month, bool halfYear);
/// After the user's confirmation; a main report ("Z") only once its attachments are closed. False when not closed.
bool CloseReport(const QString& kind, const QString& contract, int report, int year, int month);

} // namespace TPF_Dekl_FunDod
