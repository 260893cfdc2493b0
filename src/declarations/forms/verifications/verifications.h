// The payer's verifications of the declarations of the settlement year (key 0; key 1 the month to start with), and
// below them the results of the chosen one, or of all verifications of a month and contract.
#pragma once

#include "forms/base/browse_form.h"

class DataGrid;

class TfDEKLWeryfikacjePOZ : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    TStructuredData GetSelectionData() override;

protected:
    void Build() override;
};

/// Keys: the verification, 1 to group, the year, the month and the contract; an empty one matches any.
class TfDEKLWeryfikacjeWyniki : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Wyniki weryfikacji deklaracji POZ"; }
    bool IsActivityCallEnabled(int code) override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    void CloseData() override;

protected:
    void Build() override;

private:
    /// The declaration ids and installations of every result that the list shows, as a statement.
    QString FilterStatement();

    DataGrid* grid_ = nullptr;
};
