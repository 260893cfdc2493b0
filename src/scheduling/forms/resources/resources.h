// The bookable resources: places and members of the staff, their list and the dialog of one of them.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class TtvSluComboBox;

/// One resource. Key 0 is its code and key 1 its kind. Only places are created here; the staff register keeps the rest.
class TfTerm_Zasob : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;
    bool IsActivityCallEnabled(int code) override;
    void ApplyParams(const TStructuredData& params) override;

private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void ActDeleteExecute() override;
    ui::Element StandardButtons() override;

    QString Kind() const;

    TtvSluComboBox* group_ = nullptr;
};

/// "Przegląd zasobów": every resource, with the dialog of the chosen one below.
class TfTerm_Zasoby : public TfABFDSetsBrw {
private:
    void Build() override;

    TtvSluComboBox* group_ = nullptr;
};

/// "Lista zasobów": the resources above their work templates.
class TfTerm_Zasoby1 : public TfABFDSetsBrw {
public:
    QString GetSelectionTitle() override;
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;

    TtvSluComboBox* group_ = nullptr;
};

/// The groups that a kind of resource offers.
QString ResourceGroupDictionary(const QString& kind);
