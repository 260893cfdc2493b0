// The positions with which a correction of a patient's bill starts: those of the corrected document.
#pragma once

#include "platform/values/decimal.h"
#include "platform/values/variant.h"

#include <QString>
#include <vector>

struct CorrectionPosition {
    int serviceId = 0;
    QString code;
    QString name;
    Decimal price;
    int quantity = 0;
    /// Null without a discount of that kind; a percent discount has its amount per unit too.
    Variant percent;
    Variant amount;
    QString vatLetter;
    Decimal value;
};

/// By service code. A correction carries a service once, so the services that a bill lists several times at one price,
/// discount and VAT letter are added up; where they differ, the bill cannot be corrected, and the error names the
/// service.
std::vector<CorrectionPosition> PositionsToCorrect(int documentId, bool ofCorrection);

/// The discount per unit of `percent` percent of `price`, to the grosz; a half grosz goes to the even one.
Decimal PercentOf(const Decimal& price, const Decimal& percent);
