/*
 * Drives the lookup edit and the combo boxes for dictionary codes the way a user does, by typing,
 * key presses and clicks, against a sample dictionary of 400 items. A test shows a control, often
 * bound to the field kod of a row, and checks the stored code, the text on display and the
 * companion fields. The fixture replaces the chooser by a lambda that returns the item whose code
 * is in pick, so pick has to be set before the key that opens it. Statement counts show when a
 * list is read from the database.
 */
#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/registry.h"
#include "data/dictionaries/standard_texts.h"
#include "dictionaries/controls/words.h"
#include "platform/values/scoped.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/sample_dictionary.h"
#include "support/screens/control_sheet.h"

namespace {

/// Item 3 is no longer current, and items 4 and 5 share the edit code K4.
class DictControls : public DatabaseTest, public ControlSheet {
protected:
    DictControls()
    {
        Slu().ClearDictionaries();
        CreateSampleDictionary(400);
        // All items but 3 stay current, which leaves the 399 that the combo tests count on.
        db::Execute("UPDATE proba SET aktualna = id <> 3, skrot = CASE id WHEN 5 THEN 'K4' ELSE skrot END");
    }

    QString Stored() { return row["kod"].AsString(); }

    /// The item that the user will pick in the chooser; none cancels it.
    QString pick;
    int choosersShown = 0;
    ScopedValue<DictChooser> chooser{DefaultChoosers().table, [this](TSluDictImpl& impl, const DictChoice&) {
                                         ++choosersShown;
                                         return pick.isEmpty() ? TDictItemArray{}
                                                               : TDictItemArray{impl.FindByCode(pick, {})};
                                     }};
    TtvSluEdit* edit = nullptr;
    TtvSluComboBox* combo = nullptr;
};

TEST_F(DictControls, ATypedEditCodeIsResolvedOnceAndFillsTheCompanionFields)
{
    int changes = 0;
    Show(ui::Lookup{"kod", kSampleDict}.EditCodeField("tekst").NameField("opis").OnChange([&] { ++changes; }).As(edit));
    Retype("k12");
    Press(Qt::Key_Tab);
    EXPECT_EQ(edit->text(), "K12");
    EXPECT_EQ(edit->Description(), "Pozycja 12");
    EXPECT_EQ(Stored() + row["tekst"].AsString() + row["opis"].AsString(), "12K12Pozycja 12");
    EXPECT_EQ(changes, 1);

    Focus("kod");
    Retype("");
    // Posted without leaving the edit first: the emptied text still has to reach the row, and as
    // NULL, not as an empty string.
    row.Post();
    EXPECT_TRUE(row["kod"].IsNull());
    EXPECT_EQ(edit->Description(), "");
}

TEST_F(DictControls, AWrongEditCodeCannotBeLeftOrPostedButEscapeTakesItBack)
{
    AddRow({{"kod", "1"}});
    Show(ui::Lookup{"kod", kSampleDict}.As(edit));
    // The three ways a typed code can fail: XX belongs to no item, K3 to item 3, which is not
    // current, and K4 to both 4 and 5.
    for (const auto& [typed, message] : {std::pair{"xx", "Nieznany kod edycyjny: XX."},
                                         {"k3", "Nieaktualny kod edycyjny: K3."},
                                         {"k4", "Istnieje więcej niż jedna pozycja o kodzie K4."}}) {
        Retype(typed);
        ExpectMessage(message);
        ClickButton();
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_THAT(ErrorOf([&] { row.Post(); }), HasText(message));
    }
    EXPECT_EQ(clicks + choosersShown, 0);
    Press(Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "K1");
    ClickButton();
    EXPECT_EQ(Stored(), "1");
    EXPECT_EQ(clicks, 1);
}

TEST_F(DictControls, AFailedCodeCanOpenTheChooser)
{
    Show(ui::Lookup{"kod", kSampleDict}.ChooseOnError());
    Type("k4");
    ExpectMessage("więcej niż jedna");
    Press(Qt::Key_Return);
    // The chooser has come up once with pick still empty, which cancelled it; the second one
    // returns item 5, hence the count of 2.
    pick = "5";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Stored(), "5");
    EXPECT_EQ(choosersShown, 2);
}

TEST_F(DictControls, AnUntouchedCodeIsRefusedOnlyByAStrictEdit)
{
    AddRow({{"kod", "999"}});
    Show(ui::Lookup{"kod", kSampleDict}.As(edit));
    EXPECT_EQ(edit->Description(), "999: nieznany kod");
    Press(Qt::Key_Tab);
    EXPECT_FALSE(row.Editing());

    edit->strict = true;
    EXPECT_EQ(ErrorOf([&] { edit->SetCode("3"); }), "Pozycja \"3\" w słowniku \"QOLT&PROBA\" jest nieaktualna.");
    edit->SetCode("5");
    Focus("kod");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Stored(), "5") << "although its edit code is shared";

    // The new parameter takes item 5 off the dictionary's offer, so the strict edit now refuses a
    // code that nobody retyped.
    edit->SetDictPar1("2");
    Focus("kod");
    ExpectMessage("Nieznany kod edycyjny");
    Press(Qt::Key_Tab);
}

