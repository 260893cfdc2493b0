// The opening balance of a contract's realisation: for each position of the plan and month, the services realised
// before the clinic settled them in this system. The realisation reports add them to the system's own positions.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class DataGrid;
class TtvComboBox;
class TtvSluComboBox;
class TtvSluEdit;

/// The balance of a year. Key 0: the year.
class TfROZLPrzegladBilansuOtwarcia : public TfABFDSetsBrw {
public:
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void ActDeleteExecute() override;

private:
    DataGrid* grid_ = nullptr;
    TtvSluEdit* products_ = nullptr;
};

/// Makes zero rows for the plan's positions up to a month, where there are none yet.
class TfROZLGenerujBilansOtwarcia : public TfABFDSetsDlg {
protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    void Generate();

    TtvSluComboBox* contracts_ = nullptr;
    TtvSluEdit* products_ = nullptr;
};

/// One row of the balance. Keys: year, contract, month, position code; a new row needs only the year.
class TfROZLPozycjaBilansuOtwarcia : public TfABFDSetsDlg {
protected:
    void Build() override;
    void AfterStart() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;

private:
    int Year() const;
    void LoadPositions();

    TtvSluComboBox* contracts_ = nullptr;
    TtvComboBox* positions_ = nullptr;
};
