/*
 * Works through the drug dictionaries and their editors, from entering a drug to choosing, viewing
 * and deleting it. The dictionaries are reached by Slu().ChooseItem, which returns the chosen
 * item, or as a form opened directly or from a chooser. Inside a dialog the handler given to
 * ExpectDialog drives the form, and control returns to the test when the dialog closes. Results
 * are then checked in the table lek, in the returned item or in the editor's resultValue. What a
 * form permits depends both on the operations it is opened with and on the rights of the logged-on
 * user.
 */
#include "drug_fixture.h"

#include "data/dictionaries/registry.h"
#include "prescriptions/forms/drugs/drug_dictionary.h"
#include "prescriptions/forms/drugs/drug_editors.h"
#include "prescriptions/forms/drugs/own_drug_choosers.h"

class DrugDictionary : public DrugTest {};

TEST_F(DrugDictionary, AnOwnDrugIsWrittenThroughItsDictionaryAndChosen)
{
    ExpectDialog([](FormDriver& list) {
        ExpectDialog([](FormDriver& editor) {
            editor.Fill("Nazwa handlowa:", "Amoksycylina").Fill("Postać:", "tabl.").Fill("Dawka:", "500 mg");
            editor.Fill("Ilość w opakowaniu:", "16");
            // The package amount is given without its unit, so the first confirmation is refused.
            // The editor stays open with its values, and adding the unit is enough for the second
            // one to pass.
            ExpectMessage("Brak jednostki miary leku w opakowaniu.");
            editor.Click("Zatwierdź");
            editor.Fill("jednostka", "tabl.").Click("Zatwierdź");
        });
        list.Click("Nowy");
        list.Click("Wybierz");
    });
    const std::optional<TDictItem> chosen = Slu().ChooseItem("QOLT&LEKI_WLASNE");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "Amoksycylina");
    // concat_ws skips nulls, so a field that was not saved would shorten the text and fail the
    // comparison. The last part is 0 because the editor leaves czy_osobna_rec unset, whereas
    // AddDrug writes 1.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws('|', postac, dawka, pojemnosc_opak, jednostka, czy_osobna_rec) "
                                  "FROM lek WHERE id_leku = :0",
                                  chosen->code),
              "tabl.|500 mg|16|tabl.|0");
}

TEST_F(DrugDictionary, TheEditorOfAnOwnDrugChecksTheAmounts)
{
    struct Case {
        const char* amount;
        const char* unit;
        const char* substance;
        const char* substanceUnit;
        const char* substanceName;
        const char* refusal;
    };
    // A null refusal means that the drug is accepted. Both amounts are optional, but a zero is not
    // the same as an empty field and is refused. An amount requires its unit, and an amount of the
    // substance its name too.
    const Case cases[] = {
        {"", "", "", "", "", nullptr},
        {"0", "tabl.", "", "", "", "Ilość w opakowaniu musi być dodatnia."},
        {"10", "", "", "", "", "Brak jednostki miary leku w opakowaniu."},
        {"", "", "0", "mg", "x", "Ilość substancji czynnej musi być dodatnia."},
        {"", "", "5", "", "x", "Brak jednostki miary substancji czynnej."},
        {"", "", "5", "mg", "", "Brak nazwy substancji czynnej."},
        {"10", "tabl.", "5", "mg", "Amoxicillinum", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.refusal ? test.refusal : "accepted");
        auto editor = OpenForm<TfLek>({.start = Op::New, .allow = Op::Refresh | Op::New});
        editor.Fill("Nazwa handlowa:", "Próbny");
        // Fields are addressed by their column names here, not by labels. Empty values are
        // skipped, so those fields stay as a new editor has them.
        for (const auto& [field, value] : {std::pair("pojemnosc_opak", test.amount),
                                           {"jednostka", test.unit},
                                           {"ilosc_subst_czynnej", test.substance},
                                           {"jedn_subst_czynnej", test.substanceUnit},
                                           {"nazwa_subst_czynnej", test.substanceName}})
            if (*value)
                editor.Fill(field, value);
        if (test.refusal)
            ExpectMessage(test.refusal);
        editor.Click("Zatwierdź");
        // A refused drug must leave no result, so the caller cannot mistake it for a saved one.
        EXPECT_EQ(editor->resultValue.HasValue(), test.refusal == nullptr);
    }
}

TEST_F(DrugDictionary, ACompoundedDrugNeedsItsComposition)
{
    auto editor = OpenForm<TfLekRecepturowy>({.start = Op::New, .allow = Op::Refresh | Op::New});
    editor.Fill("Nazwa:", "Maść cynkowa");
    ExpectMessage("Brak składu leku.");
    editor.Click("Zatwierdź");
    editor.Fill("Skład:", "Zinci oxydati 10,0").Click("Zatwierdź");
    // In SQL the two flags are joined as text, so "11" means that both are set. The test fills
    // neither of them in; they come with saving a compounded drug.
    EXPECT_EQ(db::Scalar<QString>("SELECT czy_recepturowy || czy_osobna_rec FROM lek WHERE id_leku = :0",
                                  editor->resultValue),
              "11");
}

