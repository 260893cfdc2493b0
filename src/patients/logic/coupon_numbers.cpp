/*
 * Builds and recognises coupon numbers. The two generators put together 19 digits and let
 * WithCheckDigit add the twentieth; the Is functions first demand twenty digits and then look at
 * fixed positions. Making a number has a lasting effect, since it draws on a database sequence or
 * raises the counter on the card.
 */
#include "patients/logic/coupon_numbers.h"

#include "core/identifiers.h"
#include "core/text/characters.h"
#include "core/text/check_digit.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "platform/devices/card_reader.h"
#include "platform/values/format.h"

namespace TKupony {

namespace {

constexpr int kLength = 20;
constexpr int kPeselLength = 11;
constexpr int kSeriesAt = 16;
constexpr auto kFreeSeries = "900";
constexpr int kPayerBranches = 16;

bool HasCouponShape(const QString& number)
{
    return number.size() == kLength && IsDigitsOnly(number);
}

// Drops whatever is not a digit, keeps the end and pads with zeros on the left, so the fields of a
// number keep their width: "12-345" with a count of 8 gives "00012345".
QString LastDigits(QString text, int count)
{
    text.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    return text.right(count).rightJustified(count, '0');
}

} // namespace

QString GetInstallationCode()
{
    return LastDigits(GetInstallationNumber(), 8);
}

QString GenerateFreeNumber()
{
    // A number already in the register is skipped and the next serial tried. Serial 42 is written
    // as 00000042.
    for (;;) {
        const QString number =
            WithCheckDigit(Format("%s%.8d%s", GetInstallationCode(), db::NextId("kupon_seq"), kFreeSeries));
        if (!db::Exists(R"sql(SELECT 1 FROM rum_kupon WHERE nr_kuponu = :0)sql", number))
            return number;
    }
}

QString GenerateCardNumber()
{
    const TSDanePacjentaZKarty card = TCzytnikKartUbezp::ReadPatientData();
    // Raises the counter on the card itself, so a number that is then not registered still uses up
    // a step.
    const QString counter = QString::number(TCzytnikKartUbezp::IncrementCounter());
    return WithCheckDigit(LastDigits(card.cardNumber.left(2), 2) + LastDigits(card.pesel, kPeselLength) +
                          LastDigits(counter, 5) + '1');
}

bool IsFreeKindNumber(const QString& number)
{
    // The check digit is tested by cutting it off, computing it again and comparing the whole
    // number.
    return HasCouponShape(number) && number.mid(kSeriesAt, 3) == kFreeSeries &&
           WithCheckDigit(number.chopped(1)) == number;
}

bool IsCardCouponNumber(const QString& number)
{
    // Text that is no number gives 0 here, which the range below rejects.
    const int branch = number.left(2).toInt();
    return HasCouponShape(number) && branch >= 1 && branch <= kPayerBranches &&
           IsValidPesel(number.mid(2, kPeselLength));
}

bool IsPeselNumber(const QString& number)
{
    return HasCouponShape(number) && IsValidPesel(number.left(kPeselLength));
}

bool IsPeselNumber53(const QString& number)
{
    return IsPeselNumber(number) && number.mid(kSeriesAt, 2) == u"53";
}

bool IsPeselNumber22(const QString& number)
{
    return IsPeselNumber(number) && number.mid(kSeriesAt, 2) == u"22";
}

} // namespace TKupony
