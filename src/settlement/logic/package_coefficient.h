// The coefficient of a package position in the payer's plan, by which its weight is multiplied.
#pragma once

#include <QString>

namespace TPF_RozlNfz_FunDod {

/// 0 when any argument is empty, or the plan has no such position.
double GetPackageCoefficient(int year, const QString& contract, const QString& position, int month,
                             const QString& unit);

} // namespace TPF_RozlNfz_FunDod
