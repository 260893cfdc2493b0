// The payer's tariff of a JGP product: of a hospital stay, a rehabilitation stay or an outpatient visit, from the
// catalogue of the grouper version that applies.
#pragma once

#include "grouper/logic/engine.h"
#include "platform/values/decimal.h"

#include <QDate>
#include <QString>

/// What a tariff routine gives. `version` is the name of the grouper version used.
struct JgpTariff {
    QString version;
    Decimal tariff;
    Decimal additional;
};

namespace TJGPAnalizaXML {

/// The tariff of an ordinary (SZP) stay. The admission mode is the mode of hospitalisation: "1" ordinary, "2"
/// planned, "3" one day. An empty `version` is chosen by the discharge date. Raises with the user's message.
JgpTariff HospitalTariff(const QString& product, const QString& admissionMode, const QString& dischargeMode,
                         QDate admission, QDate discharge, int excludedDays, const QString& version = {});
/// REH; an empty `version` is chosen by the end date.
JgpTariff RehabilitationTariff(const QString& product, int excludedDays, QDate start, QDate end,
                               const QString& version = {});
/// AOS; an empty `version` is chosen by the end of the visit.
JgpTariff OutpatientTariff(const QString& product, QDate visitEnd, const QString& version = {});

} // namespace TJGPAnalizaXML
