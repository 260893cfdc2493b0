/*
 * Tests the registry behind Slu(), which resolves a dictionary id to one shared object and answers
 * by id and code. The id leads to a definition row, directly or through aliases that add their
 * conditions, or to a dictionary held in memory. Cached items last until their table is
 * invalidated, and a chooser installed by a module lasts until logout.
 */
#include "core/session_events.h"
#include "data/dictionaries/implementation.h"
#include "fixture.h"
#include "platform/values/scoped.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

class Registry : public DictionaryTest {
protected:
    // Type C makes the row an alias: lokalizacja names the target, and the filter
    // WAR_SEL_AKTUALNYCH holds the condition that narrows it.
    static void DefineAlias(const QString& name, const QString& target, const QString& condition = {})
    {
        db::Execute("INSERT INTO slu_defin_sl (id_slow, nazwa, rodz_lok, lokalizacja) VALUES (:0, 'Alias', 'C', :1)",
                    name, target);
        db::Execute("INSERT INTO slu_filtr (id_slow, id_filtru, wyrazenie) VALUES (:0, 'WAR_SEL_AKTUALNYCH', :1)", name,
                    condition);
    }
};

TEST_F(Registry, NamesItemsCurrentOrNotAndGivesNothingForOthers)
{
    Sample(3);
    db::Execute("UPDATE proba SET aktualna = FALSE WHERE id = 2");

    EXPECT_EQ(Slu().GetItemName("PROBA", "1"), "Pozycja 1");
    EXPECT_EQ(Slu().GetItemName(kSampleDict, "2"), "Pozycja 2");
    EXPECT_EQ(Slu().GetItemEditCode(kSampleDict, "3"), "K3");
    EXPECT_EQ(Slu().GetItemName(kSampleDict, "4"), "");
    EXPECT_EQ(Slu().GetItemName(kSampleDict, ""), "");
    EXPECT_FALSE(Slu().ItemExists(kSampleDict, "4"));
    // Lists offer current items only, so item 2 is missing here although its name was found above.
    EXPECT_THAT(Slu().GetItemNames(kSampleDict), ElementsAre("Pozycja 1", "Pozycja 3"));
    // The prefix is matched with its case: qolt is not taken for QOLT.
    EXPECT_THAT([] { Slu().GetItemName("qolt&PROBA", "1"); }, ThrowsMessage<ESluError>(HasSubstr("Nieznany słownik")));
}

TEST_F(Registry, AnAliasNarrowsTheDictionaryThatItNames)
{
    Sample(9);
    // Of nine items this drops 2 and 3, grupa = 1 drops 4 and 8, and the last condition drops 6, 7
    // and 9. Each condition needs its own brackets: joined bare, OR id = 8 would let item 8 in.
    db::Execute("UPDATE slu_defin_sl SET sprecyz_lok = 'id = 1 OR id > 3' WHERE id_slow = 'PROBA'");
    DefineAlias("PROBA^NIEP", "PROBA", "grupa = 1");
    DefineAlias("PROBA^MALE", "PROBA^NIEP", "id < 6 OR id = 8");

    TSluDict& dict = Slu().GetDict("PROBA^MALE");
    EXPECT_EQ(dict.Title(), "Próba");
    EXPECT_THAT(CodesOf(dict.GetItems(DictOrder::Code)), ElementsAre("1", "5"));
    EXPECT_EQ(dict.FindItem("8").status, DictStatus::NotFound);
}

TEST_F(Registry, RefusesBrokenDefinitions)
{
    // A and B name each other, so following the aliases has to stop with an error instead of going
    // round.
    DefineAlias("A", "B");
    DefineAlias("B", "A");
    DefineAlias("DONIKAD", "BRAK");
    db::Execute("INSERT INTO slu_defin_sl (id_slow, nazwa, rodz_lok) VALUES ('DZIWNY', 'Dziwny', 'X')");

    for (const auto& [id, message] : {std::pair{"A", "Brak definicji słownika"},
                                      {"DONIKAD", "Brak definicji słownika"},
                                      {"DZIWNY", "Niezaimplementowany typ slownika X"}})
        EXPECT_THAT([&] { Slu().GetItemName(id, "1"); }, ThrowsMessage<Error>(HasSubstr(message))) << id;
}

TEST_F(Registry, ADictionaryInMemoryKeepsItsOrderAndItsCodesUnique)
{
    TSluDict& dict =
        Slu().AddDict("MEM", {{.code = "Z", .name = "Żona"}, {.code = "M", .editCode = "m1", .name = "Mąż"}});

    EXPECT_THAT([&] { dict.AddMemoryItem({.code = "Z"}); }, ThrowsMessage<Error>("Brak unikalności kodu!"));
    // By name Mąż would precede Żona. The items stay in the order in which they were added, and
    // the refused duplicate has left no trace.
    EXPECT_THAT(CodesOf(dict.GetItems(DictOrder::Name)), ElementsAre("Z", "M"));
    EXPECT_EQ(dict.FindItemByEditCode("m1").code, "M");
    EXPECT_EQ(dict.FindItem("X").editCode, "? X ?");

    // Adding under the same id refills the existing object, so references such as dict stay valid.
    // QOLT is the prefix assumed when none is given.
    EXPECT_EQ(&Slu().AddDict("QOLT&MEM", {{.code = "N", .name = "Nowa"}}), &dict);
    EXPECT_THAT(Slu().GetItemNames("MEM"), ElementsAre("Nowa"));
}

TEST_F(Registry, InvalidatingATableRefreshesOnlyItsDictionaries)
{
    // The lookup fills the cache, and the UPDATE goes past the dictionary, so the old name stays
    // until the right table is invalidated.
    Sample(3).FindItem("1");
    db::Execute("UPDATE proba SET nazwa = 'Nowa'");

    Slu().InvalidateTable("pacjent");
    EXPECT_EQ(Slu().GetItemName(kSampleDict, "1"), "Pozycja 1");
    // The table is matched whatever its case: the definition's proba answers to PROBA.
    Slu().InvalidateTable("PROBA");
    EXPECT_EQ(Slu().GetItemName(kSampleDict, "1"), "Nowa");
}

TEST_F(Registry, AModulesChooserServesUntilLogout)
{
    Sample(3).FindItem("1");
    // Replaces the usual chooser for this test by one that picks nothing, so whatever is chosen
    // below comes from the module's own.
    const ScopedValue plain(DefaultChoosers().table, [](auto&, auto&) { return TDictItemArray(); });
    TSluDictImpl_BD::CreateWithForm(kSampleDict, [](TSluDictImpl&, const DictChoice& choice) {
        return TDictItemArray{{.code = choice.start.code, .name = "z okna"}, {.code = choice.params.par2}};
    });

    // The chooser returned "z okna" as the name, but the item is read from the dictionary again by
    // its code.
    EXPECT_EQ(Slu().ChooseItem(kSampleDict, "2")->name, "Pozycja 2");
    EXPECT_THAT(Slu().ChooseItemsToList(kSampleDict, "2", {.par2 = "3"}), ElementsAre("2", "3"));

    // The first call gets the event and the second raises it. The module's chooser is dropped, and
    // the one that picks nothing takes over.
    LoggingOut()();
    EXPECT_FALSE(Slu().ChooseItem(kSampleDict, "2"));
}

} // namespace
