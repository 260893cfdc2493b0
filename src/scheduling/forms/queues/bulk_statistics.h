// One month's statistics of all queues in a grid, computed or typed, and saved together.
#pragma once

#include "forms/base/data_form.h"

class TtvComboBox;

class TfKol_UzupelnijStatystykiZbiorczo : public TfBFDSets {
public:
    HeaderScheme GetHeaderScheme() const override { return HeaderScheme::Bulk; }

private:
    void Build() override;
    ui::Element MonthLine();
    ui::Element FilterLine();
    void Validate() override;
    void ActRefreshExecute() override;
    /// Changed rows wait for the accept: leaving one asks nothing.
    void dsMainStateChange() override {}

    void OpenMonth();
    void MonthChosen();
    void Compute();

    QDate reportingDate_;
    TtvComboBox* months_ = nullptr;
};
