// The prescription or the referral that a payer coupon carries instead of a visit's realisation: only the columns that
// settlement needs. Not the office's documents of the same names, which hold drugs and referral texts. Each write joins
// an open transaction or runs in its own.
#pragma once

#include "platform/values/variant.h"

namespace RozlNfz {

/// A row of recepta, numbered with the coupon number. A null id is a row not stored yet.
struct TRecepta {
    Variant id = Variant::Null();
    Variant patient = Variant::Null();
    Variant visit = Variant::Null();
    QString issuingCell = {};
    Variant issuingUser = Variant::Null();
    Variant issueDate = Variant::Null();
    QString number = {};
    QString payer = {};
    QString diagnosis = {};

    /// An id that is not stored leaves the row cleared, with that id.
    void DbLoad(const Variant& rowId);
    void DbInsert();
    void DbUpdate();
    void DbDelete();
};

/// A row of skierowanie, carrying the coupon number.
struct TSkierowanie {
    Variant id = Variant::Null();
    Variant resortCode7 = Variant::Null();
    Variant resortCode8 = Variant::Null();
    Variant category = Variant::Null();
    Variant name = Variant::Null();
    Variant referringDoctor = Variant::Null();
    Variant patient = Variant::Null();
    Variant visit = Variant::Null();
    Variant issueDate = Variant::Null();
    Variant diagnosis = Variant::Null();
    /// As loaded; a write derives it from the diagnosis.
    Variant classification = Variant::Null();
    Variant referringInstitution = Variant::Null();
    Variant referringCell = Variant::Null();
    Variant payer = Variant::Null();
    Variant coupon = Variant::Null();

    void DbLoad(const Variant& rowId);
    void DbInsert();
    void DbUpdate();
    void DbDelete();
};

} // namespace RozlNfz
