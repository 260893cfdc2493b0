// The settlement positions whose parameters differ from the contract's present ones: the parameters above, the list
// below, from which the positions go to the bulk correction or one of them to its dialog. Both forms take the
// settlement year as key 0; the list keeps the statuses as key 1 and the kind of difference as key 2.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class DataGrid;
class DictBinding;

class TfROZLKorygujPozycjeZbiorczo : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override
    {
        return "Przeliczanie pozycji rozliczeniowych różniących się parametrami z aktualnymi parametrami umowy";
    }
    /// KORYGUJ_POZ_ZBIORCZO_PAR, every value a text.
    TStructuredData GetSelectionData() override;
    bool HasOwnAcceptButtons() const override { return true; }

    /// "0" for all differences, "1" to "6" for one kind.
    QString GetDifferenceCode();

private:
    void Build() override;
    void ApplyYearToDictionaries();

    std::vector<DictBinding*> yearDictionaries_;
};

class TfROZLKorygujPozycjeZbiorczo_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Wykaz pozycji rozliczeniowych"; }
    void ApplyParams(const TStructuredData& params) override;
    /// PS_ROZLICZENIA of the current row and ROZL_USUN_DODAJ with the list itself.
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

    /// The condition of a kind of difference between a position pr, its plan row pu and its package position pp.
    static QString DifferenceCondition(const QString& code);

private:
    void Build() override;
    void qbldrMainApply() override;

    DataGrid* grid_ = nullptr;
};
