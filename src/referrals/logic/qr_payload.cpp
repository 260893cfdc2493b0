/*
 * Turns a referral's data into the digit string for its QR code in two steps: the fields are
 * joined into one wrapped text, and the characters of that text are then replaced by pairs of
 * digits. Fields carry no names, so position alone identifies them and empty ones are written too.
 */
#include "referrals/logic/qr_payload.h"

namespace {

QString DigitsOfDate(QDate date)
{
    // An invalid date becomes an empty field, which still keeps its place in the text.
    return date.isValid() ? date.toString("ddMMyyyy") : QString();
}

bool IsPositiveNumber(const QString& text)
{
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber && number > 0;
}

/// The reader's pair for one character; empty for one that it does not know.
QString PairOf(QChar character)
{
    static const std::pair<const char16_t*, const char*> kPolish[] = {
        {u"Ąą", "11"}, {u"Ćć", "12"}, {u"Ęę", "13"}, {u"Łł", "14"}, {u"Ńń", "15"},
        {u"Óó", "16"}, {u"Śś", "17"}, {u"Żż", "18"}, {u"Źź", "19"},
    };
    const char16_t code = character.unicode();
    // These codes already have two digits, from 32 for a blank to 96.
    if (code >= 32 && code <= 96)
        return QString::number(code);
    // Small letters share the pairs of the capitals, as 'a' gives 97 - 32 = 65, the code of 'A';
    // letter case is lost.
    if (code >= 'a' && code <= 'z')
        return QString::number(code - 32);
    // The four characters after the small letters would be a single digit each and shift every later pair.
    if (code >= '{' && code <= '~')
        return QString("0%1").arg(code - '{');
    switch (code) {
    case 0: return "24";
    case '\t': return "25";
    case '\n': return "26";
    case '\r': return "27";
    case 27: return "99";
    default: break;
    }
    for (const auto& [letters, pair] : kPolish)
        if (code == letters[0] || code == letters[1])
            return pair;
    return {};
}

} // namespace

namespace TPF_Skierowania_FunDod {

// Replacing comes before trimming, so a "#" at either end vanishes with the blanks: "#12#" becomes
// " 12 " and is added as "12#".
void AppendQrField(const QString& value, QString& text)
{
    // A "#" of the value would end the field early and shift every later one.
    text += QString(value).replace(u'#', u' ').trimmed() + u'#';
}

// "00-950" has six characters, loses its dash and passes as "00950"; "00-000" gives an empty text
// because its number is 0.
QString NormalizeQrPostcode(const QString& value)
{
    QString code = value;
    if (code.size() >= 6) {
        if (const qsizetype dash = code.indexOf(u'-'); dash >= 0)
            code.remove(dash, 1);
    } else if (code.size() != 5) {
        return {};
    }
    return IsPositiveNumber(code) ? code : QString();
}

QString BuildQrText(const TQrCodeData& data)
{
    // Nothing separates this prefix from the first field: kind 0 with coupon 123 begins
    // "@^`77123#".
    QString text = data.Kind == 0 ? "77" : data.Kind == 1 ? "78" : "";
    const auto& p = data.Pac8;
    const auto& j = data.JednKier;
    const auto& l = data.LekKier;
    const QString fields[] = {
        data.NrKuponu, p.Imie1, p.Imie2, p.Nazwisko, DigitsOfDate(p.DataUr), p.Plec, p.Pesel, p.KodKasyCh, p.Telefon,
        p.Miasto, p.Ulica, p.NrDomu, p.NrLokalu, NormalizeQrPostcode(p.KodPoczt),
        j.Nazwa, j.Miasto, j.Ulica, NormalizeQrPostcode(j.KodPoczt), j.Telefon, j.Regon, j.KodRes7, j.KodRes8,
        l.Imie, l.Nazwisko, l.NrPrawa,
        DigitsOfDate(data.Skier.Data), data.Skier.Pracownia, data.Skier.Cel, data.Skier.Rozpoznania,
    };
    for (const QString& field : fields)
        AppendQrField(field, text);
    return "@^`" + text + "@@@";
}

QString TranscodeQrText(const QString& text)
{
    QString digits;
    digits.reserve(text.size() * 2);
    for (const QChar character : text)
        digits += PairOf(character);
    return digits;
}

QString BuildQrPayload(const TQrCodeData& data)
{
    return TranscodeQrText(BuildQrText(data));
}

} // namespace TPF_Skierowania_FunDod
