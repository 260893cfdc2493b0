// The patient's nursing-care cards, with the care given at each visit ("Udzielone świadczenia"). Cards and entries
// change only from a visit open in the office.
#pragma once

#include "office/forms/records/medical_data_tab.h"

namespace TKartaOpiekiPiel {
void Delete(int card);
/// The card goes with its last entry.
void DeleteVisitEntries(int card, int visit);
} // namespace TKartaOpiekiPiel

class TfDaneMedKartyOpiekiPiel : public TfDaneMedListaBase {
public:
    TfDaneMedKartyOpiekiPiel();

    Action& actDodajWpis;
    Action& actEdytujWpis;
    Action& actUsunWpis;
    Action& ActPrint;
    Action& actDrukujWpis;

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
