// What the settlement of visits and stays asks of the grouper: whether a product unit is a JGP product, its tariff
// for a stay or a service, and the grouping of a stay or of a visit's services.
#pragma once

#include "grouper/logic/tariffs.h"

#include <QDate>
#include <QString>

/// How far the grouping of a stay or a visit has got.
enum class JgpPhase { Prepared = 1, WaitingForPhase0 = 3, ReadyToSend = 4, Answered = 5 };

/// What a grouping of a stay or a visit gives: `result` 0 done, 2 failed with `message`.
struct JgpGrouping {
    int result = 0;
    int status = -1;
    QString message;
};

namespace TJGPHalvent {

/// The grouper's request for a stay, or for the outpatient services of a visit, as the message that the run reads.
QString BuildRequest(int visitId);

/// Groups the stay and says how far its set has got (1, 3, 4 or 5 of JgpPhase).
JgpGrouping GroupHospitalStay(int stayId);
/// The same for the outpatient services of a visit.
JgpGrouping GroupServiceSet(int visitId);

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
