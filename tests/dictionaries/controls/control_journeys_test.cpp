// The controls in a real edit dialog, from the keyboard to the table.
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "dictionaries/windows.h"
#include "forms/base/dialog_form.h"
#include "platform/ui/grid/grid.h"
#include "support/database.h"
#include "support/sample_dictionary.h"
#include "support/screens/form_driver.h"

namespace {

using namespace ui;

// Binds one control of each kind to a column of the single order, so a test can go from keystrokes
// to the stored row.
class OrderForm : public TfABFDSetsDlg {
    void Build() override
    {
        Query("SELECT * FROM zamowienie WHERE id = 1");
        SetContent(Form{
            {"Cena:", Number{"cena"}},
            {"Data:", Date{"termin"}},
            {Check{"pilne", "Pilne"}},
            {"Status:", Combo{"status", kSampleDict}},
            {"Pacjent:", Lookup{"id_pac", kSampleDict}},
        });
    }
};

// The same fields as cell editors. There is no column for pilne, so it stays null in the grid
// test.
class OrderGrid : public TfABFDSetsDlg {
    void Build() override
    {
        Query("SELECT * FROM zamowienie");
        SetContent(Grid{Col{"cena", 10, "Cena"}.Editor(Number{"cena"}),
                        Col{"termin", 14, "Data"}.Editor(Date{"termin"}),
                        Col{"status", 14, "Status"}.Editor(Combo{"status", kSampleDict}),
                        Col{"id_pac", 30, "Pacjent"}.Editor(Lookup{"id_pac", kSampleDict})});
    }
};

class ControlJourneys : public DatabaseTest {
protected:
    // The dictionary windows must be installed for F2 to open a chooser. Order 1 starts with
    // nothing but its id, so whatever else appears in the row was written by the form.
    ControlJourneys()
    {
        Slu().ClearDictionaries();
        InstallDictionaryWindows();
        CreateSampleDictionary(5);
        // Gives items 4 and 5 the same edit code, K4, for the test that must tell them apart.
        db::Execute("UPDATE proba SET skrot = 'K4' WHERE id = 5");
        db::Execute("CREATE TABLE zamowienie (id integer PRIMARY KEY, cena numeric(8, 2), termin date, pilne char(1),"
                    " status varchar(5), id_pac integer)");
        db::Execute("INSERT INTO zamowienie (id) VALUES (1)");
    }

    // Casts the whole row to text, so one comparison covers each column and also shows that the
    // others were left alone. A null appears as nothing between the commas.
    static QString Stored() { return db::Scalar<QString>("SELECT CAST(z AS text) FROM zamowienie z"); }
};

TEST_F(ControlJourneys, WhatIsTypedTickedAndChosenReachesTheRow)
{
    auto form = OpenForm<OrderForm>({.start = Op::Edit});
    // The row shows stored forms, not typed ones: the decimal comma becomes 12.50, the tick 1, and
    // the combo's "Pozycja 2" its code 2.
    form.Fill("Data:", "20240506").Tick("Pilne").Fill("Status:", "Pozycja 2");
    form.Focus("Cena:").Type("12,5").Press("F9");
    EXPECT_EQ(Stored(), "(1,12.50,2024-05-06,1,2,)");

    // The form stays open for editing after F9. An emptied date becomes null, while a cleared tick
    // is stored as 0.
    form.Fill("Data:", "").Tick("Pilne", false).Press("F9");
    EXPECT_EQ(Stored(), "(1,12.50,,0,2,)");
}

TEST_F(ControlJourneys, AnUnknownEditCodeStopsTheAccept)
{
    auto form = OpenForm<OrderForm>({.start = Op::Edit});
    // Leaving the field resolves the typed code, puts it in capitals and shows the item's name.
    form.Focus("Pacjent:").Type("k2").Press("Tab");
    EXPECT_EQ(form.Read("Pacjent:"), "K2");
    EXPECT_TRUE(form.Shows("Pozycja 2"));

    form.Focus("Pacjent:").Press("Ctrl+A").Type("xx");
    // The button and F9 must both stop at the unknown code, with focus kept in the field. Nothing
    // is stored, not even the K2 accepted earlier.
    ExpectMessage("Nieznany kod edycyjny: XX.");
    form.Click("Zatwierdź");
    EXPECT_TRUE(form.HasFocus("Pacjent:"));
    ExpectMessage("Nieznany kod edycyjny: XX.");
    form.Press("F9");
    EXPECT_EQ(Stored(), "(1,,,,,)");
}

TEST_F(ControlJourneys, TheChosenOneOfTwoItemsWithOneEditCodeIsStored)
{
    auto form = OpenForm<OrderForm>({.start = Op::Edit});
    ExpectDialog([](FormDriver& chooser) {
        chooser.Type("Poz").Press("Enter");
        chooser.Grid().Select("Pozycja 5");
        chooser.Press("F4");
    });
    // Tab leaves a field that shows K4, a code shared by two items. Looking it up again could give
    // item 4, so the id from the chooser has to survive, and 5 is stored.
    form.Focus("Pacjent:").Press("F2").Press("Tab");
    EXPECT_EQ(form.Read("Pacjent:"), "K4");
    form.Press("F9");
    EXPECT_EQ(Stored(), "(1,,,,,5)");
}

TEST_F(ControlJourneys, TheSameControlsEditTheCellsOfAGrid)
{
    auto form = OpenForm<OrderGrid>({.start = Op::Edit});
    // Cells take the same input as the form's controls: a decimal comma, a date without
    // separators, an item's name and a lower-case edit code, which is stored as id 2.
    form.Grid().Fill("Cena", "7,1").Fill("Data", "20240506").Fill("Status", "Pozycja 3").Fill("Pacjent", "k2");
    form.Press("F9");
    EXPECT_EQ(Stored(), "(1,7.10,2024-05-06,,3,2)");
}

} // namespace
