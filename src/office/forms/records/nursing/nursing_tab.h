// The patient's nursing-care cards, with the care given at each visit ("Udzielone świadczenia"). Cards and entries
// change only from a visit open in the office.
#pragma once

#include "office/forms/records/card_tab.h"

namespace TKartaOpiekiPiel {
void Delete(int card);
/// The card goes with its last entry.
void DeleteVisitEntries(int card, int visit);
} // namespace TKartaOpiekiPiel

class TfDaneMedKartyOpiekiPiel : public TfDaneMedKartyBase {
public:
    TfDaneMedKartyOpiekiPiel();

    Action& ActPrint;
    Action& actDrukujWpis;

protected:
    void Build() override;
    Variant EditCard(const Variant& card, const Variant& entryVisit, Op start) override;
};
