// The monthly reports of the settlement year, where the report activities start, and below them the positions of
// the chosen report. Key 0 is the year.
#pragma once

#include "forms/base/browse_form.h"
#include "settlement/logic/reports/report_functions.h"

class TfROZLSprawozdania : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    QString GetSelectionTitle() override;
    /// DANE_PS_SPRAWOZDANIA of the current report, and FILTRY_PS_SPRAWOZDANIA of the filters.
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void qbldrMainApply() override;

private:
    /// The month that the list starts with.
    QString StartingMonth() const;
    void Rename();
};

class TfROZLSprawozdania_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Rozliczenia na sprawozdaniu"; }
    void ApplyParams(const TStructuredData& params) override;
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void qbldrMainApply() override;
    void datamgrMainOpenData() override;

private:
    TRozlRapFun report_;
    bool selected_ = false;
};

/// Asks for a new name of a report; nothing when cancelled.
std::optional<QString> AskReportName(const QString& current);
