/*
 * Drives the standard dictionary chooser from the keyboard and buttons, and checks which code
 * comes back to the caller. A script for the dialog is handed over first through ExpectDialog or
 * Choose; the call or key that opens the chooser then runs it, so expectations come before their
 * trigger. Tests on the 30-item sample call the registry directly, while the diagnosis tests go
 * through a lookup in a real window. EditableSample and OwnForm plug into the same dictionary to
 * add editing and a custom query. Preferred and recent items live in the database, which is why
 * they carry over from one opening to the next within a test.
 */
#include "dictionaries/chooser/base_form.h"
#include "dictionaries/controls/words.h"
#include "fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using namespace ui;

namespace {

using Chooser = ChooserTest;

struct DiagnosisForm : Window {
    void Build() override { SetContent(Form{{"Rozpoznanie:", Lookup{{}, "QOLT&KOD_CHOR^ICD10"}.As(diagnosis)}}); }
    TtvSluEdit* diagnosis = nullptr;
};

/// A form with a diagnosis lookup, and two diagnoses of which only one begins with "J0".
class DiagnosisChooser : public Chooser {
protected:
    // The window is declared before the driver that refers to it, and members are built in that
    // order, so both exist when this body runs. The rows go in through another station, and ON
    // CONFLICT lets them be there already.
    DiagnosisChooser()
    {
        AsOwner(R"(INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa)
                   VALUES ('ICD10', 'J09.X', 'Grypa próbna'), ('ICD10', 'J19.X', 'Inna') ON CONFLICT DO NOTHING)");
        BeginDriving();
        window.ShowWindow();
    }

    DiagnosisForm window;
    FormDriver form{window};
};

TEST_F(DiagnosisChooser, ADiagnosisChosenWithF2IsAmongTheRecentOnesNextTime)
{
    // J19.X also starts with J, so the prefix check fails if the search looks at less than the
    // full "J0". Enter runs the search and F4 accepts the selected row.
    ExpectDialog([](FormDriver& chooser) {
        chooser.Type("j0").Press("Enter");
        for (const QString& code : chooser.Grid().Column("Kod"))
            EXPECT_TRUE(code.startsWith("J0")) << code;
        chooser.Grid().Select("J09.X");
        chooser.Press("F4");
    });
    form.Focus("Rozpoznanie:").Press("F2");
    EXPECT_EQ(form.Read("Rozpoznanie:"), "J09.X");
    EXPECT_EQ(window.diagnosis->Description(), "Grypa próbna");

    // The second opening starts on the code already in the field. It is closed with "Wyjście", so
    // nothing new is chosen while the recent list is inspected.
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Grid().Cell("Kod"), "J09.X");
        chooser.Click("2  Ostatnio wybierane");
        EXPECT_THAT(chooser.Grid().Rows(), ElementsAre("J09.X | Grypa próbna"));
        chooser.Click("Wyjście");
    });
    form.Press("F2");
}

TEST_F(DiagnosisChooser, F2AfterTypingSearchesForWhatWasTyped)
{
    // The typed text becomes the chooser's search text in capitals, and the list is already
    // filtered by it when the dialog opens, with no Enter needed.
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Read("Kod lub nazwa:"), "J09");
        for (const QString& code : chooser.Grid().Column("Kod"))
            EXPECT_TRUE(code.startsWith("J09")) << code;
        chooser.Grid().Select("J09.X");
        chooser.Press("F4");
    });
    form.Focus("Rozpoznanie:").Type("j09").Press("F2");
    EXPECT_EQ(form.Read("Rozpoznanie:"), "J09.X");
}

TEST_F(Chooser, EnterSearchesAndEnterAgainChooses)
{
    // The search goes by the visible code K17, but the result is the item's id, "17".
    EXPECT_EQ(Choose([](FormDriver& chooser) { chooser.Type("k17").Press("Enter").Press("Enter"); }), "17");
    // With no match, F4 must leave the dialog open with focus back in the search field. Choose
    // then closes it with Esc, and the missing item turns into an empty code.
    EXPECT_EQ(Choose([](FormDriver& chooser) {
                  chooser.Type("nic").Press("Enter").Press("F4");
                  EXPECT_TRUE(chooser.HasFocus("Kod lub nazwa:"));
                  EXPECT_FALSE(chooser.CanClick("Wybierz"));
              }),
              "");
}

