#include "core/identifiers.h"

#include "core/message_box.h"
#include "core/text/characters.h"
#include "platform/values/format.h"

namespace {

int Digit(const QString& digits, qsizetype index)
{
    return digits[index].digitValue();
}

int WeightedSum(const QString& digits, std::initializer_list<int> weights)
{
    int sum = 0;
    qsizetype index = 0;
    for (int weight : weights)
        sum += weight * Digit(digits, index++);
    return sum;
}

QString WithoutSeparators(const QString& text)
{
    return RemoveChars(text, " -");
}

bool HasRegonChecksum(const QString& digits)
{
    const int sum = digits.size() == 9 ? WeightedSum(digits, {8, 9, 2, 3, 4, 5, 6, 7})
                                       : WeightedSum(digits, {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8});
    return sum % 11 % 10 == Digit(digits, digits.size() - 1);
}

RegonCheck ValidateRegonOfLength(QString regon, int length)
{
    regon = regon.trimmed();
    if (regon.size() == 14 && regon.endsWith("00000")) {
        length = 9;
        regon.truncate(length);
    }
    if (regon.size() != length)
        return {"Błędna długość numeru REGON"};
    if (!IsDigitsOnly(regon))
        return {"Błędna znak w numerze REGON"};
    if (HasRegonChecksum(regon))
        return {};
    if (length == 14 &&
        TMessageBox::Question("Błędna suma kontrolna numeru regon. \r\nCzy chcesz kontynuować?", "REGON"))
        return {};
    return {"Błędna suma kontrolna numeru REGON", true};
}

struct LicenceForm {
    int minLength = 7;
    int maxLength = 8;
    QChar suffix = {};
    bool hasChecksum = true;
};

constexpr int kUnspecifiedStaff = 0;

LicenceForm LicenceFormOf(int staffKind)
{
    switch (staffKind) {
    case kUnspecifiedStaff:
    case 11: return {7, 7};
    case 8: return {8, 8, 'H'};
    case 18: return {8, 8, 'P', false};
    case 19: return {8, 8, 'A', false};
    default: return {};
    }
}

QString ValidateResortCode(const QString& code, const char* part, int minLength)
{
    if (code.trimmed().isEmpty())
        return Format("Należy podać Kod resortowy cz.%s", part);
    if (code.size() < minLength || code.size() > 4)
        return Format("Nieprawidłowa liczba cyfr w polu Kod resortowy cz.%s.", part);
    if (!IsDigitsOnly(code))
        return Format("W polu Kod resortowy cz.%s. użyto nieprawidłowego znaku.", part);
    return {};
}

} // namespace

bool IsValidPesel(const QString& pesel, ZeroPesel zeros)
{
    const QString digits = pesel.trimmed();
    if (digits == "00000000000")
        return zeros == ZeroPesel::Accepted;
    return digits.size() == 11 && IsDigitsOnly(digits) && digits.mid(6, 4) != "0000" &&
           PeselBirthDate(digits).isValid() && WeightedSum(digits, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3, 1}) % 10 == 0;
}

QDate PeselBirthDate(const QString& pesel)
{
    const QString digits = pesel.trimmed().left(6);
    if (digits.size() < 6 || !IsDigitsOnly(digits))
        return {};
    // The century is told by a multiple of 20 added to the month.
    static constexpr int kCenturies[] = {1900, 2000, 0, 0, 1800};
    const int monthCode = digits.mid(2, 2).toInt();
    const int century = kCenturies[monthCode / 20];
    return century ? QDate(century + digits.left(2).toInt(), monthCode % 20, digits.right(2).toInt()) : QDate();
}

bool IsValidNipNumber(const QString& nip)
{
    const QString digits = WithoutSeparators(nip);
    return digits.size() == 10 && IsDigitsOnly(digits) &&
           WeightedSum(digits, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11 == Digit(digits, 9);
}

bool ConfirmNip(const QString& nip)
{
    return IsValidNipNumber(nip) ||
           TMessageBox::Question(Format("Niepoprawny numer NIP (%s)\r\nKontynuować?", nip), {}, Message::Icon::Warning);
}

QString FormatNip(const QString& nip)
{
    QString text = WithoutSeparators(nip);
    for (qsizetype place : {3, 7, 10})
        if (text.size() > place)
            text.insert(place, '-');
    return text;
}

RegonCheck ValidateRegon(const QString& regon)
{
    return regon.trimmed().size() == 9 ? ValidateRegon9(regon) : ValidateRegon14(regon);
}

RegonCheck ValidateRegon9(const QString& regon)
{
    return ValidateRegonOfLength(regon, 9);
}

RegonCheck ValidateRegon14(const QString& regon)
{
    const RegonCheck whole = ValidateRegonOfLength(regon, 14);
    return whole.IsValid() ? ValidateRegon9(regon.trimmed().left(9)) : whole;
}

QString ValidateLicenceNumber(const QString& number, int staffKind)
{
    const QString text = number.trimmed();
    const LicenceForm form = LicenceFormOf(staffKind);
    if (text.isEmpty())
        return "Brak numeru prawa wykonywania zawodu";
    if (text.size() < form.minLength || text.size() > form.maxLength)
        return "Błędna długość numeru prawa wykonywania zawodu";
    if (!IsDigitsOnly(text.left(7)) || (!form.suffix.isNull() && text[7] != form.suffix))
        return "Niedozwolony znak w numerze prawa wykonywania zawodu";
    if (!form.hasChecksum)
        return {};
    if (text == "0000000" && staffKind != kUnspecifiedStaff)
        return "Błędny numer prawa wykonywania zawodu";
    if (WeightedSum(text, {0, 1, 2, 3, 4, 5, 6}) % 11 != Digit(text, 0))
        return "Błędna suma kontrolna numeru prawa wykonywania zawodu";
    return {};
}

QString ValidateResortCodePart7(const QString& code)
{
    return ValidateResortCode(code, "VII", 3);
}

QString ValidateResortCodePart8(const QString& code)
{
    return ValidateResortCode(code, "VIII", 4);
}

bool IsValidPostalCode(const QString& code)
{
    return code.size() == 6 && code[2] == '-' && IsDigitsOnly(code.left(2) + code.right(3));
}

bool IsFiveDigitPostalCode(const QString& code)
{
    return WithoutSeparators(code).size() == 5;
}

QString FormatPostalCode(const QString& code)
{
    return code.size() == 5 && !code.contains('-') ? QString(code).insert(2, '-') : code;
}

QString NormalizePostalCode(const QString& code)
{
    QString text = WithoutSeparators(code);
    return text.size() > 2 ? text.insert(2, '-') : text;
}
