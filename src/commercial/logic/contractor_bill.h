// The monthly bill of a contract's services to its contractor: what it is made of, and tying the services to it.
#pragma once

#include "platform/values/decimal.h"

#include <QDate>
#include <QString>

#include <vector>

/// One service at one unit charge: the month's unbilled services of the contract that it gathers.
struct ContractorBillPosition {
    int serviceId = 0;
    /// The contractor's current code and name of the service, else the catalogue's.
    QString code;
    QString name;
    bool recoded = false;
    Decimal price;
    int quantity = 0;
    /// The ids of the executed services, as "1,2,3".
    QString services;
};

namespace TRachunekKontr {
/// Services of current visits that start in the month, are billed to nobody and charge the contractor something.
std::vector<ContractorBillPosition> BuildPositions(int baseContractId, int year, int month);
/// Of the visits of these executed services ("1,2,3"); invalid when there are none.
QDate LatestVisitStart(const QString& services);
/// Of the visits of the services billed on it.
QDate LatestVisitStartOfBill(int billId);
/// Ties the services to the bill. Raises ServicesChangedError, for the whole saving to be undone, when one of them
/// has been billed meanwhile or its visit is no longer current.
void MarkBilled(const QString& services, int billId);
} // namespace TRachunekKontr
