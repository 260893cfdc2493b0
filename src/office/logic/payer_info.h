// Who pays for a patient, as printouts name it.
#pragma once

#include <QDate>
#include <QString>

/// In place of a branch, for a patient insured in another country of the EU.
inline constexpr auto kEuPayerCode = "099";

/// "01" to "16".
bool IsPayerBranch(const QString& code);

struct PayerPrintInfo {
    /// The branch, or the country of an EU patient.
    QString payer = {};
    /// What proves an EU patient's insurance.
    QString document = {};
};

namespace TPF_Gabinet_FunDod {

/// Empty when the code is no branch, and for an EU patient who has no document valid on `day` (none: today).
PayerPrintInfo GetPayerPrintInfo(const QString& payerCode, int patient, QDate day = {});

} // namespace TPF_Gabinet_FunDod
