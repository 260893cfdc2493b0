#include "core/text/money_words.h"

#include "core/text/number_words.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

namespace {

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
    return BelowThousandInWords(group) << (group == 1 ? noun.one : CountsAsFew(group) ? noun.few : noun.many);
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
