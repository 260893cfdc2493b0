/*
 * Takes the data read from an insurance card, reshapes it into a CardHolder and looks the card up
 * in the database. The conversion touches no tables. The two lookups check the number's form first
 * and answer "not found" without a query when it cannot match.
 */
#include "patients/logic/insurance_card.h"

#include "core/identifiers.h"
#include "core/text/characters.h"
#include "data/db.h"

namespace TPF_Pacjent_FunDod {

namespace {

bool IsNumber(const QString& text)
{
    return !text.isEmpty() && IsDigitsOnly(text);
}

} // namespace

CardHolder CardDataToPatientData(const TSDanePacjentaZKarty& card)
{
    // The card gives the date as eight digits, such as 19800131 for 31 January 1980. Anything else
    // stops the conversion, so a CardHolder made here has a valid birth date.
    const QDate born = QDate::fromString(card.birthDate, "yyyyMMdd");
    if (!born.isValid())
        throw Error("Błędna data: " + card.birthDate);
    // Runs of spaces are reduced to one, otherwise the split would find empty names. "ANNA  MARIA
    // EWA" gives the first name ANNA and the second "MARIA EWA"; a single name leaves the second
    // empty.
    const QString names = card.givenNames.simplified();
    // The initialisers must keep the order of the fields in CardHolder, as C++ requires. An empty
    // postal code becomes 00-000, and the payer's branch is the first two characters of the card
    // number.
    return {
        .surname = card.surname,
        .firstName = names.section(' ', 0, 0),
        .secondName = names.section(' ', 1),
        .pesel = card.pesel,
        .birthDate = born,
        .address = {card.street, card.house, card.flat,
                    card.postalCode.isEmpty() ? "00-000" : NormalizePostalCode(card.postalCode), card.city},
        .teryt = card.teryt,
        .payerBranch = card.cardNumber.left(2),
        .cardNumber = card.cardNumber,
        .duplicateNumber = card.duplicateNumber,
    };
}

int FindPatientByCardNumber(const QString& cardNumber)
{
    if (!IsNumber(cardNumber))
        return 0;
    // If several patients carry the same card number, the lowest id is chosen.
    return db::Scalar<int>(R"sql(SELECT min(id_pac) FROM pacjent WHERE nr_karty_ubezp = :0)sql", cardNumber);
}

std::optional<CardInvalidation> GetCardInvalidationReason(const QString& cardNumber, const QString& duplicateNumber)
{
    // The list holds 64-bit numbers, so a longer one is not on it.
    bool fits = false;
    // Empty text and text with other characters fail here too and give no invalidation.
    const qint64 number = cardNumber.toLongLong(&fits);
    if (!fits)
        return std::nullopt;
    // Both numbers must match, so an entry for one duplicate of a card does not affect another. An
    // unreadable duplicate number is looked up as 0.
    const auto row = db::FirstRow(R"sql(
        SELECT przycz_uniew, slu_nazwa('QOLT', 'STATUS_KARTY', przycz_uniew) AS nazwa
          FROM uniew_karty_ub WHERE nr_karty_ub = :0 AND nr_dupl_karty = :1)sql",
                                  number, duplicateNumber.toShort());
    if (!row)
        return std::nullopt;
    return CardInvalidation{(*row)["przycz_uniew"].AsString(), (*row)["nazwa"].AsString()};
}

} // namespace TPF_Pacjent_FunDod
