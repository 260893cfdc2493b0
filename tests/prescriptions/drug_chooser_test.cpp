/*
 * Drives the forms that offer drugs for a prescription and checks which rows they list and which
 * drug they hand over. A test writes drugs, prescriptions and lines straight into the database,
 * opens a chooser with its keys and allowed operations, and reads the grid by its displayed texts.
 * A double click or a button then passes TLek values to a Handed, which has to listen before the
 * choice is made. Forms that are already open see later writes after a refresh, which the tests
 * force with Enter. Expected dialogs and messages are registered before the click that raises
 * them.
 */
#include "drug_fixture.h"

#include "prescriptions/forms/drugs/history_choosers.h"
#include "prescriptions/forms/drugs/own_drug_choosers.h"

#include <functional>

namespace {

// Refresh lets a chooser list its drugs and Edit lets it hand them out.
// WithoutEditNothingIsHandedOut opens the same form with Refresh alone and receives nothing.
constexpr Operations kChoosing{Op::Refresh, Op::Edit};

} // namespace

class OwnDrugs : public DrugTest {};

TEST_F(OwnDrugs, TypingNarrowsTheListAfterTheMinimumLength)
{
    // The setting asks for three characters. "am" has two and lists nothing, although both names
    // begin with it; "amo" has three and matches Amoksycylina but not Amlodypina. It is written
    // before the form opens, so it already applies to the empty list checked first.
    WriteSetting("SYSTEM.SLU_LEK_FILTR_ZNAK", 'X', 3);
    AddDrug("Amoksycylina");
    AddDrug("Amlodypina Bis");
    auto chooser = OpenForm<TfLekiWlasne>({.allow = kChoosing});
    EXPECT_EQ(chooser.Grid().RowCount(), 0) << "nothing before enough is typed";

    chooser.Focus("Szukaj:").Type("am");
    // The expected outcome is that nothing changes, so there is no condition to wait for. A fixed
    // pause gives the typing timer its chance to fire before the count is read.
    QTest::qWait(500);
    Settle();
    EXPECT_EQ(chooser.Grid().RowCount(), 0);

    chooser.Type("o");
    EXPECT_TRUE(WaitUntil([&] { return chooser.Grid().RowCount() == 1; })) << "the timer lists the match";
    EXPECT_EQ(chooser.Grid().Column("nazwa"), QStringList{"Amoksycylina tabl. 500 mg"});

    // Backspace takes the text back to "am", below the minimum, and the old match must go. There
    // is no waiting here, because Enter refreshes without the timer.
    chooser.Press("Backspace").Press("Enter");
    EXPECT_EQ(chooser.Grid().RowCount(), 0) << "Enter refreshes at once";
}

TEST_F(OwnDrugs, AChoiceHandsTheDrugWithItsFlags)
{
    const int drug = AddDrug("Amoksycylina");
    // This row differs from an own drug by its id_bazyl. It also begins with "amoks", so the
    // single row expected below proves that the list leaves such copies out.
    db::Execute("INSERT INTO lek (nazwa, id_bazyl) VALUES ('Amoksycylina z bazy', '123456')");
    auto chooser = OpenForm<TfLekiWlasne>({.allow = kChoosing});
    Handed handed;
    handed.Listen(*chooser);

    chooser.Focus("Szukaj:").Type("amoks").Press("Enter");
    ASSERT_EQ(chooser.Grid().RowCount(), 1) << "an outside drug's copy is no own drug";
    chooser.Grid().Select("Amoksycylina tabl. 500 mg").DoubleClick();

    ASSERT_EQ(handed.drugs.size(), 1u);
    const TLek& chosen = handed.drugs[0];
    // The grid shows name, form and dose as one text, while the handed drug keeps them apart,
    // hence the bare name. The amounts and czy_osobna_rec come from the row that AddDrug wrote;
    // czy_ilosc_slownie was not given there and arrives as false.
    EXPECT_EQ(chosen.id_leku, drug);
    EXPECT_EQ(chosen.nazwa, "Amoksycylina");
    EXPECT_EQ(chosen.pojemnosc_opak, 16);
    EXPECT_EQ(chosen.jednostka, "tabl.");
    EXPECT_TRUE(chosen.czy_osobna_rec);
    EXPECT_FALSE(chosen.czy_ilosc_slownie);
}

