/*
 * Fixes the behaviour of the basic values: decimals, variants, Polish formats, code pages, ini
 * files, events and the error guard. Several tests walk a table of inputs and expected results, so
 * a new case is one more row. The tests share the short date format, which one of them changes and
 * puts back.
 */
#include "platform/values/code_page.h"
#include "platform/values/event.h"
#include "platform/values/format.h"
#include "platform/values/ini_file.h"
#include "platform/values/scoped.h"
#include "support/expectations.h"
#include "support/messages.h"

TEST(Decimal, ArithmeticIsExactAndHalvesGoAwayFromZero)
{
    // The text can keep trailing zeros, as 0.29 * 100 gives 29.00. Digits beyond the eighteenth
    // place are rounded, and a negative value that rounds to zero loses its sign.
    const std::pair<Decimal, const char*> cases[] = {
        {0.1_d + 0.2_d, "0.3"},
        {0.29_d * 100, "29.00"},
        {12.34_d - 20, "-7.66"},
        {1_d / 8, "0.125"},
        {(-2_d / 3).Rounded(4), "-0.6667"},
        {(0.625_d).Rounded(2), "0.63"},
        {(-0.625_d).Rounded(2), "-0.63"},
        {(-0.004_d).Rounded(2), "0.00"},
        {(2.999_d).Truncated(1), "2.9"},
        {Decimal::FromDouble(2.3), "2.3"},
        {(1234567.500000000000000000_d * 1000.250000000000000000_d), "1234876141.875"},
        {0.66666666666666666667_d, "0.666666666666666667"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.ToPlainString(), text);

    // Equality goes by value and ignores trailing zeros.
    EXPECT_EQ(12.50_d, 12.5_d);
    EXPECT_LT(-1.5_d, -1.25_d);
    EXPECT_THROW(1_d / 0, Error);
    // A product too large for the type is an error, as division by zero is, and not a wrapped
    // number.
    EXPECT_THROW(100000000000000000000000_d * 100000000000000000000000_d, Error);
}

TEST(Decimal, ReadsWhatPeopleType)
{
    // Spaces are skipped, and both comma and dot serve as the decimal sign.
    EXPECT_EQ(Decimal::Parse(u" 1 234,50"), 1234.5_d);
    EXPECT_EQ(Decimal::Parse(u"-.5"), -0.5_d);
    for (const QString text : {"", "-", ",", "1,2,3", "12a", "NaN"})
        EXPECT_FALSE(Decimal::Parse(text)) << text;
}

TEST(Variant, ComparesAcrossKinds)
{
    const QDate day(2024, 2, 29);
    // A string is read as the kind it meets, with a decimal comma allowed. A date equals its own
    // midnight, an invalid date equals null, and lists match element by element across kinds.
    const std::pair<Variant, Variant> equal[] = {
        {5, 5.00_d},
        {"5", 5},
        {"1", true},
        {2.5, "2,5"},
        {day, day.startOfDay()},
        {"2024-02-29", day},
        {QDate(), Variant::Null()},
        {std::vector{1, 2}, QStringList{"1", "2"}},
    };
    for (const auto& [left, right] : equal)
        EXPECT_EQ(left, right);

    // Two strings compare as text, so "05" comes before "5", but "9" against 10 compares as a
    // number. An unset variant comes before null, and null before 0 and the empty string.
    const std::pair<Variant, Variant> ascending[] = {
        {Variant(), Variant::Null()}, {Variant::Null(), 0}, {Variant::Null(), ""}, {"05", "5"}, {"9", 10}, {0, "abc"},
    };
    for (const auto& [left, right] : ascending)
        EXPECT_LT(left, right);
}

TEST(Variant, RefusesWhatDoesNotFitAndReadsNothingAsZero)
{
    EXPECT_THROW(Variant("abc").AsInt(), ConversionError);
    // 2^40 does not fit an int and is refused, not cut down.
    EXPECT_THROW(Variant(qint64{1} << 40).AsInt(), ConversionError);
    EXPECT_THROW(Variant("2023-02-29").AsDate(), ConversionError);
    EXPECT_EQ(Variant::Null().AsInt(), 0);
    EXPECT_FALSE(Variant().AsDate().isValid());
    // Asking for an optional keeps null apart from 0, which AsInt does not.
    EXPECT_EQ(Variant::Null().As<std::optional<int>>(), std::nullopt);

    int target = 0;
    EXPECT_EQ(Variant::Handle(&target).AsHandle<int*>(), &target);
    // A handle remembers its pointer type, so asking for another one is an error and not a blind
    // cast.
    EXPECT_THROW(Variant::Handle(&target).AsHandle<double*>(), ConversionError);
}

TEST(Formats, ArePolish)
{
    const QDateTime moment({2024, 3, 5}, {8, 7, 9});
    // An argument's own %s is not expanded again, and an index such as %1: picks the argument by
    // position. In dates mm is the month, but the minutes when it follows hh: the same moment
    // gives 03 and then 07.
    const std::pair<QString, const char*> cases[] = {
        {Format("%s: %d%% (%.2f)", "Żak", 5, 0.625_d), "Żak: 5% (0,63)"},
        {Format("%.3d|%02d|%3d|%-3s|%x", 7, 7, 7, "ą", 255), "007|07|  7|ą  |FF"},
        {Format("%1:s %0:s", "%s", "b"), "b %s"},
        {FormatNumber(1234567.5_d, ",0.00"), "1 234 567,50"},
        {FormatNumber(0.5_d, "0.####"), "0,5"},
        {FormatNumber(2, "0.##"), "2"},
        {FormatNumber(-0.004_d, "0.00 zł"), "0,00 zł"},
        {FormatNumber(7, "000"), "007"},
        {FormatDateTime(moment, "yyyy-mm-dd hh:mm:ss"), "2024-03-05 08:07:09"},
        {FormatDateTime(moment, "dddd, d mmmm yy \"godz.\" h:nn"), "wtorek, 5 marzec 24 godz. 8:07"},
        {FormatDate(QDate()), ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST(Formats, DatesAreReadInTheInstallationsOrder)
{
    // The old format is captured before the change and set again when the scope ends, so other
    // tests do not depend on the order they run in.
    const Finally restore([previous = ShortDateFormat()] { SetShortDateFormat(previous); });
    SetShortDateFormat("dd.mm.yyyy");
    // The two-digit year 49 is taken as 2049. A date written year first is read whatever order is
    // set.
    EXPECT_EQ(ParseDate(u"05.03.49"), QDate(2049, 3, 5));
    EXPECT_EQ(ParseDate(u"2024-03-05"), QDate(2024, 3, 5));
    EXPECT_EQ(ParseDateTime(u"5.3.1950 8:30"), QDateTime({1950, 3, 5}, {8, 30}));
    // An impossible hour gives an invalid value and no exception.
    EXPECT_FALSE(ParseDateTime(u"5.3.1950 25:00").isValid());
}

TEST(CodePages, KeepPolishLetters)
{
    // A character the code page lacks becomes a question mark. The same letters take different
    // bytes in different code pages.
    EXPECT_EQ(Encode("Łąś 漢"), QByteArray("\xA3\xB9\x9C ?"));
    EXPECT_EQ(Encode("ąś", CodePage::Latin2), QByteArray("\xB1\xB6"));
    EXPECT_EQ(Decode("\x9D\xA5", CodePage::Dos852), "Łą");
}

TEST(IniFile, KeepsSeparatorsInNamesAndValues)
{
    const QString path = ScratchFolder() + "/new/settings.ini";
    IniFile written(path);
    // The section holds a colon and a slash, the key a backslash, and the value an equals sign and
    // a comma. A second object reads the file, so all of them must survive the trip to disk.
    written.Write("host:5432/baza", "A\\B", "x=1, żółw");
    written.Write("gone", "k", "v");
    // Names match whatever their case: GONE erases "gone", and the reading below spells section
    // and key differently too.
    written.EraseSection("GONE");
    written.Save();

    const IniFile read(path);
    EXPECT_EQ(read.Sections(), QStringList{"host:5432/baza"});
    EXPECT_EQ(read.Read("HOST:5432/baza", "a\\b"), "x=1, żółw");
}

TEST(Events, HandlersMayRemoveThemselvesWhileRunning)
{
    Event<int(int)> event;
    // The handler clears the event that holds it and then still reads `kept` from its closure, so
    // the closure must outlive the call: 40 + 2 gives 42. An empty event answers 0.
    event = [&, kept = std::make_shared<int>(40)](int added) {
        event = nullptr;
        return *kept + added;
    };
    EXPECT_EQ(event(2), 42);
    EXPECT_EQ(event(2), 0);

    Broadcast<> broadcast;
    // Declared ahead of `first`, whose handler resets it in the middle of the broadcast; the
    // second handler must then be skipped.
    Subscription second;
    const Subscription first = broadcast.Subscribe([&] { second.reset(); });
    second = broadcast.Subscribe([] { FAIL() << "called after it was removed"; });
    broadcast();
}

TEST(Guard, ShowsErrorsAndSwallowsAborts)
{
    ExpectMessage("Zła data");
    EXPECT_FALSE(Guarded([] { throw Error("Zła data"); }));
    // An Abort also gives false but has no message to expect.
    EXPECT_FALSE(Guarded([] { throw Abort(); }));
    EXPECT_TRUE(Guarded([] {}));

    // What the standard library says is in English and for the developer: the user reads a Polish line.
    ExpectMessage("Za mało pamięci, aby wykonać tę operację.");
    EXPECT_FALSE(Guarded([] { throw std::bad_alloc(); }));
    ExpectMessage("Wystąpił nieoczekiwany błąd programu.");
    EXPECT_FALSE(Guarded([] { (void)std::vector<int>().at(3); }));
}
