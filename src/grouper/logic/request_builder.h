// What the settlement of visits and stays asks of the grouper: whether a product unit is a JGP product, its tariff
// for a stay or a service, and the grouping of a stay or of a visit's services.
#pragma once

#include "grouper/logic/tariffs.h"

#include <QDate>
#include <QString>

namespace TJGPHalvent {

/// True when the code is a product of the JGP catalogues 1a, 1r or 1s of any grouper version.
bool IsJgpProduct(const QString& productUnit);

/// The tariff of a product for the hospital stay `stayId` (its dates and modes). An empty `version` is chosen by the
/// discharge date. Errors propagate with the user's message.
JgpTariff ComputeHospitalTariff(int stayId, const QString& productUnit, const QString& version = {});
/// For an outpatient service of the cell `cellPayerCode` from `from` to `to`.
JgpTariff ComputeOutpatientTariff(const QString& cellPayerCode, const QString& productUnit, QDate from, QDate to,
                                  const QString& version = {});
/// For a rehabilitation stay or service.
JgpTariff ComputeRehabilitationTariff(const QString& cellPayerCode, const QString& productUnit, QDate from, QDate to,
                                      const QString& version = {});

} // namespace TJGPHalvent