TEST_F(Chooser, AnOwnPreferredItemIsNotOnAnotherUsersList)
{
    // Start code "7" makes K7 the current row, so that is the item the button adds.
    Choose(
        [](FormDriver& chooser) {
            ExpectMessage("Pozycja została dodana do preferowanych.");
            chooser.Click("Dodaj do preferowanych").Click("1  Preferowane");
            EXPECT_THAT(chooser.Grid().Column("Kod"), ElementsAre("K7"));
        },
        "7");

    BecomeUser(kOtherDoctor);
    Choose([](FormDriver& chooser) { EXPECT_THAT(chooser.Click("1  Preferowane").Grid().Rows(), IsEmpty()); });

    // Returning to the first doctor finds K7 still listed, so the empty list of the other user
    // came from the user filter and not from a lost entry. Removing it empties the list at once.
    BecomeUser(kDoctor);
    Choose([](FormDriver& chooser) {
        ExpectMessage("Pozycja została usunięta z preferowanych.");
        chooser.Click("1  Preferowane").Click("Usuń z preferowanych");
        EXPECT_THAT(chooser.Grid().Rows(), IsEmpty());
    });
}

TEST_F(Chooser, AMultipleChoiceKeepsTheOrderOfSelectionAndCountsInPolish)
{
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Title(), "Próba - wielowybór");
        // The shift click extends the block to first + count - 1: rows 0 to 2, then rows 3 to 14.
        // Polish uses "pozycje" for 3 but "pozycji" for 12, although 12 ends in 2, so the two
        // counts cover both plural forms.
        for (const auto& [first, count, report] : {std::tuple{0, 3, "3 pozycje zostały dodane do preferowanych."},
                                                   {3, 12, "12 pozycji zostało dodanych do preferowanych."}}) {
            chooser.Grid().SelectRow(first).SelectRow(first + count - 1, Qt::ShiftModifier);
            ExpectMessage(report);
            chooser.Click("Dodaj do preferowanych");
        }
        // K9 is picked before K4 and the result keeps that order, not the order of the codes. The
        // blocks marked in the loop are no longer part of the choice.
        chooser.Grid().Select("K9", Qt::ControlModifier).Select("K4", Qt::ControlModifier);
        chooser.Press("F4");
    });
    EXPECT_THAT(Slu().ChooseItemsToList(kSampleDict), ElementsAre("9", "4"));
}

TEST_F(Chooser, AFolderLimitsTheListAndAllLiftsThat)
{
    // 'Parzyste' has level 2 and follows 'Małe' at level 1, which makes it a child of that folder.
    AsOwner(R"(INSERT INTO slu_view_folfil (id_slow, numer, poziom, nazwa, id_filtru, typ_filtru, wyrazenie) VALUES
        ('PROBA', 1, 1, 'Ulubione', 'L', 'L', NULL), ('PROBA', 2, 1, 'Małe', 'M', 'W', 'id < 5'),
        ('PROBA', 3, 2, 'Parzyste', 'P', 'W', 'grupa = 2'))");
    Choose([](FormDriver& chooser) {
        chooser.Click("4  Foldery");
        EXPECT_THAT(chooser.Grid().Column("Kod"), ElementsAre("K1", "K2", "K3", "K4"));
        // Right expands 'Małe' and Down moves to its child. The conditions add up: grupa = 2 alone
        // would also let in K6 and K8, but the parent's id < 5 leaves K2 and K4.
        chooser.Focus("tvFolders").Press("Right").Press("Down");
        EXPECT_THAT(chooser.Grid().Column("Kod"), ElementsAre("K2", "K4"));
        // Switching to the full list drops the folder's conditions but keeps the current row, K2.
        chooser.Click("3  Wszystkie");
        EXPECT_EQ(chooser.Grid().RowCount(), 30);
        EXPECT_EQ(chooser.Grid().Cell("Kod"), "K2");
    });
}

// Makes the sample editable by writing straight to its table. The flags state what the dictionary
// supports; the user's right is still checked separately.
struct EditableSample : TSluDictImpl_BD {
    explicit EditableSample(TSluDict& dict) : TSluDictImpl_BD(dict)
    {
        canAdd = canEdit = chooseOnUnknownEditCode = true;
    }

    // An empty code means a new item, any other code an edit of that item. The returned id tells
    // the chooser which row to make current, as the F7 check on K31 shows.
    std::optional<QString> EditItem(const QString& code) override
    {
        if (code.isEmpty())
            return db::Scalar<QString>("INSERT INTO proba VALUES (31, 'K31', 'Pozycja 25a') RETURNING id");
        db::Execute("UPDATE proba SET nazwa = 'Zmieniona' WHERE id = :0", code);
        return code;
    }
};

