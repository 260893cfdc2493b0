// From an insurance card to the patient who holds it.
#pragma once

#include "patients/logic/address.h"
#include "platform/devices/card_reader.h"

#include <QDate>

#include <optional>

namespace TPF_Pacjent_FunDod {

struct CardHolder {
    QString surname;
    QString firstName;
    QString secondName;
    QString pesel;
    QDate birthDate;
    Address address;
    QString teryt;
    QString payerBranch;
    QString cardNumber;
    QString duplicateNumber;
};

/// Raises when the card's birth date is no date.
CardHolder CardDataToPatientData(const TSDanePacjentaZKarty& card);

/// 0 when no patient holds the card.
int FindPatientByCardNumber(const QString& cardNumber);

struct CardInvalidation {
    QString code;
    QString reason;
};

/// Nothing unless the payer lists the card as invalid.
std::optional<CardInvalidation> GetCardInvalidationReason(const QString& cardNumber, const QString& duplicateNumber);

} // namespace TPF_Pacjent_FunDod
