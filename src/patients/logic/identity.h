// What a patient's numbers say, and whether they can be right.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

/// pacjent.status_nr_pesel
namespace PeselStatus {
inline constexpr auto kGiven = "N";
inline constexpr auto kNone = "B";
/// Goes by the guardian's number.
inline constexpr auto kNewborn = "D";
inline constexpr auto kEuCitizen = "U";
inline constexpr auto kForeigner = "C";
} // namespace PeselStatus

/// Stands for the number of a person who has none.
inline constexpr auto kZeroPesel = "00000000000";

/// A number is given, and it is not the zeros of a person who has none.
bool IsGivenPesel(const QString& pesel);

/// IsValidPostalCode and the checks of the other numbers are in core/identifiers.h.
namespace TValidators {

bool IsValidPesel(const QString& pesel);
bool IsValidPeselOrZero(const QString& pesel);
bool IsZeroPesel(const QString& pesel);
QDate BirthDateFromPesel(const QString& pesel);
/// "K" or "M".
QString SexFromPesel(const QString& pesel);

} // namespace TValidators

namespace TPF_Pacjent_FunDod {

struct PeselData {
    QString status;
    /// Both empty for eleven zeros.
    QString sex = {};
    QDate birthDate = {};
};

/// Nothing when the number is not valid.
std::optional<PeselData> ParsePesel(const QString& pesel);

/// Foreigners may have a number or none; the other statuses say which.
bool StatusFitsPesel(const QString& status, const QString& pesel);

/// Ten digits, bare or grouped 3-3-2-2 by dashes.
bool IsValidNip(const QString& nip);

} // namespace TPF_Pacjent_FunDod