TEST_F(OwnDrugs, TheTypedBeginningFindsItsNamesInOrder)
{
    for (const char* name : {"Łagodzin", "Łagodzin forte", "Lagodzin", "Ług 10%", "Ług_b", "Ługi\\x", "Łuk"})
        AddDrug(name, "maść", "");
    auto chooser = OpenForm<TfLekiWlasne>({.allow = kChoosing});
    // Letter case is ignored but Polish letters count, so "lag" does not find Łagodzin. An
    // underscore stands for one character of any kind: "ług_" finds "Ług 10%", "Ług_b" and
    // "Ługi\x". A percent sign stands for any run, even an empty one, so "łu%k" finds Łuk. A
    // backslash is taken literally, and a trailing space is kept, so "łuk " finds nothing.
    const std::pair<const char*, QStringList> cases[] = {
        {"łagodzin", {"Łagodzin maść", "Łagodzin forte maść"}},
        {"ŁAGODZIN F", {"Łagodzin forte maść"}},
        {"lag", {"Lagodzin maść"}},
        {"ług", {"Ług 10% maść", "Ług_b maść", "Ługi\\x maść"}},
        {"ług 10%", {"Ług 10% maść"}},
        {"ług_", {"Ług 10% maść", "Ług_b maść", "Ługi\\x maść"}},
        {"ługi\\", {"Ługi\\x maść"}},
        {"łu%k", {"Łuk maść"}},
        {"łuk ", {}},
    };
    for (const auto& [typed, names] : cases) {
        chooser.Fill("Szukaj:", typed).Press("Enter");
        EXPECT_EQ(chooser.Grid().Column("nazwa"), names) << typed;
    }
}

TEST_F(OwnDrugs, WithoutEditNothingIsHandedOut)
{
    AddDrug("Amoksycylina");
    auto chooser = OpenForm<TfLekiWlasne>({.allow = Op::Refresh});
    Handed handed;
    handed.Listen(*chooser);
    // Nothing has been typed, yet the drug can be selected: without the minimum length set in the
    // first test, the list is filled on opening. Both ways to choose are tried, the double click
    // and the direct call.
    chooser.Grid().Select("Amoksycylina tabl. 500 mg").DoubleClick();
    chooser->ChooseCurrentDrug();
    EXPECT_TRUE(handed.drugs.empty());
}

TEST_F(OwnDrugs, CompoundedDrugsOfTheUserOrOfAll)
{
    const int prescribed = AddCompounded("Maść cynkowa");
    AddCompounded("Pasta cynkowa");
    // This line, on a prescription issued by the current user, is what puts the ointment into the
    // user's own list. The paste has no line and stays out.
    AddLine(AddPrescription(3, UserId()), prescribed, 1);

    auto own = OpenForm<TfLekiRecepturowe>({.allow = kChoosing, .param = TfLekiRecepturowe::kUsersOwn});
    EXPECT_EQ(own.Grid().Column("nazwa"), QStringList{"Maść cynkowa"});
    EXPECT_FALSE(own.Shows("Grupa:"));

    // With this parameter the list no longer depends on prescriptions. "Maść z mocznikiem" is not
    // written by the test; it comes with the demo data.
    auto all = OpenForm<TfLekiRecepturowe>({.allow = kChoosing, .param = 2});
    EXPECT_EQ(all.Grid().Column("nazwa"), (QStringList{"Maść cynkowa", "Maść z mocznikiem", "Pasta cynkowa"}));
    all.Focus("Szukaj:").Type("maść c").Press("Enter");
    EXPECT_EQ(all.Grid().Column("nazwa"), QStringList{"Maść cynkowa"});
    // The filter "maść c" still hides the paste, so it is cleared before the paste can be
    // selected.
    all.Fill("Szukaj:", "").Press("Enter");

    Handed handed;
    handed.Listen(*all);
    all.Grid().Select("Pasta cynkowa").DoubleClick();
    ASSERT_EQ(handed.drugs.size(), 1u);
    EXPECT_TRUE(handed.drugs[0].czy_recepturowy);
    // AddCompounded does not write czy_osobna_rec, yet a compounded drug is handed over with it
    // set.
    EXPECT_TRUE(handed.drugs[0].czy_osobna_rec);
    EXPECT_EQ(handed.drugs[0].opis, "Aqua ad 100,0");
}

