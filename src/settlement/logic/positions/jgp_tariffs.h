// The tariffs of JGP products come from the grouper, which installs itself as Outside<JgpTariffs> when the program
// starts. Without it, asking for a tariff ends with the error of a missing grouper, and the position keeps its data.
#pragma once

#include "platform/ui/outside/outside.h"

#include <QDateTime>

struct JgpTariff {
    /// In: the grouper version wanted, empty for the one of the contract month. Out: the one used.
    QString version = {};
    double tariff = 0;
    double additional = 0;
};

class JgpTariffs {
public:
    virtual ~JgpTariffs() = default;

    /// Each raises its error when it cannot give the tariff.
    virtual void ComputeOutpatientTariff(const QString& cellPayerCode, const QString& unit, const QDateTime& from,
                                         const QDateTime& to, JgpTariff& tariff) = 0;
    virtual void ComputeRehabilitationTariff(const QString& cellPayerCode, const QString& unit,
                                             const QDateTime& from, const QDateTime& to, JgpTariff& tariff) = 0;
    virtual void ComputeHospitalTariff(int stay, const QString& unit, JgpTariff& tariff) = 0;
};

namespace jgp_tariffs {

/// The installed grouper, or the error of a missing one.
JgpTariffs& Get();
/// A unit of the JGP catalogues 1r, 1s or 1a of the grouper parameters; false for an empty code.
bool IsJgpProduct(const QString& unit);

} // namespace jgp_tariffs