TEST_F(DrugDictionary, APrescribedDrugIsOnlyMarkedAsDeleted)
{
    const int drug = AddDrug("Amoksycylina");
    // One line on a prescription is what makes the drug prescribed. Its row then has to survive
    // the deletion with czy_usuniety set, as the line still refers to it, while the editor reports
    // a null result.
    AddLine(AddPrescription(1, UserId()), drug, 1);
    auto editor = OpenForm<TfLek>({.keys = {drug}, .allow = Op::Refresh | Op::Edit | Op::Delete});
    ExpectMessage("Na pewno skasować?", Answer::Ok);
    editor.Click("Usuń");
    EXPECT_TRUE(editor->resultValue.IsNull());
    EXPECT_TRUE(db::Scalar<bool>("SELECT czy_usuniety FROM lek WHERE id_leku = :0", drug));
}

TEST_F(DrugDictionary, TheWindowChoosesFromTheDictionaryAndShowsTheDrugOtherwise)
{
    const int drug = AddDrug("Amoksycylina");
    ExpectDialog([](FormDriver& window) {
        window.Focus("Szukaj:").Type("amok").Press("Enter");
        window.Grid().Select("Amoksycylina tabl. 500 mg").DoubleClick();
    });
    const std::optional<TDictItem> chosen = Slu().ChooseItem("QOLT&LEKI");
    ASSERT_TRUE(chosen);
    // The dictionary returns its code as a text, which here holds the id_leku.
    EXPECT_EQ(chosen->code.toInt(), drug);

    // As the activity opens it: no choice, so a double click shows the drug.
    auto window = OpenForm<TfSlownikLekow>({.allow = Op::Refresh | Op::New | Op::Delete});
    window.Focus("Szukaj:").Type("amok").Press("Enter");
    ExpectDialog([](FormDriver& editor) {
        EXPECT_EQ(editor.Title(), "Dane leku");
        EXPECT_TRUE(editor.CanClick("Usuń"));
        editor.CloseWindow();
    });
    window.Grid().Select("Amoksycylina tabl. 500 mg").DoubleClick();
    EXPECT_FALSE(window.CanClick("Wybierz"));
}

TEST_F(DrugDictionary, WithoutTheRightTheDrugsAreOnlyLookedAt)
{
    AddDrug("Amoksycylina");
    // The window is opened with the same operations as for the doctor in the test above. Whatever
    // is missing below is therefore due to the rights of this user, not to the operations passed.
    LogOn("rejestracja");
    auto window = OpenForm<TfSlownikLekow>({.allow = Op::Refresh | Op::New | Op::Delete});
    EXPECT_FALSE(window.Shows("Nowy własny..."));
    EXPECT_FALSE(window.Shows("Nowy recepturowy..."));
    window.Focus("Szukaj:").Type("amok").Press("Enter");
    window.Grid().Select("Amoksycylina tabl. 500 mg");
    ExpectDialog([](FormDriver& editor) {
        EXPECT_FALSE(editor.CanClick("Usuń")) << "no deleting through Dane";
        EXPECT_FALSE(editor.IsEditable("Nazwa handlowa:"));
        editor.CloseWindow();
    });
    window.Click("Dane");
}

TEST_F(DrugDictionary, APharmindexPackageIsKeptOnceWhenChosen)
{
    // The same package is chosen twice. The first choice has to put it into lek and the second has
    // to find it there, so the count after the loop is 1 and not 2.
    for (int time = 0; time < 2; ++time) {
        ExpectDialog([](FormDriver& window) {
            window.Click("Baza leków");
            window.Focus("Szukaj:").Type("Gluko").Press("Enter");
            window.Grid().SelectRow(0).DoubleClick();
        });
        const std::optional<TDictItem> chosen = Slu().ChooseItem("QOLT&LEKI");
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->name, "Glukoprzyk");
    }
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM lek WHERE id_pharmind = '1' AND id_pharm_package = '1'"), 1);
}

TEST_F(DrugDictionary, WithoutPharmindexItsPageIsNotShown)
{
    // The table goes before the new logon, so the window is opened in a session that starts
    // without it.
    database.AtAnotherStation([] { db::Execute("DROP TABLE pharm_description CASCADE"); });
    LogOn("lekarz1");
    auto window = OpenForm<TfSlownikLekow>({.allow = Op::Refresh | Op::Edit | Op::Choice});
    ExpectMessage("Baza nie posiada informacji o słowniku leków Pharmindex");
    window.Click("Baza leków");
    // After the message the window stays on the own drugs instead of showing an empty page.
    EXPECT_EQ(window->ActiveSource(), DrugSource::Own);
}

TEST_F(DrugDictionary, TheChooserOfCompoundedDrugsTakesOneFromItsDictionary)
{
    const int drug = AddCompounded("Pasta cynkowa");
    auto chooser =
        OpenForm<TfLekiRecepturowe>({.allow = Op::Refresh | Op::Edit, .param = TfLekiRecepturowe::kUsersOwn});
    // The drug exists but has no prescription line, so the user's own list is empty. The
    // dictionary opened below does not have this limit and can still supply it.
    EXPECT_EQ(chooser.Grid().RowCount(), 0) << "never prescribed by this user";
    Handed handed;
    handed.Listen(*chooser);
    ExpectDialog([](FormDriver& list) { list.Grid().Select("Pasta cynkowa").DoubleClick(); });
    chooser.Click("Słownik leków recepturowych");
    ASSERT_EQ(handed.drugs.size(), 1u);
    EXPECT_EQ(handed.drugs[0].id_leku, drug);
    EXPECT_EQ(handed.drugs[0].opis, "Aqua ad 100,0");
}
