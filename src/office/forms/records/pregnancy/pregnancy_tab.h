// The patient's pregnancy cards, with the entries of the chosen one. Cards change only from a visit open in the office.
#pragma once

#include "office/forms/records/medical_data_tab.h"

class TfDaneMedKartyCiazy : public TfDaneMedListaBase {
public:
    TfDaneMedKartyCiazy();

    Action& actDodajWpis;
    Action& actEdytujWpis;
    Action& actUsunWpis;

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void ActNewExecute() override;
    void ActShowExecute() override;
    void ConfirmDelete() override;

private:
    void OpenCard(const Variant& card, const Variant& entryVisit, Op start, const Variant& locateVisit);
    void DeleteEntry();

    Detail entries_{"dsetWpisy"};
};
