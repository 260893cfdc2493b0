// The quantity of a drug in words, which a prescription must bear for the strongest ones.
#include "core/text/number_words.h"
#include "office/logic/drug.h"

namespace {

// Largest whole part that can be put into words; QuantityInWords allows 0.99 on top of it.
constexpr int kLargest = 999'999;

QString FractionInWords(int count, const char* one, const char* few, const char* many)
{
    return TLek::IntegerInWords(count) + u' ' + (count == 1 ? one : count <= 4 ? few : many);
}

} // namespace

QString TLek::IntegerInWords(int number)
{
    if (number <= 0 || number > kLargest)
        return {};
    // Only the number 1 itself takes this form, so it is handled before the words are put
    // together.
    if (number == 1)
        return "jedna";

    QStringList words;
    if (const int thousands = number / 1000; thousands == 1)
        words << "tysiąc";
    else if (thousands > 1)
        words << BelowThousandInWords(thousands) << (CountsAsFew(thousands) ? "tysiące" : "tysięcy");
    words << BelowThousandInWords(number % 1000);
    // Only the last word turns feminine: 2002 gives "dwa tysiące dwie".
    if (words.last() == u"dwa")
        words.last() = "dwie";
    return words.join(u' ');
}

QString TLek::QuantityInWords(const Decimal& quantity)
{
    if (quantity < 0.01_d || quantity > kLargest + 0.99_d)
        return {};
    // Whole hundredths allow integer arithmetic: 2.5 becomes 250, which splits into 2 and 50.
    const int inHundredths = (quantity * 100).ToInt();
    const int whole = inHundredths / 100;
    const int hundredths = inHundredths % 100;

    // 0, 1 and 2 come from the list, because IntegerInWords gives nothing for 0 and feminine forms
    // for the other two.
    const QString words = QStringList{"zero", "jeden", "dwa"}.value(whole, IntegerInWords(whole));
    if (hundredths == 0)
        return words;
    // Hundredths that divide by ten are read as tenths: 50 gives "pięć dziesiątych", while 5 gives
    // "pięć setnych".
    return words + " i " +
           (hundredths % 10 == 0 ? FractionInWords(hundredths / 10, "dziesiąta", "dziesiąte", "dziesiątych")
                                 : FractionInWords(hundredths, "setna", "setne", "setnych"));
}