class DrugHistory : public DrugTest {};

TEST_F(DrugHistory, GroupedShowsTheLatestLineOfEachDrug)
{
    const int drug = AddDrug("Amoksycylina");
    // The lines are written out of date order, so insertion order cannot pass for the latest date.
    // Their frequencies 3, 2, 4 and 1 tell them apart: two share today's prescription, and the one
    // written first has the lower id, so the grouped row must read "2 x 1 tabl.".
    AddLine(AddPrescription(30, UserId()), drug, 3);
    const int today = AddPrescription(0, UserId());
    const int latest = AddLine(today, drug, 2);
    AddLine(today, drug, 4); // the same day: the lower line id wins
    AddLine(AddPrescription(10, UserId()), drug, 1);

    auto history = OpenForm<TfLekiHistoria>({.keys = {kPatient}, .allow = kChoosing});
    EXPECT_EQ(history.Grid().Column("dawkowanie_wysw"), QStringList{"2 x 1 tabl."});
    EXPECT_EQ(history.Grid().Titles().mid(2, 2), (QStringList{"Ost. dawkowanie", "Data ost. recepty"}));

    Handed handed;
    handed.Listen(*history);
    history.Grid().SelectRow(0).DoubleClick();
    ASSERT_EQ(handed.drugs.size(), 1u);
    EXPECT_EQ(handed.drugs[0].dawkowanie_czestosc, 2);
    EXPECT_EQ(handed.drugs[0].liczba_opak, 2);
    EXPECT_EQ(handed.drugs[0].dawkowanie_jednostka, "tabl.");
    EXPECT_EQ(db::Scalar<int>("SELECT dawkowanie_czestosc FROM recepta_leki WHERE id_wpisu = :0", latest), 2);

    // Without grouping all four lines appear, and the dosage column loses the "Ost." from its
    // title because it no longer means the last one.
    history.Tick("Grupuj", false);
    EXPECT_EQ(history.Grid().RowCount(), 4) << "every line";
    EXPECT_EQ(history.Grid().Titles().at(2), "Dawkowanie");
}

TEST_F(DrugHistory, ChronicDrugsTakeTheLatestChronicLine)
{
    const int amoxicillin = AddDrug("Amoksycylina");
    const int ramipril = AddDrug("Ramipryl", "tabl.", "5 mg");
    AddLine(AddPrescription(20, UserId()), amoxicillin, 3, true);
    AddLine(AddPrescription(10, UserId()), amoxicillin, 2, true);
    // The newest line is not chronic and must be passed over. Of the chronic ones, 20 and 10 days
    // old, the younger has frequency 2, which the handed drug must show.
    AddLine(AddPrescription(5, UserId()), amoxicillin, 1, false);
    AddLine(AddPrescription(5, UserId()), ramipril, 1, true);
    AddLine(AddPrescription(5, UserId(), kPatient + 1), ramipril, 1, true);

    auto chronic = OpenForm<TfLekiStale>({.keys = {kPatient}, .allow = kChoosing});
    ASSERT_EQ(chronic.Grid().Column("nazwa"), (QStringList{"Amoksycylina tabl. 500 mg", "Ramipryl tabl. 5 mg"}));

    Handed handed;
    handed.Listen(*chronic);
    chronic.Grid().SelectRow(0).SelectRow(1);
    chronic.Click("Przepisz zaznaczone");
    ASSERT_EQ(handed.drugs.size(), 2u);
    EXPECT_EQ(handed.drugs[0].dawkowanie_czestosc, 2) << "the latest chronic line";
    EXPECT_TRUE(handed.drugs[0].czy_lek_staly);
    EXPECT_EQ(handed.drugs[1].id_leku, ramipril);

    // This has to hold before going on: if the rows were still selected, the deletion below would
    // take ramipril as well.
    ASSERT_TRUE(chronic.Grid().Widget().SelectedRows().empty()) << "handed over, they are unselected";
    chronic.Grid().SelectRow(0);
    ExpectMessage("Czy na pewno usunąć wybrane leki?", Answer::Yes);
    chronic.Click("Usuń zaznaczone");
    EXPECT_EQ(chronic.Grid().Column("nazwa"), QStringList{"Ramipryl tabl. 5 mg"});
    // The drug leaves the chronic list, but its three lines, two chronic and one not, remain in
    // the prescriptions.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM recepta_leki WHERE id_leku = :0", amoxicillin), 3)
        << "the lines stay";
}

