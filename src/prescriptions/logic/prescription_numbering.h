// Where a prescription's number comes from when it is first printed: the doctor's commercial pool, a coupon that the
// patient's insurance card authorised today, a coupon made from the card in the reader, or the doctor's pool.
#pragma once

#include "data/db.h"
#include "office/logic/prescription_numbers.h"

struct NumberRequest {
    int patient = 0;
    QString cell;
    QString contract;
    /// The visit's; ignored without a visit, where the existence of a commercial pool decides.
    bool commercial = false;
    /// 0 for a prescription without a visit.
    int visit = 0;
    int issuer = 0;
    enum class Coupon { MarkUsed, Commit };
    /// What becomes of a coupon made from the card: used by the prescription, or issued with the user's others.
    Coupon coupon = Coupon::MarkUsed;
};

namespace TrRecepta {

/// Raises an Error with the message to show when no number can be had. Call it inside the print's transaction, so
/// that a failed print gives the number back.
TNumerRecepty GeneratePrescriptionNumber(const NumberRequest& request);

struct PrintNumber {
    TNumerRecepty number;
    /// Taken now, and so still to be stored.
    bool isNew = false;
};
/// The stored number of a prescription, or a new one when it has none and is not to go without one. Nothing when it is
/// without a number.
PrintNumber NumberForPrint(int prescription);
/// The same from the prescription's row, as LoadPrescriptionRow reads it.
PrintNumber NumberForPrint(const db::Row& row);
/// Marks it printed now, storing a number that was taken for this print.
void MarkPrinted(int prescription, const PrintNumber& number);

} // namespace TrRecepta