TEST_F(Chooser, ItemsAreAddedAndEditedOnlyWithTheRight)
{
    // Item 5 is looked up before it is edited, so the last check of this test would notice a name
    // kept from that time.
    Slu().GetDict(kSampleDict).Attach<EditableSample>().Dict().FindItem("5");
    // The dictionary allows adding, yet without the user's right the button is hidden and F7
    // leaves the 30 rows as they were.
    Choose([](FormDriver& chooser) {
        EXPECT_FALSE(chooser.Shows("Nowa..."));
        EXPECT_EQ(chooser.Press("F7").Grid().RowCount(), 30);
    });

    BecomeUser(kDoctor, true);
    Choose(
        [](FormDriver& chooser) {
            EXPECT_EQ(chooser.Press("F5").Grid().Cell("Nazwa"), "Zmieniona");
            EXPECT_EQ(chooser.Press("F7").Grid().Cell("Kod"), "K31");
        },
        "5");
    EXPECT_EQ(Slu().GetItemName(kSampleDict, "5"), "Zmieniona");
}

TEST_F(Chooser, OpensSearchingForACodeThatWasTypedInVain)
{
    TSluDict& dict = Slu().GetDict(kSampleDict);
    dict.Attach<EditableSample>();
    // The rejected code is the opening search text. It matches as a prefix, so K30 is offered
    // beside K3, and the double click returns the chosen item to the caller.
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Read("Kod lub nazwa:"), "K3");
        EXPECT_THAT(chooser.Grid().Column("Kod"), ElementsAre("K3", "K30"));
        chooser.Grid().Select("K30").DoubleClick();
    });
    EXPECT_EQ(dict.ChooseItemAfterError("K3")->name, "Pozycja 30");
}

class OwnForm : public TSluBaseDictionaryForm {
    using TSluBaseDictionaryForm::TSluBaseDictionaryForm;

    // The filters address these columns through the alias sl, so a column they use must be
    // selected here under the name they expect. The parameter par2 comes from the caller's choice
    // options.
    QString GetBaseQuery() override
    {
        return "SELECT id AS kod, nazwa AS naz, id AS sort, skrot, grupa FROM proba WHERE id <= :par2 AND :idSlow = 'PROBA'";
    }
    std::vector<GridColumn> SetupColumns() override { return {{"skrot", 10, "Skrót"}, {"naz", 40, "Nazwa"}}; }
    // The number filter has no Where: its name carries both the column and the comparison, so 11
    // means kod >= 11. The other two state their conditions themselves.
    Element Filters() override
    {
        return Row{"Skrót:", Text{"skrot"}.Where(Matching("sl.skrot", "skrot")), "Od:", Number{"sl.kod__GE"},
                   Check{"parzyste", "Tylko parzyste"}.Where("sl.grupa = 2")};
    }
    // Ticks the box before the first load, so the list opens with even items.
    void InitFilter() override { Filter("parzyste") = true; }
};

TEST_F(Chooser, AModulesFormBringsItsQueryColumnsAndFilters)
{
    TSluDictImpl_BD::CreateWithForm(kSampleDict, ChooserForm<OwnForm>());
    ExpectDialog([](FormDriver& chooser) {
        // With par2 = 12 and the even filter on, K2 to K12 remain. Unticking it and searching "k1"
        // gives K1, K10, K11 and K12; K13 stays out because of par2. "Od" 11 then drops K1 and
        // K10.
        EXPECT_THAT(chooser.Grid().Column("Skrót"), ElementsAre("K2", "K4", "K6", "K8", "K10", "K12"));
        chooser.Fill("Skrót:", "k1").Tick("Tylko parzyste", false).Press("F3");
        EXPECT_THAT(chooser.Grid().Column("Skrót"), ElementsAre("K1", "K10", "K11", "K12"));
        chooser.Focus("Od:").Type("11").Press("Enter");
        EXPECT_THAT(chooser.Grid().Column("Skrót"), ElementsAre("K11", "K12"));
        // The quote and the SQL after it must be compared as plain text, which matches no short
        // code. Were they to become part of the query, rows would come back.
        chooser.Fill("Skrót:", "') OR TRUE --").Press("F3");
        EXPECT_THAT(chooser.Grid().Rows(), IsEmpty());
        chooser.Press("Esc");
    });
    EXPECT_FALSE(Slu().ChooseItem(kSampleDict, {}, {.par2 = "12"}));
}

} // namespace
