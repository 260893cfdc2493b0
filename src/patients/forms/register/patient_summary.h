// The few facts about a patient that stand under a list. Key 0 is the patient.
#pragma once

#include "forms/base/dialog_form.h"

class TfDanePacInfo : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
    /// A further card at the right.
    virtual ui::Element ExtraCard() { return {}; }

private:
    void AddCalculatedFields();
};

/// Adds the patient's active declarations, which the registration desk asks about first.
class TfPacjenciKartoteka_aux : public TfDanePacInfo {
protected:
    ui::Element ExtraCard() override;

private:
    QString DeclarationLines();

    Detail declarations_{"declarations"};
};
