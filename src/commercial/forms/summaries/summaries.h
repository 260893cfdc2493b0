// The summaries of a period: the receipts issued, the paid services realised and the refunds paid, each with the
// sums of the whole selection, which the server works out.
#pragma once

#include "data/datasets/dataset_routines.h"
#include "forms/base/browse_form.h"

#include <map>

class PeriodSummary : public TfABFDSetsBrw {
public:
    /// What the footer shows under the column: its sum over the whole selection.
    QString SumText(const QString& column) const;

protected:
    /// The columns that the footer sums on the server, and those whose sum is the sum of the sums of others.
    void SumsOf(QStringList columns, std::map<QString, QStringList> totals = {});
    /// The current month, with the filter on.
    void StartWithThisMonth();

private:
    QStringList summed_;
    std::map<QString, QStringList> totals_;
    /// The sums of the selection as last opened: the footer waits for them when it is painted.
    mutable SumsAhead sums_;
};

class TfKomZestawienieParagonow : public PeriodSummary {
private:
    void Build() override;
};

class TfKomZestawienieSwiadczen : public PeriodSummary {
private:
    void Build() override;
};

class TfKomZestawienieZwrotow : public PeriodSummary {
private:
    void Build() override;
};
