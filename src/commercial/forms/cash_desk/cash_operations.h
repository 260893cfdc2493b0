// The cash desk of a workstation with a fiscal printer: what the printer has printed, money paid into the desk or
// taken out of it (each printed before it is saved), the balance of the day and the daily fiscal report.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

struct CashFlowKind;

/// The cash desk's own actions, which its activity offers.
namespace cash_desk_tag {
inline constexpr int kCashIn = 1;
inline constexpr int kCashOut = 2;
inline constexpr int kBalance = 3;
inline constexpr int kDailyReport = 4;
} // namespace cash_desk_tag

class TfKomOperacjeKasy : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

private:
    void Build() override;
    void ActEditExecute() override;
    void NewDocument(int kind);
    void DailyReport();
};

/// A cash-in or cash-out document; key 0 is the document.
class CashFlowDialog : public TfABFDSetsDlg {
protected:
    explicit CashFlowDialog(const CashFlowKind& kind) : kind_(kind) {}

private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override { Close(ModalResult::Ok); }
    void Save();

    const CashFlowKind& kind_;
};

class TfKomWplata : public CashFlowDialog {
public:
    TfKomWplata();
};

class TfKomWyplata : public CashFlowDialog {
public:
    TfKomWyplata();
};

/// The day's sums of this desk's printer, computed by the server.
class TfKomStanKasy : public TfABFDSetsDlg {
private:
    void Build() override;
    ui::Element StandardButtons() override;
};
