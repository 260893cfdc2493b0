// The monthly primary-care reports to the payer: their register for a settlement year, a new report, and the
// counted lines of one report, which the user may correct or count again.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

namespace poz_reports_tag {
inline constexpr int kClose = 1;
} // namespace poz_reports_tag

/// Keys: 0 the settlement year, 1 the month to show first.
class TfDEKLSprawozdaniaPOZ : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Sprawozdania POZ " + GetKeyValue(0).AsString(); }
    bool IsActivityCallEnabled(int code) override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;

private:
    void Build() override;
    void Close();
    void Delete();
};

/// Key 0 is the settlement year; the extra values 0 to 3 the year, month, contract and kind proposed.
class TfDEKLNoweSprawozdaniePOZ : public TfABFDSetsDlg {
public:
    /// The kinds that a user creates; the attachments come with a "Z" report.
    static bool IsCreatableKind(const QString& kind);

private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;
    bool HalfYearOffered() const;
    bool ReportExists() const;
    void UpdateHalfYearOption();
    void Store();
};

/// Keys: 0 the report, 1 its kind, 2 its settlement year.
class TfSprawozdanieZalacznik45 : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return "Załącznik do sprawozdania POZ"; }
    bool IsActivityCallEnabled(int code) override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;

private:
    void Build() override;
    void Validate() override;
    void Correct() override;
    void Recount();
    QString Kind() const { return GetKeyValue(1).AsString(); }

    Detail positions_{"dsetPozycje"};
    /// The accept turns a closed or sent attachment back into an open one.
    bool reopened_ = false;
};
