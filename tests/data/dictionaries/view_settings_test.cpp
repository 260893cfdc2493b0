/*
 * Tests what users keep for their dictionaries: view options, the history of choices, preferred
 * items and standard texts. A check usually saves through one settings object and reads through a
 * fresh one from Loaded, so the value has passed through the database. Options can be saved for
 * one dictionary or for all, for chosen users or for everybody, and the newest row that fits
 * applies.
 */
#include "data/dictionaries/preferred_items.h"
#include "data/dictionaries/standard_texts.h"
#include "data/dictionaries/view_settings.h"
#include "fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

using enum DictView;
using ViewSettings = DictionaryTest;

// Also makes the given user the current one and leaves it so: whatever follows runs as the user
// loaded last.
TSluDictionarySettings Loaded(const QString& dictName, int user = 11)
{
    AppCtxGeneral().SetUser({.id = user});
    TSluDictionarySettings settings(TSluDict("QOLT", dictName));
    settings.Load();
    return settings;
}

// Starts from the settings of user 11 for dictionary A, so ThisDictionary means A here, whoever
// the users are.
void SaveFont(int size, const std::vector<int>& users, SettingsScope scope)
{
    TSluDictionarySettings settings = Loaded("A");
    DictViewOptions options = settings.Options();
    options.fontSize = size;
    settings.SetOptions(options);
    settings.SaveForUsers(users, scope);
}

TEST_F(ViewSettings, ComeBackForTheVariantsOfADictionary)
{
    TSluDictionarySettings settings = Loaded("KOD_CHOR^ICD10");
    EXPECT_TRUE(settings.Options().globalPreferred);
    const DictViewOptions options{
        {{All}, {Preferred, false}, {Recent}}, Recent, "naz", true, false, true, true, 3, 14, 800, 600};
    settings.SetOptions(options);
    EXPECT_TRUE(settings.Modified());
    settings.SaveForCurrentUser();

    EXPECT_FALSE(settings.Modified());
    // Saved as KOD_CHOR^ICD10 and read back as KOD_CHOR: the variant after the ^ does not count in
    // the key.
    EXPECT_EQ(Loaded("KOD_CHOR").Options(), options);
    // Each view is stored as its number and a 1 or 0 for visible, joined by ^, in the order
    // chosen. Here 2=0 is the hidden Preferred.
    EXPECT_EQ(db::Scalar("SELECT widoki FROM slu_ustawienia"), "0=1^2=0^3=1");
}

TEST_F(ViewSettings, TheLatestSaveThatCoversTheUserAndTheDictionaryHolds)
{
    // Results come in the order A and B for user 11, then A and B for user 12. A font size of 10
    // means that nothing saved applies.
    const auto fonts = [] {
        return std::vector{Loaded("A", 11).Options().fontSize, Loaded("B", 11).Options().fontSize,
                           Loaded("A", 12).Options().fontSize, Loaded("B", 12).Options().fontSize};
    };
    SaveFont(11, {11}, SettingsScope::ThisDictionary);
    EXPECT_THAT(fonts(), ElementsAre(11, 10, 10, 10));
    SaveFont(12, {11}, SettingsScope::AllDictionaries);
    EXPECT_THAT(fonts(), ElementsAre(12, 12, 10, 10));
    // The newer row for everybody beats user 11's own older one for A, but does not touch B, where
    // 12 from the previous save remains.
    SaveFont(14, {kAllUsers}, SettingsScope::ThisDictionary);
    EXPECT_THAT(fonts(), ElementsAre(14, 12, 14, 10));
    SaveFont(16, {kAllUsers}, SettingsScope::AllDictionaries);
    // Only A for user 11 changes. User 13 is saved along with 11 but not read, and the others keep
    // the 16 saved for everybody.
    SaveFont(18, {11, 13}, SettingsScope::ThisDictionary);
    EXPECT_THAT(fonts(), ElementsAre(18, 16, 16, 16));
}

