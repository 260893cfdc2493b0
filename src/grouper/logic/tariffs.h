// The payer's tariff of a JGP product: of a hospital stay, a rehabilitation stay or an outpatient visit, from the
// catalogue of the grouper version that applies.
#pragma once

#include "platform/values/decimal.h"

#include <QDate>
#include <QString>

namespace db {
class Row;
}

/// What a tariff routine gives. `version` is the name of the grouper version used.
struct JgpTariff {
    QString version;
    Decimal tariff;
    Decimal additional;
};

/// The rules of one catalogue row (a row of jgp_pp_katalog), shared by the tariff routines and the grouping.
namespace TJGP_Zestaw {

/// WERSJA_ALG of the newest version of that name; 0 when there is none or it is not a whole number.
int GetAlgorithmVersion(const QString& versionName);

/// Days from `startDay` to `endDay` that are paid for.
int TariffDays(const QString& admissionMode, const QString& dischargeMode, int algorithmVersion, int excludedDays,
               qint64 endDay, qint64 startDay);

/// Fills `tariff` and `additional` (amounts that no rule sets keep what they were); raises when the row lacks the
/// tariff of the mode.
void HospitalStayTariff(int days, const QString& admissionMode, Decimal& additional, Decimal& tariff,
                        const db::Row& catalogue, const QString& dischargeMode);
void RehabilitationStayTariff(int days, int excludedDays, Decimal& tariff, const db::Row& catalogue);
void OutpatientVisitTariff(const db::Row& catalogue, Decimal& tariff);

} // namespace TJGP_Zestaw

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