TEST_F(DictControls, AnExtraItemNeedsNoDictionaryAndNewParametersFireNothing)
{
    AddRow({{"kod", "0"}});
    Show(ui::Lookup{"kod", kSampleDict}.As(edit).OnChange([] { ADD_FAILURE(); }));
    edit->SetExtraItem("0", "WŁASNY", "Wpis ręczny");
    EXPECT_EQ(edit->Description(), "Wpis ręczny");
    AddRow({{"kod", "1"}});
    edit->SetDictPar1("2");
    EXPECT_EQ(edit->Description(), "1: nieznany kod");

    // Until here a change notice fails the test; the typing below does change the code, so the
    // handler has to go first.
    edit->onChange = nullptr;
    Retype("własny");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Stored(), "0");
    EXPECT_EQ(ErrorOf([&] { edit->SetDictId("QOLT&BRAK"); }), "Słownik 'QOLT&BRAK' nieznany w systemie.");
}

TEST_F(DictControls, CombosReadTheirListOnlyWhenItIsUsedAndThenOnce)
{
    AddRow({{"kod", "7"}});
    // Consults the dictionary before the counter starts, so that the statements this takes are not
    // counted against the combos.
    Slu().GetItemName(kSampleDict, "7");
    StatementCounter statements;
    ui::Elements combos(19, ui::Combo{"kod", kSampleDict});
    combos.insert(combos.begin(), ui::Combo{"kod", kSampleDict}.SortedBy(DictOrder::Code).As(combo));
    Show(ui::Column{combos});
    EXPECT_EQ(combo->currentText(), "Pozycja 7");
    EXPECT_EQ(statements.Count(), 0) << statements.Listing().toStdString();

    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(), "8");
    statements.Reset();
    combo->showPopup();
    EXPECT_EQ(combo->count(), 399);
    EXPECT_EQ(statements.Count(), 0);
}

TEST_F(DictControls, AComboShowsACodeThatItDoesNotOfferUntilAnotherIsChosen)
{
    AddRow({{"kod", "999"}});
    Show(ui::Combo{"kod", kSampleDict}.AllowEmpty().Shows(fsKodNazwa).TextField("opis").As(combo));
    EXPECT_EQ(combo->currentText(), "999");
    // The 399 current items, the empty one and the unoffered 999 make 401; once an offered item is
    // chosen, 400 remain.
    EXPECT_EQ(combo->ItemCount(), 401);
    AddRow({{"kod", "3"}});
    EXPECT_EQ(combo->currentText(), "K3 - Pozycja 3");
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(), "1");
    EXPECT_EQ(row["opis"].AsString(), "K1 - Pozycja 1");
    EXPECT_EQ(combo->ItemCount(), 400);
    Press(Qt::Key_Up);
    EXPECT_TRUE(row["kod"].IsNull());
}

TEST_F(DictControls, AnUnboundComboKeepsItsChoiceWhileThatIsOnOffer)
{
    Show(ui::Combo{{}, kSampleDict}.Extra("", "(wszystkie)").Extra("-1", "(żadna)").Initial("2").As(combo));
    combo->SetDictPar1("2");
    EXPECT_EQ(combo->GetCode(), "2");
    // Parameter 2 still offers item 2, parameter 1 does not, so the combo falls back on its first
    // entry, the extra one with the empty code.
    combo->SetDictPar1("1");
    EXPECT_EQ(combo->currentText(), "(wszystkie)");
    Press(Qt::Key_Down);
    EXPECT_EQ(combo->GetCode(), "-1");
    EXPECT_EQ(ErrorOf([&] { combo->ChangeDictParam(4, "x"); }), "Niewłaściwy nr parametru");
}

TEST_F(DictControls, ACheckComboKeepsTheTicksThatNewParametersStillOffer)
{
    TtvSluComboCheckList* box = nullptr;
    Show(ui::CheckCombo{{}, kSampleDict}.Initial("2,1").As(box));
    // Ticks are listed in the order of the items, not in that of the initial 2,1.
    EXPECT_EQ(box->GetDisplayText(), "Pozycja 1, Pozycja 2");
    box->SetDictPar1("2");
    EXPECT_EQ(box->GetCode(), "2");
}

TEST_F(DictControls, SuggestionsComeFromAStandardTextThatF2Edits)
{
    TSluSimpleText::SetStandardText("PORY", "rano\r\nwieczorem");
    // Takes the place of the text editor for this test: F2 saves a text of one line, so the two
    // suggestions shrink to one while the typed text stays.
    const ScopedValue editor(TSluSimpleText::Editor(), [](const QString& id) {
        TSluSimpleText::SetStandardText(id, "w nocy");
        return QString("w nocy");
    });
    TtvSimpleSluComboBox* box = nullptr;
    Show(ui::Suggest{"tekst", "PORY"}.As(box));
    Retype("co 8 h");
    EXPECT_EQ(box->ItemCount(), 2);
    Press(Qt::Key_F2);
    EXPECT_EQ(box->ItemCount(), 1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(row["tekst"].AsString(), "co 8 h");
}

} // namespace
