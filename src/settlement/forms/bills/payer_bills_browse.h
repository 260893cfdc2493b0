// The bills to the payer of the settlement year, where they are approved, withdrawn and deleted, and from which the
// bill dialog opens. Key 0 is the year; keys 1 to 3 a contract, a month and a status to start with.
#pragma once

#include "forms/base/browse_form.h"

class TfROZLRachunki : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    /// PARAMS of the current bill, for the bill dialog.
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void ActNewExecute() override;
    void ActEditExecute() override;
    void ActDeleteExecute() override;

private:
    enum class Opening { New, Edit, Show, Correct };

    bool HasStatus(const char* status);
    /// Approved, with no correction that counts, and not made from a template.
    bool MayBeCorrected();
    void OpenBill(Opening opening);
    void Approve();
    void Withdraw();
    void ReturnToEntry();
    /// Runs a change of the bill's status and comes back to the bill, also after a failure.
    void ChangeBill(const std::function<void(int)>& change);

    Opening opening_ = Opening::Show;
};