TEST_F(ViewSettings, AlwaysStartOnAVisibleView)
{
    db::Execute("INSERT INTO slu_ustawienia (kod_systemu, id_slow, id_uzytk) VALUES ('QOLT', 'A', 11)");
    // With each view hidden, All is shown after all. A hidden or unknown stored start gives way to
    // the visible view with the lowest number, so 3=1^2=1 starts on 2 although 3 is listed first.
    // The entries 1 and x yield no usable view.
    for (const auto& [views, stored, start] : {std::tuple{"2=0^3=0^0=0", 2, All},
                                               {"3=1^2=1^0=0", 0, Preferred},
                                               {"1=1^x=1^3=1", 1, Recent},
                                               {"2=1^0=1", 7, All}}) {
        db::Execute("UPDATE slu_ustawienia SET widoki = :0, pocz_widok = :1", views, stored);
        const DictViewOptions options = Loaded("A").Options();
        EXPECT_EQ(options.startView, start) << views;
        EXPECT_TRUE(options.IsVisible(start));
        // The row was inserted without a font size, and 6 is what a reader then gets, not the 10
        // of a user with no row.
        EXPECT_EQ(options.fontSize, 6);
    }
}

TEST_F(ViewSettings, TheHistoryKeepsTheLatestChoicesOnce)
{
    TSluDictionarySettings settings = Loaded("A");
    DictViewOptions options = settings.Options();
    options.historySize = 3;
    settings.SetOptions(options);
    settings.AddToHistory({"a", "b", "c"});
    // Choosing a again makes it recent instead of listing it twice. With room for three, b is now
    // the oldest and drops out.
    settings.AddToHistory({"a", "d"});
    EXPECT_THAT(settings.LoadLists().recent, UnorderedElementsAre("c", "a", "d"));
    EXPECT_THAT(Loaded("A", 12).LoadLists().recent, IsEmpty());

    // A size of zero not only refuses e but also empties what was kept before.
    options.historySize = 0;
    settings.SetOptions(options);
    settings.AddToHistory({"e"});
    EXPECT_THAT(settings.LoadLists().recent, IsEmpty());
}

TEST_F(ViewSettings, PreferredItemsAreOwnOrCommon)
{
    const TSluDictionarySettings settings = Loaded("A");
    // The count is of items really added: the second a is a duplicate, so three codes give 2.
    EXPECT_EQ(settings.AddToPreferred(PreferredOwner::User, {"a", "b", "a"}), 2);
    EXPECT_EQ(settings.AddToPreferred(PreferredOwner::Everybody, {"c"}), 1);
    // c is on the common list, so removing it as the user's own does nothing and only b is
    // counted.
    EXPECT_EQ(settings.RemoveFromPreferred(PreferredOwner::User, {"b", "c"}), 1);

    EXPECT_THAT(settings.LoadLists().userPreferred, ElementsAre("a"));
    const PersonalLists others = Loaded("A", 12).LoadLists();
    EXPECT_THAT(others.userPreferred, IsEmpty());
    EXPECT_THAT(others.commonPreferred, ElementsAre("c"));
}

using StoredLists = DictionaryTest;

TEST_F(StoredLists, AnItemIsListedOnceForEachSetOfParameters)
{
    // The two lists differ in the last parameter alone, which is enough to keep their items apart.
    const PreferredList mine{"QOLT", "TEKST_STD", "PREF", "11"};
    const PreferredList hers{"QOLT", "TEKST_STD", "PREF", "12"};

    EXPECT_TRUE(AddPreferredItem(mine, "7"));
    EXPECT_FALSE(AddPreferredItem(mine, "7"));
    // An item of blanks only is refused as if it were empty.
    EXPECT_FALSE(AddPreferredItem(mine, "  "));
    EXPECT_FALSE(RemovePreferredItem(hers, "7"));
    EXPECT_TRUE(RemovePreferredItem(mine, "7"));
}

TEST_F(StoredLists, SavingAStandardTextCreatesItWhenItIsNew)
{
    EXPECT_EQ(TSluSimpleText::GetStandardText("NOWY"), "");
    // A new text gets its id as its name. A later save replaces the text but must keep a name
    // given in the meantime, as Pory shows below.
    TSluSimpleText::SetStandardText("NOWY", "rano");
    EXPECT_EQ(TSluSimpleText::GetStandardTextWithName("NOWY").name, "NOWY");

    db::Execute("UPDATE slu_teksty SET nazwa = 'Pory' WHERE id_tekstu = 'NOWY'");
    TSluSimpleText::SetStandardText("NOWY", "rano\nwieczór");
    const auto [name, text] = TSluSimpleText::GetStandardTextWithName("NOWY");
    EXPECT_EQ(name, "Pory");
    EXPECT_EQ(text, "rano\nwieczór");
}

} // namespace