TEST_F(DrugHistory, ChronicAndPreferredDrugsOpenWithoutPharmindex)
{
    const int drug = AddDrug("Amoksycylina");
    AddLine(AddPrescription(5, UserId()), drug, 1, true);
    // The table is dropped over another connection, and the user logs on again afterwards, so the
    // new session starts with Pharmindex already missing.
    database.AtAnotherStation([] { db::Execute("DROP TABLE pharm_description CASCADE"); });
    LogOn("lekarz1");

    auto chronic = OpenForm<TfLekiStale>({.keys = {kPatient}, .allow = kChoosing});
    EXPECT_EQ(chronic.Grid().Column("nazwa"), QStringList{"Amoksycylina tabl. 500 mg"});
    // The line itself stores 'PP' as its odplatnosc, so an empty cell shows that the column does
    // not simply repeat the line.
    EXPECT_EQ(chronic.Grid().Column("odplatnosc"), QStringList{""});
    auto preferred = OpenForm<TfLekiPreferowane>({.allow = kChoosing});
    EXPECT_TRUE(preferred.Grid().Column("nazwa").contains("Amoksycylina tabl. 500 mg"));
    EXPECT_EQ(preferred.Grid().Column("odplatnosc").join(""), "");
}

TEST_F(DrugHistory, PreferredDrugsAreThoseTheUserPrescribed)
{
    const int mine = AddDrug("Amoksycylina");
    const int theirs = AddDrug("Amlodypina");
    // With id_bazyl set the drug no longer counts as an own one. The filter "Leki własne" at the
    // end depends on this to drop it.
    db::Execute("UPDATE lek SET id_bazyl = '000123' WHERE id_leku = :0", mine);
    AddLine(AddPrescription(5, UserId()), mine, 1);
    AddLine(AddPrescription(5, OtherDoctor()), theirs, 1);

    auto preferred = OpenForm<TfLekiPreferowane>({.allow = kChoosing});
    preferred.Focus("Szukaj:").Type("am").Press("Enter");
    EXPECT_EQ(preferred.Grid().Column("nazwa"), QStringList{"Amoksycylina tabl. 500 mg"});
    preferred.Fill("Szukaj:", "").Press("Enter");
    const int all = preferred.Grid().RowCount();
    preferred.Fill("Rodzaj:", "Leki własne");
    // The change of kind is not followed by Enter, so the refresh is waited for. The count must
    // fall by at least one, since the user's own prescribed drug is an outside copy.
    ASSERT_TRUE(WaitUntil([&] { return preferred.Grid().RowCount() < all; }));
    EXPECT_FALSE(preferred.Grid().Column("nazwa").contains("Amoksycylina tabl. 500 mg"));
}

