/*
 * Interprets PESEL numbers and checks NIP numbers by computation alone, without the database.
 * TValidators passes most checks on to core/identifiers.h, and ParsePesel combines them into
 * status, sex and birth date. Eleven zeros are treated throughout as a separate case, not as a
 * faulty number.
 */
#include "patients/logic/identity.h"

#include "core/identifiers.h"

#include <QRegularExpression>

bool IsGivenPesel(const QString& pesel)
{
    // Tests presence alone; a mistyped number also counts as given.
    return !pesel.isEmpty() && pesel != kZeroPesel;
}

namespace TValidators {

bool IsValidPesel(const QString& pesel)
{
    // The leading colons are needed: without them the function would call itself without end.
    return ::IsValidPesel(pesel);
}

bool IsValidPeselOrZero(const QString& pesel)
{
    return ::IsValidPesel(pesel, ZeroPesel::Accepted);
}

bool IsZeroPesel(const QString& pesel)
{
    return pesel == kZeroPesel;
}

QDate BirthDateFromPesel(const QString& pesel)
{
    return PeselBirthDate(pesel);
}

QString SexFromPesel(const QString& pesel)
{
    // The tenth digit tells the sex, even for a woman. Text too short to have one reads as 0 and
    // gives "K", so validate the number first, as ParsePesel does.
    return pesel.mid(9, 1).toInt() % 2 == 0 ? "K" : "M";
}

} // namespace TValidators

namespace TPF_Pacjent_FunDod {

std::optional<PeselData> ParsePesel(const QString& pesel)
{
    // Must come before the validity test, so that zeros yield a status and not an empty result.
    if (TValidators::IsZeroPesel(pesel))
        return PeselData{PeselStatus::kNone};
    if (!IsValidPesel(pesel) || !PeselBirthDate(pesel).isValid())
        return std::nullopt;
    return PeselData{PeselStatus::kGiven, TValidators::SexFromPesel(pesel), PeselBirthDate(pesel)};
}

bool StatusFitsPesel(const QString& status, const QString& pesel)
{
    using namespace PeselStatus;
    // These two statuses fit any number, so they are settled before the number is looked at.
    if (status == kEuCitizen || status == kForeigner)
        return true;
    return pesel == kZeroPesel ? status == kNone || status == kNewborn : status == kGiven;
}

bool IsValidNip(const QString& nip)
{
    // The \z refuses a trailing line break, which $ would let through. A match guarantees ten
    // digits once the dashes are gone, so the indexing below stays in range.
    static const QRegularExpression shape(R"(^([0-9]{10}|[0-9]{3}-[0-9]{3}-[0-9]{2}-[0-9]{2})\z)");
    constexpr int kWeights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    if (!shape.match(nip).hasMatch())
        return false;
    const QString digits = QString(nip).remove('-');
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += kWeights[i] * digits[i].digitValue();
    // For 1000000006 the weighted sum is 6, which equals the last digit, so the number passes.
    return sum % 11 % 10 == digits[9].digitValue();
}

} // namespace TPF_Pacjent_FunDod
