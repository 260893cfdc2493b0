// Recalculating and correcting settlement positions in bulk: the criteria, the list of the positions that they give,
// and the window that runs over all of them or over those selected.
#pragma once

#include "core/log.h"
#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"
#include "platform/ui/event_pump.h"

class DataGrid;
class ReportPane;
class TtvComboBox;
class TtvSluComboBox;
class TtvSluEdit;

/// The criteria. Key 0: the settlement year. "Pokaż" hands them to the list below as USUN_DODAJ_ZBIORCZO_PARAM.
class TfROZLUsunDodajPozycjeZbiorczo : public TfABFDSetsDlg {
public:
    TStructuredData GetSelectionData() override;

protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    void YearChanged();
    void LoadCorrectionNumbers();
    QString Year() const;

    TtvComboBox* corrections_ = nullptr;
    TtvSluComboBox* contracts_ = nullptr;
    TtvSluEdit* products_ = nullptr;
    TtvSluEdit* services_ = nullptr;
};

/// The positions that the criteria give. Its selection leads to the position dialog and to the run window.
class TfROZLUsunDodajPozycjeZbiorczo_aux : public TfABFDSetsBrw {
public:
    TStructuredData GetSelectionData() override;
    void ApplyParams(const TStructuredData& params) override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    bool HoldsChanges() override { return false; }

private:
    std::vector<Variant> SelectedIds() const;

    DataGrid* grid_ = nullptr;
    QString statuses_;
    bool applied_ = false;
};

/// Keys: 0 the list's statement (a handle), 1 the selected positions (a list of ids), 2 the statuses it may touch
/// ("N,Z,B"). Parameter 0 runs over the whole list, 1 over the selected positions.
class TfROZLUsunDodajZbiorczoProgress : public TfABFDSetsDlg {
protected:
    void Build() override;
    bool FormCloseQuery(ModalResult result) override;

private:
    void Run();
    bool AskStop();
    int Count() const;

    TLog log_;
    ReportPane* report_ = nullptr;
    int count_ = 0;
    bool ran_ = false;
    /// About ten times a second, so that "Przerwij" is heard without the display costing more than the work.
    EventPump pump_{100};
};
