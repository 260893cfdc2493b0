// What the prescriptions page asks of the window of each drug source: to say which drug, or which drugs, the doctor
// has chosen. A chooser derives from this as well as from its form.
#pragma once

#include "office/logic/drug.h"
#include "platform/values/event.h"

#include <vector>

/// The sources in the order of the page's bar; the numbers are those of the stored bar (41 + source).
enum class DrugSource { Chronic, Preferred, Pharmindex, Bazyl, Compounded, History };
inline constexpr int kDrugSourceCount = 6;

class IDrugChooser {
public:
    virtual ~IDrugChooser() = default;

    /// One drug, to be completed in the page's entry panel.
    Event<void(const TLek&)> onDrugChosen;
    /// Several drugs, written as they are.
    Event<void(const std::vector<TLek>&)> onDrugsChosen;
};
