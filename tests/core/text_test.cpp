/*
 * Checks the text helpers by plain input and output: splitting and replacing tokens, capitalizing
 * names, writing SQL literals, spelling amounts, and converting dates and versions. The tests
 * share no state, and each calls its functions directly. Many cases sit at a boundary, such as an
 * empty token, a missing delimiter or a day that doesn't exist.
 */
#include "core/conversions.h"
#include "core/dates.h"
#include "core/text/characters.h"
#include "core/text/money_words.h"
#include "core/text/sql_literals.h"
#include "core/text/tokens.h"
#include "platform/values/error.h"

#include <gmock/gmock.h>

using TextCases = std::vector<std::pair<QString, QString>>;

TEST(Tokens, EmptyTokensCount)
{
    // Token numbers start at 0 and the empty token takes number 2, so c is number 3.
    EXPECT_EQ(GetToken("a;b;;c", ";", 3), "c");
    EXPECT_EQ(GetToken("a;b;;c", ";", 4), "");
    EXPECT_EQ(GetTextFromToken("a;b;;c", ";", 1), "b;;c");
    // A gap in the middle stays as an empty item, but nothing is added for the end after the last
    // delimiter.
    EXPECT_EQ(SplitToList("a;;b;", ";"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(PosOfNth(".", "1.2.3", 2), 3);
    EXPECT_EQ(PosOfNth(".", "1.2", 3), -1);
}

TEST(Tokens, DecodeValueTakesAnOddLastItemAsTheDefault)
{
    // The list reads as the pairs 1 to A and 2 to B, with X left over. Only keys are matched, so A
    // falls to X; with nothing left over the value itself comes back.
    EXPECT_EQ(DecodeValue(" 2 ", "1,A,2,B,X"), "B");
    EXPECT_EQ(DecodeValue("A", "1,A,2,B,X"), "X");
    EXPECT_EQ(DecodeValue("5", "1,A"), "5");
}

TEST(Tokens, OnlyGivenPartsAreJoined)
{
    EXPECT_EQ(JoinGiven({"05-300", "", "Mińsk"}), "05-300 Mińsk");
    EXPECT_EQ(JoinGiven({"", "tel.: 1"}, ", "), "tel.: 1");
    EXPECT_EQ(JoinGiven({"", ""}, "\n"), "");
    EXPECT_EQ(JoinGiven({" ", "a"}, ","), " ,a") << "a blank part is given";
}

TEST(Tokens, PrintedTextsBreakTheirLinesWithLfAlone)
{
    EXPECT_EQ(WithLfBreaks("a\r\nb\n\rc\rd\ne"), "a\nb\ncd\ne");
}

TEST(Tokens, DelimitedContentIsReplacedAndTheDelimitersStay)
{
    QString text = "a<1>b<2>";
    const auto next = ReplaceDelimitedToken(text, 0, "xx", {"<", ">"});
    // The result is the offset just behind the closing delimiter. The first call gives 5, where
    // this search starts, and this one gives 10, the length of the whole text.
    EXPECT_EQ(ReplaceDelimitedToken(text, next, "y", {"<", ">"}, OldContent::KeptInFront), 10);
    EXPECT_EQ(text, "a<xx>b<2y>");
    EXPECT_FALSE(ReplaceDelimitedToken(text, 10, "z", {"<", ">"}));
    EXPECT_THROW(ReplaceDelimitedToken(text, 0, "z", {"<", "]"}), Error);
}

TEST(Tokens, BracketsAreExpandedFromTheInsideOut)
{
    const auto replacer = [](const QString& name) -> std::optional<QString> {
        const QMap<QString, QString> values{{"n", "1"}, {"v1", "one"}, {"again", "{n}"}};
        return values.contains(name) ? std::optional(values[name]) : std::nullopt;
    };
    // The inner {n} becomes 1 first, which makes the outer name v1 and then one. Unknown names and
    // unpaired brackets stay, and the {n} that came out of again is left unless Rescan asks for
    // another pass.
    EXPECT_EQ(ReplaceBracketedExpressions("}{v{n}} {x} {again} {", '{', '}', replacer), "}one {x} {n} {");
    EXPECT_EQ(ReplaceBracketedExpressions("{again}", '{', '}', replacer, Rescan::Yes), "1");
}

TEST(CapitalizeName, KnowsParticlesAndWholeRomanNumerals)
{
    // Numerals are recognized only as whole words, so ii becomes II while the vi in violetta and
    // the iv in ivanov are treated as ordinary letters.
    for (const auto& [typed, expected] : TextCases{{"ŁUCJA LIS-ŻAK", "Łucja Lis-Żak"},
                                                   {"ADAM Z LASU", "Adam z Lasu"},
                                                   {"UL. JANA PAWŁA ii 5", "ul. Jana Pawła II 5"},
                                                   {"al. jana xxiii", "al. Jana XXIII"},
                                                   {"mieszka i", "Mieszka I"},
                                                   {"anna violetta ivanov", "Anna Violetta Ivanov"},
                                                   {"jan van vić", "Jan van Vić"}})
        EXPECT_EQ(CapitalizeName(typed), expected);
    EXPECT_EQ(CapitalizeName("ADAM Z ul. polnej", Particles::Capitalized), "Adam Z Ul. Polnej");
}

TEST(SqlLiterals, QuotesCannotEscape)
{
    EXPECT_EQ(QuoteSqlLiteral("abc"), "'abc'");
    EXPECT_EQ(QuoteSqlLiteral(R"(O'B\)"), R"(E'O\'B\\')");
    EXPECT_EQ(CommaListToQuotedList(" 'a', b,,c, "), "a','b','c");
    EXPECT_EQ(BuildInOrEqualCondition("k", "a',b"), "k IN ('a''','b')");
    EXPECT_EQ(BuildInOrEqualCondition("k", "\"a\""), "k = 'a'");
    EXPECT_EQ(BuildInOrEqualCondition("k", {}, NoValues::MatchNull), "k IS NULL");
    EXPECT_TRUE(IsSelectOnly(" select x from t"));
    EXPECT_THROW(CheckSelectOnly("select x from t; delete from t"), Error);
}

TEST(AmountInWords, DeclinesEachGroup)
{
    // The noun follows the end of the number: 22 takes złote, but 112 ends in a teen and takes
    // złotych, as does 21. Digits past the second decimal are cut, not rounded, so 112,349 gives
    // 34.
    for (const auto& [amount, words] : TextCases{{"0,5", "zero złotych 50/100"},
                                                 {"1", "jeden złoty 00/100"},
                                                 {"-22", "dwadzieścia dwa złote 00/100"},
                                                 {"112,349", "sto dwanaście złotych 34/100"},
                                                 {"1001", "jeden tysiąc jeden złoty 00/100"},
                                                 {"2300,05", "dwa tysiące trzysta złotych 05/100"},
                                                 {"5000", "pięć tysięcy złotych 00/100"},
                                                 {"1000021", "jeden milion dwadzieścia jeden złotych 00/100"}})
        EXPECT_EQ(AmountInWords(Variant(amount).AsDecimal()), words);
}

TEST(Dates, AreReadWrittenAndSubtracted)
{
    const QDate day(2023, 3, 1);
    for (const char* text : {"2023-03-01", "2023.03.01", "01.03.2023", "01-03-2023"})
        EXPECT_EQ(ParseDateAnyFormat(text), day) << text;
    EXPECT_THROW(IsoStrToDate("2023-02-30"), ConversionError);
    EXPECT_THROW(ReplaceDateParts(day, 0, 2, 30), ConversionError);
    EXPECT_EQ(FormatDateIso(QDateTime(day, {8, 5}), IsoFormat::Minute), "2023-03-01 08:05");
    EXPECT_EQ(FormatDateIso(day, IsoFormat::Month), "2023-03");
    EXPECT_EQ(FormatDateIso(Variant::Null()), "");
    // The days fit a borrow of 31 that takes one month off: 1 - 31 + 31 = 1 here, and 1 - 2 + 31 =
    // 30 in the next check, where the earlier date comes first.
    EXPECT_EQ(DateDiffYMD(day, {2023, 1, 31}), (DateDifference{0, 1, 1}));
    EXPECT_EQ(DateDiffYMD({2020, 3, 2}, day), (DateDifference{2, 11, 30}));
    // The ranges share a single day, which is enough because both ends are inclusive.
    EXPECT_TRUE(DateRangesOverlap(day, day.addDays(5), day.addDays(-3), day));
}

TEST(Conversions, FallBackAndCompareVersions)
{
    EXPECT_EQ(VarCoalesce("  ", 5), 5);
    EXPECT_EQ(VarToIntDef("1x", 7), 7);
    EXPECT_EQ(VarToDecimalDef("1,5"), 1.5_d);
    // Compared as whole numbers, 5 is less than 12; compared as fractions, .5 is more than .12.
    EXPECT_EQ(CompareVersions("1.5", "1.12"), -1);
    EXPECT_EQ(CompareVersions("1.5", "1.12", -1, VersionParts::Fractions), 1);
    EXPECT_EQ(CompareVersions("1.5.9", "1.5", 2), 0);
    EXPECT_EQ(CompareVersions("1.5.0", "1.5"), 0);
}
