/*
 * Checks the editors behind the office dictionaries of tests, clinics, wards and disease codes:
 * what they refuse, what they lock and what they store. Some tests open an editor form directly
 * with its keys; others go through Slu(), which finds a dictionary by name and opens its list or
 * editor as a dialog. For dialogs the script is registered with ExpectDialog first, and it runs
 * inside the call that opens the window, so the result can be checked only after that call
 * returns. The tests rely on the difference between the payer's entries, which are protected, and
 * the office's own.
 */
#include "drug_fixture.h"

#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "prescriptions/forms/dictionaries/item_editors.h"

class OfficeDictionaries : public DrugTest {};

TEST_F(OfficeDictionaries, ALabTestIsAddedFromItsDictionary)
{
    ExpectDialog([](FormDriver& editor) {
        EXPECT_EQ(editor.Title(), "Badanie laboratoryjne");
        editor.Fill("Nazwa:", "Transferyna");
        // Only the name is filled in, so the first attempt fails, and the focus is expected to
        // move to the missing field.
        ExpectMessage("Brak grupy.");
        editor.Click("Zatwierdź");
        EXPECT_TRUE(editor.HasFocus("Grupa:"));
        editor.Fill("Grupa:", "Biochemia").Click("Zatwierdź");
    });
    // An empty code asks for a new item; the call returns the code of the added one, which is
    // empty only if nothing was saved.
    const std::optional<QString> added = Slu().GetDict("QOLT&BADANIE_LAB").Impl().EditItem({});
    ASSERT_TRUE(added);
    EXPECT_EQ(Slu().GetItemName("QOLT&BADANIE_LAB", *added), "Transferyna");
    EXPECT_EQ(db::Scalar<QString>("SELECT grupa FROM badania_lab WHERE id_badania = :0", *added), "Biochemia");
}

TEST_F(OfficeDictionaries, ATestNameIsUniqueWhateverItsCase)
{
    db::Execute("INSERT INTO badania_diag (id_badania, nazwa, grupa) VALUES (9001, 'USG jamy brzusznej', 'USG'), "
                "(9002, 'RTG klatki', 'RTG')");
    auto editor = OpenForm<TfBadanieDiag>({.keys = {9002}, .allow = Op::Refresh | Op::Edit});
    editor.Fill("Nazwa:", "usg JAMY brzusznej");
    ExpectMessage("Badanie o podanej nazwie już istnieje.");
    editor.Click("Zatwierdź");
    // This differs from the record's own stored name only in case. It is accepted, so the
    // uniqueness check must leave out the record being edited.
    editor.Fill("Nazwa:", "rtg KLATKI").Click("Zatwierdź");
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwa FROM badania_diag WHERE id_badania = 9002"), "rtg KLATKI");
}

// The negative key marks a test of the payer: its name and group are locked, while the
// recommendations remain open to the office.
TEST_F(OfficeDictionaries, ThePayersTestsKeepTheirNames)
{
    db::Execute("INSERT INTO badania_lab (id_badania, nazwa, grupa) VALUES (-95, 'Morfologia pełna', 'Hematologia')");
    auto editor = OpenForm<TfBadanieLab>({.keys = {-95}, .allow = Op::Refresh | Op::Edit});
    EXPECT_FALSE(editor.IsEditable("Nazwa:"));
    EXPECT_FALSE(editor.IsEditable("Grupa:"));
    EXPECT_TRUE(editor.IsEditable("Zalecenia:"));
}

TEST_F(OfficeDictionaries, OwnCodesOfClinicsAndWards)
{
    struct Case {
        const char* list;
        const char* code;
        // A null refusal means that the code is accepted.
        const char* refusal;
    };
    // Gives the KARD case an existing code to collide with; the other cases need no prepared row.
    db::Execute("INSERT INTO wart_kodowa (slownik, kod, nazwa) VALUES ('PORADNIA_SPEC', 'KARD', 'Kardiologia')");
    const Case cases[] = {
        {"PORADNIA_SPEC", "1020", "Własny kod poradni nie może się zaczynać cyfrą."},
        {"ODDZIAL_SZPIT", "4A", "Własny kod oddziału nie może się zaczynać cyfrą."},
        {"PORADNIA_SPEC", "KARD", "Poradnia o podanym kodzie już istnieje."},
        {"PORADNIA_SPEC", "NEUR", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.code);
        auto editor =
            OpenForm<TfPoradniaSpecOddzialSzpit>({.keys = {test.list}, .start = Op::New, .allow = Op::Edit | Op::New});
        editor.Fill("Kod:", test.code).Fill("Nazwa:", "Nowa");
        if (test.refusal)
            ExpectMessage(test.refusal);
        editor.Click("Zatwierdź");
        // The result stays empty after a refusal and holds the new code after a save.
        EXPECT_EQ(editor->resultValue.AsString(), test.refusal ? QString() : QString(test.code));
    }
    EXPECT_FALSE(Slu().GetDict("QOLT&PORADNIA_SPEC").Impl().EditItem("1020")) << "the payer's code is not opened";
}

