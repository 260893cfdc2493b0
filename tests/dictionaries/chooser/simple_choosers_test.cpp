/*
 * Covers the simpler choosers, for items in memory and for the generic database list, and the
 * editor of standard texts. Each test registers the dialog script first, then makes the call that
 * opens the dialog and checks what it returns. An accepted dialog yields a value, and a cancelled
 * one yields none.
 */
#include "dictionaries/chooser/generic_chooser.h"
#include "fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using SimpleChoosers = ChooserTest;

TEST_F(SimpleChoosers, AnItemHeldInMemoryComesBackWhole)
{
    const QString longName = "Żywienie dojelitowe w warunkach domowych, osobodzień";
    Slu().AddDict("MEM", {{.code = "1", .editCode = "ZD", .name = longName, .altName = "inna"},
                          {.code = "2", .name = "Badanie"},
                          {.code = "3", .name = "Zabieg"}});

    ExpectDialog([&](FormDriver& chooser) {
        // Sorting by name follows the Polish alphabet, where Ż comes after Z, so item 1 is last.
        // The current row is the start code "3".
        EXPECT_THAT(chooser.Grid().Column("Kod"), ElementsAre("2", "3", "1"));
        EXPECT_EQ(chooser.Grid().Cell("Kod"), "3");
        EXPECT_THAT(chooser.Click("wg kodu").Grid().Column("Kod"), ElementsAre("1", "2", "3"));
        chooser.Click("wg nazwy").Focus("edZnajdz").Type("ży").Press("F3");
        EXPECT_THAT(chooser.Grid().Column("Nazwa"), ElementsAre(longName));
        chooser.Press("Enter");
    });
    // The whole item comes back, including the edit code "ZD" that differs from its code.
    const auto item = Slu().ChooseItem("MEM", "3");
    ASSERT_TRUE(item);
    EXPECT_EQ(std::tie(item->code, item->editCode, item->name), std::tuple("1", "ZD", longName));

    // Without a start code no row is current, so F4 chooses nothing.
    ExpectDialog([](FormDriver& chooser) { chooser.Press("F4"); });
    EXPECT_FALSE(Slu().ChooseItem("MEM"));
}

TEST_F(SimpleChoosers, TheGenericOneSearchesNumbersAndKnowsTheUser)
{
    // The condition in the definition gets the logged-in doctor's id, 13, which leaves items 13 to
    // 30.
    AsOwner("UPDATE slu_defin_sl SET sprecyz_user = 'id >= :parUser' WHERE id_slow = 'PROBA'");
    TSluDictImpl_BD::CreateWithForm(kSampleDict, ChooserForm<TfSluChooseItemBD_TV>());

    EXPECT_EQ(Choose([](FormDriver& chooser) {
                  // Of those, the codes beginning with 1 are 13 to 19, seven rows, and F4 takes
                  // the first.
                  chooser.Click("wg kodu").Focus("edZnajdz").Type("1").Press("Enter");
                  EXPECT_EQ(chooser.Grid().RowCount(), 7);
                  chooser.Press("F4");
              }),
              "13");
}

TEST_F(SimpleChoosers, TheGenericOneKeepsAHandPickedFolder)
{
    AsOwner(R"(INSERT INTO slu_view_folfil (id_slow, numer, nazwa, id_filtru, typ_filtru)
               VALUES ('PROBA', 1, 'Ulubione', 'ULUB', 'L'))");
    TSluDictImpl_BD::CreateWithForm(kSampleDict, ChooserForm<TfSluChooseItemBD_TV>());

    Choose(
        [](FormDriver& chooser) {
            // F9 toggles membership: the first press puts K8 into the folder, the second takes it
            // out. Each press has its own message, expected just before it.
            ExpectMessage("Pozycja została dodana");
            chooser.Press("F9").Tick("Foldery");
            EXPECT_THAT(chooser.Grid().Column("Kod"), ElementsAre("K8"));
            ExpectMessage("Pozycja została usunięta");
            EXPECT_THAT(chooser.Press("F9").Grid().Rows(), IsEmpty());
        },
        "8");
}

using StandardTextEditor = ChooserTest;

TEST_F(StandardTextEditor, SavesOnlyWhatWasEditedAndAccepted)
{
    ExpectDialog([](FormDriver& editor) {
        EXPECT_FALSE(editor.CanClick("Zatwierdź"));
        // Enter adds a line break here and does not accept the text; F9 does.
        editor.Type("rano").Press("Enter").Type("wieczorem").Press("F9");
    });
    EXPECT_EQ(TSluSimpleText::EditStandardText("PORY"), "rano\nwieczorem");

    // Esc returns nothing and leaves the stored text as it was.
    ExpectDialog([](FormDriver& editor) { editor.Type("w nocy").Press("Esc"); });
    EXPECT_FALSE(TSluSimpleText::EditStandardText("PORY"));
    EXPECT_EQ(TSluSimpleText::GetStandardText("PORY"), "rano\nwieczorem");
}

} // namespace
