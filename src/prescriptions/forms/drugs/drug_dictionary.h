// The dictionary of drugs: one page a drug source, each with its chooser. Chosen, an outside drug is first kept in
// lek. Key 0: a drug to stand on at first. Result: the chosen id_leku. Without Op::Choice a choice shows the drug.
// The own and compounded drugs also have lists of their own, the choosers of their dictionaries.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"
#include "prescriptions/forms/drugs/drug_chooser.h"

#include <array>

class TfSlownikLekow : public TfABFDSetsDlg {
public:
    TfSlownikLekow();

    void OpenData() override;
    void CloseData() override;
    /// Does nothing for a source that is switched off or not installed.
    void ShowSource(DrugSource source);
    DrugSource ActiveSource() const { return source_; }
    TfLekiBase* ActiveChooser() const;

protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    void FillPage(DrugSource source, QWidget& host);
    void DrugChosen(const TLek& drug);
    void NewDrug(DrugSource source);
    void ShowDrug();
    bool IsOffered(DrugSource source) const;

    DrugSource source_ = DrugSource::Own;
    std::array<TfLekiBase*, 4> choosers_{};
    bool bazylOn_ = false;
    bool pharmindexOn_ = false;
};

/// The choosers of the dictionaries LEKI_WLASNE and LEKI_RECEPTUROWE. Result: the chosen id_leku.
class TfSlownikLekowWlasnych : public TfABFDSetsDict {
protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void ActChoiceExecute() override;
    void ActNewExecute() override;
    void ActEditExecute() override;

    /// The editor of one of the list's drugs.
    virtual FormResult Edit(std::vector<Variant> keys, Op start, Operations allow);
    void BuildList(const QString& caption, const QString& sql, std::vector<GridColumn> columns);

private:
    void Open(const Variant& drug);
    Timer nameTimer_{*this, 400, [this] { ApplyFilter(); }};
};

class TfSlownikLekowRecepturowych : public TfSlownikLekowWlasnych {
protected:
    void Build() override;
    FormResult Edit(std::vector<Variant> keys, Op start, Operations allow) override;
};
