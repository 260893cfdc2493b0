// A stored primary-care report in the payer's layouts: attachment no. 4, the numbered attachments and the report of
// diagnostic tests.
#pragma once

#include "forms/reports/report_base.h"
#include "platform/postgres/result.h"

class TrSprawozdanieZalacznikNr4 : public TqrRapBaseClear {
public:
    explicit TrSprawozdanieZalacznikNr4(int report);

private:
    void Build(report::Document& page) override;
    db::Row head_;
    /// Of the lines 1 to 21; "-" for a line that the report lacks.
    QStringList values_;
};

class TrSprawozdanieZalacznikNr56 : public TqrRapBaseClear {
public:
    TrSprawozdanieZalacznikNr56(const QString& kind, int report);
    QString GetReportTitle() const override;

private:
    void Build(report::Document& page) override;
    QString kind_;
    int report_;
    db::Row head_;
};

class TrSprawozdanieBadDiagno : public TqrRapBaseClear {
public:
    explicit TrSprawozdanieBadDiagno(int report);

private:
    void Build(report::Document& page) override;
    int report_;
    db::Row head_;
};

/// The title of a numbered attachment of that year; empty where the payer's form has none.
QString AttachmentTitle(int year, const QString& kind);
/// The name of a group of lines of a numbered attachment ("2a" or the first character of the code).
QString AttachmentGroupName(const QString& kind, int year, const QString& group);

/// By the report's kind; nothing for a kind that has no printout.
void PrintPozReport(int report, const QString& kind);
