// For a benchmark whose routines and forms register visits and commit them: the visits added while it lives go again
// when it ends, with what comes with them.
//
//     const KeptNewVisits visits(kPatient, kPatient);
//     Measure("visits: create", [&] { ... });
#pragma once

#include "bench/support/kept_rows.h"

/// The visits added while it lives, with their book entries, findings and diagnoses and the bookings added beside them;
/// the coupons of the patients from `firstPatient` to `lastPatient`, which their visits take and give back; and the
/// free numbers of the books, which a deleted visit gives back. Put back when it ends, each table before those that it
/// refers to. A visit's export record goes with it.
class KeptNewVisits {
public:
    KeptNewVisits(int firstPatient, int lastPatient);
    /// For routines that take no coupons.
    KeptNewVisits() : KeptNewVisits(1, 0) {}

private:
    Variant lastVisit_;
    Variant lastBooking_;
    KeptRows visits_;
    KeptRows coupons_;
    KeptRows bookings_;
    KeptRows bookEntries_;
    KeptRows findings_;
    KeptRows diagnoses_;
    KeptRows freeNumbers_;
};
