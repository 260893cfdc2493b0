// The pools of prescription numbers that the payer gives to doctors. A number has 20 or 22 digits, and is consumed by
// deleting it from its pool, so a rolled-back print gives it back.
#pragma once

#include "platform/values/error.h"

class EPulaReceptException : public Error {
public:
    using Error::Error;
};

struct TNumerRecepty {
    bool czy_poradnia = true;
    bool czy_komercyjna = false;
    int id_puli = 0;
    /// Identifies the pool's contract.
    QString nr_ident = {};
    QString nr_recepty = {};
};

/// What the last character of `number` should be.
QChar PrescriptionNumberCheckDigit(const QString& number);

namespace TPulaRecept {

enum class Kind { Refunded, Commercial };
/// Whether the user is warned when fewer numbers are left than the doctor's minimum.
enum class LowStock { Warn, Quiet };

bool IsValidPrescriptionNumber(const QString& number);
/// 0 when the two are not the ends of one range.
qint64 CountNumbersInRange(const QString& first, const QString& last);
/// The same for the numbers that have a 9 in their 14th place.
qint64 CountNumbersInRange9(const QString& first, const QString& last);

/// In the user's pools for that unit and for any unit.
int CountFreeNumbers(int user, const QString& unit, Kind kind = Kind::Refunded);
int GetDoctorMinFreeNumbers(int user);
void SetDoctorMinFreeNumbers(int user, int minimum);
/// 0 when there is none.
int FindCommercialPool(int user, const QString& unit, const QString& contract);

// These raise EPulaReceptException when there is no number, or it is not a valid one.
TNumerRecepty TakeNumberFromPool(int pool, LowStock lowStock = LowStock::Warn);
/// The unit's own pools are used up first, the oldest first.
TNumerRecepty TakeNumberForDoctor(int user, const QString& unit, Kind kind = Kind::Refunded,
                                  LowStock lowStock = LowStock::Warn);
QString TakeNumber(int user, const QString& unit, LowStock lowStock = LowStock::Warn);

} // namespace TPulaRecept