TEST_F(OfficeDictionaries, DiseaseCodes)
{
    ExpectMessage("Nie można dodawać kodów chorób do klasyfikacji ICD10");
    EXPECT_FALSE(Slu().GetDict("QOLT&KOD_CHOR^ICD10").Impl().EditItem({}));

    auto own = OpenForm<TfSluKodChoroby>({.start = Op::New, .allow = Op::Edit});
    EXPECT_TRUE(own.Shows("z zaakceptowaniem go przez NFZ"));
    // E11 already exists under ICD10. It is refused for an own code too, so the check spans the
    // classifications.
    own.Fill("Kod:", "E11").Fill("Nazwa:", "Infekcja").Fill("Opis:", "Własny opis");
    ExpectMessage("Choroba o podanym kodzie już istnieje.");
    own.Click("Zatwierdź");
    // Only the code is replaced; the name and description typed before the refusal are still in
    // the window and are saved with it.
    own.Fill("Kod:", "Z-01").Click("Zatwierdź");
    EXPECT_EQ(own->resultValue.AsString(), "Z-01");
    // The description is kept in txt and reached through txt_opis, so the join also proves that
    // the text row was written. The own code lands in classification ZZZ.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws('|', c.klasyf_ch, c.czy_zasadniczy, c.czy_wlasciwy, t.tresc) "
                                  "FROM kod_choroby c JOIN txt t ON t.id_txt = c.txt_opis WHERE c.kod_ch = 'Z-01'"),
              "ZZZ|0|1|Własny opis");

    auto payers = OpenForm<TfSluKodChoroby>({.keys = {"ICD10", "E11"}, .allow = Op::Edit | Op::Delete});
    EXPECT_FALSE(payers.IsEditable("Nazwa:"));
    EXPECT_FALSE(payers->Allows(Op::Delete));
}

TEST_F(OfficeDictionaries, AUsedDiseaseCodeIsNotDeleted)
{
    db::Execute("INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ZZZ', 'Z-02', 'Własna')");
    // Puts the code into the diagnoses of the earliest visit that has any, which makes it a used
    // one.
    db::Execute(
        "UPDATE chor_rozp SET klasyf_ch = 'ZZZ', kod_ch = 'Z-02' WHERE id_opi = (SELECT min(id_opi) FROM chor_rozp)");
    auto editor = OpenForm<TfSluKodChoroby>({.keys = {"ZZZ", "Z-02"}, .allow = Op::Edit | Op::Delete});
    // Refused at once, without the question.
    ExpectMessage("Nie można usunąć kodu choroby, który został wykorzystany w rozpoznaniach.");
    editor.Press("F8");
    EXPECT_EQ(ShownMessages().back().caption, "Tavrel") << "the box bears the program's title";
    EXPECT_TRUE(db::Exists("SELECT FROM kod_choroby WHERE kod_ch = 'Z-02'"));

    db::Execute("INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ZZZ', 'Z-03', 'Nieużywana')");
    auto unused = OpenForm<TfSluKodChoroby>({.keys = {"ZZZ", "Z-03"}, .allow = Op::Edit | Op::Delete});
    // An unused code is deleted only after this question is answered, unlike the used one above.
    ExpectMessage("Na pewno skasować?", Answer::Ok);
    unused.Press("F8");
    EXPECT_FALSE(db::Exists("SELECT FROM kod_choroby WHERE kod_ch = 'Z-03'"));
}

TEST_F(OfficeDictionaries, ThePayersTestsAreListedApart)
{
    db::Execute("INSERT INTO badania_lab (id_badania, nazwa, grupa) VALUES (-96, 'Glukoza refundowana', 'Biochemia'), "
                "(9096, 'Glukoza własna', 'Biochemia')");
    // The list first shows the own test, so its absence after the filter is due to the filter and
    // not to missing data.
    ExpectDialog([](FormDriver& list) {
        EXPECT_TRUE(list.Grid().Column("naz").contains("Glukoza własna"));
        list.Tick("Tylko refundowane");
        list.Press("F3");
        EXPECT_FALSE(list.Grid().Column("naz").contains("Glukoza własna"));
        list.Grid().Select("Glukoza refundowana").DoubleClick();
    });
    const std::optional<TDictItem> chosen = Slu().ChooseItem("QOLT&BADANIE_LAB");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, "-96");
}

namespace {

/// A control of the lab tests, as any screen has one.
class LabTestControl : public TfABFDSetsDlg {
    void Build() override
    {
        // The lookup is tied to the field "badanie" and names its dictionary, which is what lets
        // F2 open the chooser.
        SetContent(ui::Form{{"Badanie:", ui::Lookup{"badanie", "QOLT&BADANIE_LAB"}}}.Source(Inputs()));
    }
};

} // namespace

TEST_F(OfficeDictionaries, ATestAddedThroughAControlIsListed)
{
    auto form = OpenForm<LabTestControl>({.allow = Op::Refresh});
    ExpectDialog([](FormDriver& chooser) {
        // Registered inside the chooser's script, because the editor opens on top of the chooser
        // when the button below is clicked.
        ExpectDialog([](FormDriver& editor) {
            editor.Fill("Nazwa:", "Ferrytyna wolna").Fill("Grupa:", "Biochemia").Click("Zatwierdź");
        });
        chooser.Click("Nowa...");
        EXPECT_EQ(chooser.Grid().Cell("naz"), "Ferrytyna wolna") << "the list stands on the new test";
        EXPECT_TRUE(chooser.Grid().Column("naz").contains("Ferrytyna"));
        chooser.Press("F4");
    });
    // Both dialog scripts run during F2. When it returns, the chosen test is in the control, which
    // reads as the test's key and not its name.
    form.Focus("Badanie:").Press("F2").Press("Tab");
    EXPECT_EQ(form.Read("Badanie:"),
              db::Scalar<QString>("SELECT id_badania FROM badania_lab WHERE nazwa = 'Ferrytyna wolna'"));
}
