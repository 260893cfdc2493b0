// Closing one monthly report or correction: what its month holds in each confirmation status, the question, and the
// log of the closing.
#pragma once

#include "platform/ui/window.h"
#include "platform/values/decimal.h"
#include "settlement/logic/reports/monthly_report.h"

#include <QHash>

class ReportPane;

class TfROZLZamykanieSprawozdania : public Window {
public:
    TfROZLZamykanieSprawozdania(int year, int month, QString contract, int correction);

    /// The settlement units of the report month's positions in each confirmation status.
    static QHash<QString, Decimal> UnitsByStatus(int year, int month, const QString& contract);

private:
    void Build() override;
    void CloseReport();
    void OnClosingProgress(const TRNSprawozdanie::ClosingEvent& event);
    void LogLine(const QString& text);
    QString Units(const QString& status) const;

    int year_;
    int month_;
    QString contract_;
    int correction_;
    bool started_ = false;
    QHash<QString, Decimal> units_;
    QString status_;
    int position_ = 0;
    int maximum_ = 0;
    ReportPane* log_ = nullptr;
};
