// The contracts and distinguishers that the settlement plan offers for a service.
#pragma once

#include "platform/values/variant.h"

namespace TPF_RozlNfz_FunDod {

/// A part that is left empty, or a month of 0, does not narrow the choice.
struct PlanPlace {
    int year;
    int month = 0;
    QString cellCode = {};
    QString product = {};
};

struct PlanChoices {
    QStringList entries;
    /// The current value, or else the only one; -1 when there is neither.
    int selected;
};

/// An optional choice begins with an empty entry.
enum class Choice { Optional, Required };

PlanChoices ListPlanContracts(const QString& current, const PlanPlace& place, const Variant& distinguisher,
                              Choice choice);
PlanChoices ListPlanDistinguishers(const QString& current, const PlanPlace& place, const QString& contract,
                                   Choice choice);

} // namespace TPF_RozlNfz_FunDod
