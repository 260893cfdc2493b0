// The statistics of one queue for one month. Keys: the row, the queue.
#pragma once

#include "forms/base/dialog_form.h"
#include "forms/controls/list_item.h"

// Declares the dialog for one monthly statistic, which adds a row when the row key is empty.
class TtvComboBox;

class TfKol_DaneStatystyki : public TfABFDSetsDlg {
private:
    // Follows the order in which callers pass the keys.
    enum KeyIndex { kRowKey, kQueueKey };

    void Build() override;
    ui::Element Layout();
    QString GetFormCaption() override;
    void InitNewRecord() override;
    void AfterStart() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override { Close(ModalResult::Ok); }
    void ActDeleteExecute() override;

    ListItems OfferedMonths() const;
    bool HasStatisticFor(QDate reportingDate) const;
    void ProposeValues();
    QString StatusText() const;
    QString PayerRemark() const;

    // Set while Layout builds the month choice, so it is null before Build.
    TtvComboBox* cmbMiesiac_ = nullptr;
};
