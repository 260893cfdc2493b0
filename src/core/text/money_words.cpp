#include "core/text/money_words.h"

#include "platform/values/error.h"
#include "platform/values/format.h"

namespace {

constexpr const char* kBelowTwenty[] = {"",           "jeden",      "dwa",          "trzy",        "cztery",
                                        "pięć",       "sześć",      "siedem",       "osiem",       "dziewięć",
                                        "dziesięć",   "jedenaście", "dwanaście",    "trzynaście",  "czternaście",
                                        "piętnaście", "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
constexpr const char* kTens[] = {"",
                                 "",
                                 "dwadzieścia",
                                 "trzydzieści",
                                 "czterdzieści",
                                 "pięćdziesiąt",
                                 "sześćdziesiąt",
                                 "siedemdziesiąt",
                                 "osiemdziesiąt",
                                 "dziewięćdziesiąt"};
constexpr const char* kHundreds[] = {"",        "sto",      "dwieście",  "trzysta",  "czterysta",
                                     "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"};

struct Noun {
    const char* one;
    const char* few;
    const char* many;
};
constexpr Noun kNouns[] = {{"złoty", "złote", "złotych"},
                           {"tysiąc", "tysiące", "tysięcy"},
                           {"milion", "miliony", "milionów"},
                           {"miliard", "miliardy", "miliardów"}};

QStringList GroupInWords(int group, const Noun& noun)
{
    const int belowHundred = group % 100;
    const int last = belowHundred < 20 ? belowHundred : belowHundred % 10;
    const char* form = group == 1 ? noun.one : last >= 2 && last <= 4 ? noun.few : noun.many;
    QStringList words{kHundreds[group / 100], kTens[belowHundred / 10], kBelowTwenty[last], form};
    words.removeAll(QString());
    return words;
}

} // namespace

QString AmountInWords(const Decimal& amount)
{
    const qint64 grosze = (amount.Abs().Truncated(2) * 100).ToInt64();
    qint64 rest = grosze / 100;
    QStringList words{Format("%.2d/100", grosze % 100)};
    for (const Noun& noun : kNouns) {
        const int group = static_cast<int>(rest % 1000);
        if (group > 0 || &noun == kNouns)
            words = GroupInWords(group, noun) + words;
        rest /= 1000;
    }
    if (rest > 0)
        throw Error("Kwota jest zbyt duża, aby zapisać ją słownie.");
    if (grosze < 100)
        words.prepend("zero");
    return words.join(' ');
}