TEST_F(DrugHistory, PreferredDrugsFollowThePrescriptionsAsTheyChange)
{
    const int amoxicillin = AddDrug("Amoksycylina");
    const int amlodipine = AddDrug("Amlodypina");
    const int ramipril = AddDrug("Ramipryl", "tabl.", "5 mg");
    const int me = UserId();
    const int other = OtherDoctor();
    const int mine = AddPrescription(5, me);
    AddLine(mine, amoxicillin, 1);
    const int theirs = AddPrescription(5, other);
    AddLine(theirs, amlodipine, 1);
    const int moved = AddLine(theirs, ramipril, 1);

    const QString amox = "Amoksycylina tabl. 500 mg", amlo = "Amlodypina tabl. 500 mg", rami = "Ramipryl tabl. 5 mg";
    // Each step works on what the previous ones left, so their order matters. The user first has
    // amoxicillin, gains ramipril with the moved line and amlodipine with the other prescription.
    // Writing an issuer to the lines alone changes nothing. Deleting the first prescription takes
    // amoxicillin and ramipril away, and deleting the remaining lines empties the list.
    const struct {
        const char* change;
        std::function<void()> write;
        QStringList listed;
    } steps[] = {
        {"written", [] {}, {amox}},
        {"a line moved into my prescription",
         [&] { db::Execute("UPDATE recepta_leki SET id_recepty = :1 WHERE id_wpisu = :0", moved, mine); },
         {amox, rami}},
        {"their prescription given to me",
         [&] { db::Execute("UPDATE recepta SET uzy_wyst = :1 WHERE id_recepty = :0", theirs, me); },
         {amlo, amox, rami}},
        {"a line's issuer written apart from its prescription",
         [&] { db::Execute("UPDATE recepta_leki SET uzy_wyst = :1 WHERE id_recepty = :0", theirs, other); },
         {amlo, amox, rami}},
        {"my first prescription deleted",
         [&] { db::Execute("DELETE FROM recepta WHERE id_recepty = :0", mine); },
         {amlo}},
        {"the last line deleted", [&] { db::Execute("DELETE FROM recepta_leki WHERE id_recepty = :0", theirs); }, {}},
    };
    auto preferred = OpenForm<TfLekiPreferowane>({.allow = kChoosing});
    for (const auto& step : steps) {
        step.write();
        preferred.Fill("Szukaj:", "").Press("Enter");
        QStringList listed = preferred.Grid().Column("nazwa");
        // Anything else the user's list holds is left out of the comparison, which concerns just
        // the three drugs written here.
        listed.removeIf([&](const QString& name) { return name != amox && name != amlo && name != rami; });
        EXPECT_EQ(listed, step.listed) << step.change;
        // IS DISTINCT FROM also counts a null on one side as a difference, which a plain
        // inequality would miss. The whole table is checked, not just the lines of this test.
        EXPECT_EQ(db::Scalar<int>(R"sql(
                      SELECT count(*) FROM recepta_leki l JOIN recepta r USING (id_recepty)
                       WHERE l.uzy_wyst IS DISTINCT FROM r.uzy_wyst)sql"),
                  0)
            << step.change << ": every line carries its prescription's issuer";
    }
}

TEST_F(DrugHistory, ANewOwnDrugIsHandedOutFromThePreferredDrugs)
{
    auto preferred = OpenForm<TfLekiPreferowane>({.keys = {kPatient}, .allow = kChoosing});
    Handed handed;
    handed.Listen(*preferred);
    // The dialogs open inside the click further down, so their handlers are set up first. The
    // editor's handler is registered within the list's, just before "Nowy" opens it. Once the
    // editor has saved, "Wybierz" takes the new drug without selecting its row.
    ExpectDialog([](FormDriver& list) {
        ExpectDialog([](FormDriver& editor) {
            editor.Fill("Nazwa handlowa:", "Amoksycylina").Fill("Postać:", "tabl.").Fill("Dawka:", "500 mg");
            editor.Fill("Ilość w opakowaniu:", "16").Fill("jednostka", "tabl.").Click("Zatwierdź");
        });
        list.Click("Nowy");
        list.Click("Wybierz");
    });
    preferred.Click("Słownik leków własnych");
    ASSERT_EQ(handed.drugs.size(), 1u);
    EXPECT_EQ(handed.drugs[0].FullName(), "Amoksycylina tabl. 500 mg");
    EXPECT_EQ(handed.drugs[0].pojemnosc_opak, 16);
    EXPECT_EQ(handed.drugs[0].jednostka, "tabl.");
}
