// The payer's own library that judges one settled service against the payer's rules (product, unit, age of the
// patient, referral, consent). It is the payer's, and none ships with Tavrel: where none is installed as
// `Outside<PayerRecordValidator>`, the services export sends its positions without the payer's judgement, as the
// payer's instructions allow.
#pragma once

#include "platform/ui/outside/outside.h"

#include <QString>

#include <vector>

/// What the library is told of one service. The fields follow the library's input record, byte by byte.
struct PayerValidationRecord {
    /// Seconds since 1970-01-01 of the service's start; 0 without a date.
    qint32 serviceStart = 0;
    QString productCode;
    QString unitCode;
    /// In whole calendar years and months at the service; -1 when the birth date is unknown. Between services both
    /// hold the birth date as a day number.
    qint32 ageYears = -1;
    qint32 ageMonths = -1;
    /// "1" man, "2" woman, "9" other.
    char sex = '9';
    /// "N" with a referral, else "T".
    char withoutReferral = 'T';
    /// Set to 0 by the service.
    qint32 reserved = 0;
    QString referralDiagnosis;
    /// The referral's admission mode; -1 when none.
    qint32 admissionMode = -1;
    /// In days, 1 for one day; -1 without both dates.
    qint32 length = -1;
    /// "N" while the service is described, "T" while a settlement position is.
    char position = 'N';
    /// "T" when the position names a letter of consent.
    char consent = 'N';
    char last = 'T';
};

struct PayerFinding {
    QString code;
    QString message;
    bool isError = false;
};

class PayerRecordValidator {
public:
    virtual ~PayerRecordValidator() = default;

    /// The findings on the record. Raises Error with the library's message when it could not judge it.
    virtual std::vector<PayerFinding> Validate(const PayerValidationRecord& record) = 0;
};
