// Checks and formats of Polish identification numbers. A Validate... gives what is wrong, or an empty text.
#pragma once

#include <QDate>
#include <QString>

enum class ZeroPesel { Refused, Accepted };

bool IsValidPesel(const QString& pesel, ZeroPesel zeros = ZeroPesel::Refused);
/// Invalid when the first six digits are no date.
QDate PeselBirthDate(const QString& pesel);

/// Blanks and dashes do not count.
bool IsValidNipNumber(const QString& nip);
/// Lets the user keep an invalid number.
bool ConfirmNip(const QString& nip);
/// NNN-NNN-NN-NN
QString FormatNip(const QString& nip);

struct RegonCheck {
    QString message = {};
    bool checksumFailed = false;

    bool IsValid() const { return message.isEmpty(); }
};

// The user is asked whether to keep 14 digits with a wrong check digit.
RegonCheck ValidateRegon(const QString& regon);
RegonCheck ValidateRegon9(const QString& regon);
RegonCheck ValidateRegon14(const QString& regon);

/// The number of the right to practise; `staffKind` is the code of r_personelu.
QString ValidateLicenceNumber(const QString& number, int staffKind);

QString ValidateResortCodePart7(const QString& code);
QString ValidateResortCodePart8(const QString& code);

/// NN-NNN
bool IsValidPostalCode(const QString& code);
/// Five characters of any kind, besides blanks and dashes.
bool IsFiveDigitPostalCode(const QString& code);
/// Puts the dash into five characters that have none, and leaves anything else alone.
QString FormatPostalCode(const QString& code);
/// Drops all blanks and dashes, then puts a dash after the second character.
QString NormalizePostalCode(const QString& code);
