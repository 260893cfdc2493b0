#include "core/text/number_words.h"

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

/// What is left once the tens are named: a digit, or 10 to 19.
int LastWordOf(int number)
{
    return number % 100 < 20 ? number % 100 : number % 10;
}

} // namespace

QStringList BelowThousandInWords(int number)
{
    QStringList words{kHundreds[number / 100], kTens[number % 100 / 10], kBelowTwenty[LastWordOf(number)]};
    words.removeAll(QString());
    return words;
}

bool CountsAsFew(int number)
{
    return LastWordOf(number) >= 2 && LastWordOf(number) <= 4;
}
