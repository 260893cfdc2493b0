// The commercial visits of a period, with the services of the chosen one that made it qualify; from here a visit
// that should never have been is deleted with everything attached to it.
#pragma once

#include "forms/base/browse_form.h"

class DictBinding;
class TtvSluComboBox;

class TfKomPrzegladWizyt : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Przegląd wizyt komercyjnych"; }
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    void qbldrMainApply() override;
    void ActDeleteExecute() override;
    void YearOrMonthChosen();

    Detail services_{"dsetUslugi"};
    DictBinding* contracts_ = nullptr;
    DictBinding* packages_ = nullptr;
    TtvSluComboBox* year_ = nullptr;
    TtvSluComboBox* month_ = nullptr;
};
