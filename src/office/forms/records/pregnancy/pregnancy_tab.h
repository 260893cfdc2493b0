// The patient's pregnancy cards, with the entries of the chosen one. Cards change only from a visit open in the office.
#pragma once

#include "office/forms/records/card_tab.h"

class TfDaneMedKartyCiazy : public TfDaneMedKartyBase {
public:
    TfDaneMedKartyCiazy();

protected:
    void Build() override;
    Variant EditCard(const Variant& card, const Variant& entryVisit, Op start) override;
};
