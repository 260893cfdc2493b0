// The register of declarations and the bulk withdrawal, through the main window.
#include "data/db.h"
#include "declarations/logic/declarations.h"
#include "declarations/package.h"
#include "declarations/forms/register/declaration_register.h"
#include "patients/forms/register/patient_register.h"
#include "patients/package.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/values/format.h"
#include "support/screens/shell.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

// Opens the register of declarations over the demo data. Tests change rows directly in the
// database, then filter, mark and press keys as a user would, and compare the grid with the
// tables. The grid does not follow such changes by itself: a filter or F3 has to read it again.
class Register : public DemoTest {
protected:
    Register() { shell.Click("Przegląd deklaracji"); }

    // Joins the keys with commas, the form in which the field for declaration numbers takes
    // several at once.
    static QString Ids(const std::vector<int>& ids)
    {
        QStringList texts;
        for (const int id : ids)
            texts << QString::number(id);
        return texts.join(", ");
    }

    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Register, ListsTheActiveDeclarationsUntilTheStatusIsCleared)
{
    const QString pesel = db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 1");
    // Leaves patient 1 with one active declaration and one withdrawn, so that the status filter
    // has something to hide.
    db::Execute("UPDATE poz_deklaracja SET st_deklar = '1', d_wycof = d_podpisania WHERE id_pac_podop = 1 AND typ_dekl = 'P'");
    EXPECT_EQ(shell.Grid().RowCount(), 0) << "nothing before a filter is applied";

    shell.Fill("Nazwisko i imię / PESEL:", pesel).Press("Enter");
    EXPECT_EQ(shell.Grid().Column("Lista aktywna"), QStringList{"Lekarze"});

    // Clearing the status brings the withdrawn declaration back beside the active one.
    shell.Focus("Status deklaracji:").Press("Delete");
    EXPECT_EQ(shell.Grid().RowCount(), 2);

    // The prefix is typed in small letters and compared in capitals, so the search must ignore
    // case. The status is still cleared, which is why the expected count has no condition on it.
    const QString surname = db::Scalar<QString>("SELECT upper(nazwisko) FROM pacjent WHERE id_pac = 1");
    shell.Fill("Nazwisko i imię / PESEL:", surname.left(3).toLower()).Press("Enter");
    EXPECT_EQ(shell.Grid().RowCount(),
              db::Scalar<int>("SELECT count(*) FROM poz_deklaracja WHERE upper(nazwisko) LIKE :0 || '%'", surname.left(3)));

    // The apostrophe would end a text literal in SQL, so the search has to treat it as part of the
    // value: it finds nothing and raises no error.
    shell.Fill("Nazwisko i imię / PESEL:", "").Fill("Miasto:", "O'Brien").Press("Enter");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
}

TEST_F(Register, WithdrawsTheExportedAndDeletesTheNewOnes)
{
    const std::vector<int> ids =
        db::Column<int>("SELECT lid_dekl FROM poz_deklaracja WHERE typ_dekl = 'L' ORDER BY lid_dekl LIMIT 3");
    // Two of the three count as exported and the third stays new, which decides below between
    // withdrawing and deleting.
    db::Execute("UPDATE poz_deklaracja SET st_exp = 'P' WHERE lid_dekl = ANY(:0)", Variant(Variant::List{ids[0], ids[1]}));
    shell.Click("Rozwiń").Fill("ID deklaracji:", Ids(ids)).Press("Enter");
    ASSERT_EQ(shell.Grid().RowCount(), 3);
    EXPECT_FALSE(shell.CanClick("Zbiorcze Wycofanie Deklaracji")) << "no row is marked";
    // The patient's data need one patient, so the button goes out as soon as two rows are marked.
    shell.Grid().SelectRow(0, Qt::ControlModifier).SelectRow(1, Qt::ControlModifier);
    EXPECT_FALSE(shell.CanClick("Dane pacjenta"));
    shell.Grid().SelectRow(2, Qt::ControlModifier);

    ExpectDialog([](FormDriver& dialog) {
        // The first F9 comes before a range is chosen and must be refused with this message; the
        // dialog stays open for the second try.
        ExpectMessage("Należy wybrać zakres deklaracji do wycofania");
        dialog.Press("F9");
        dialog.Tick("wszystkie pozycje (3)").Fill("Status deklaracji:", "wycofana");
        dialog.Tick("Usuń nowe pozycje zamiast wycofywania");
        // Two questions follow each other: one before the work starts and one before its result is
        // committed.
        ExpectMessage("Czy na pewno wycofać deklaracje?", Answer::Yes);
        ExpectMessage("Czy zatwierdzić zmiany?", Answer::Yes);
        dialog.Press("F9");
        const QString report = dialog.Widget().findChild<QPlainTextEdit*>()->toPlainText();
        EXPECT_TRUE(report.contains("Wycofane deklaracje: 2")) << report.toStdString();
        EXPECT_TRUE(report.contains("Usunięte deklaracje: 1"));
        EXPECT_TRUE(report.contains("Zatwierdzono wycofanie deklaracji"));
        dialog.Click("Wyjście");
    });
    shell.Click("Zbiorcze Wycofanie Deklaracji");

    // The two withdrawn declarations no longer pass the filter for active ones, and the third is
    // gone from the table.
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    // Two rows for three keys: the new declaration was deleted, the exported ones have status 1
    // and today's date.
    EXPECT_EQ(RowsText("SELECT st_deklar, d_wycof = current_date FROM poz_deklaracja WHERE lid_dekl = ANY(:0) "
                       "ORDER BY lid_dekl",
                       Variant(Variant::List(ids.begin(), ids.end()))),
              "1|1; 1|1");
}

TEST_F(Register, TheSchoolTypeIsSearchedForOnlyWhileTheFirstPanelIsFolded)
{
    // A screen tall enough for both panels open.
    shell.Widget().window()->resize(1600, 2400);
    EXPECT_FALSE(shell.Shows("Typ szkoły:"));
    shell.Click("Rozwiń");
    // These are hard assertions because the absence of the school type means something only while
    // both panels are really open.
    ASSERT_TRUE(shell.Shows("Symbol klasy:"));
    ASSERT_TRUE(shell.Shows("Ulica:"));
    EXPECT_FALSE(shell.Shows("Typ szkoły:"));
    shell.Click("Zwiń");
    // Folding takes the street away, and with it the reason to hide the school type.
    ASSERT_FALSE(shell.Shows("Ulica:"));
    EXPECT_TRUE(shell.Shows("Typ szkoły:"));
}

TEST_F(Register, DeletesOnlyWhatWasNeverExported)
{
    const int id = db::Scalar<int>("SELECT min(lid_dekl) FROM poz_deklaracja");
    shell.Click("Rozwiń").Fill("ID deklaracji:", QString::number(id)).Press("Enter");
    // The change is made behind the open grid, so F3 must read the row again before the button can
    // follow the new export status.
    db::Execute("UPDATE poz_deklaracja SET st_exp = 'P' WHERE lid_dekl = :0", id);
    shell.Press("F3");
    EXPECT_FALSE(shell.CanClick("Usuń deklarację"));

    // With export status A the same declaration can be deleted.
    db::Execute("UPDATE poz_deklaracja SET st_exp = 'A' WHERE lid_dekl = :0", id);
    shell.Press("F3");
    // The question names the declaration, so the user sees which one is about to go.
    ExpectMessage(QString("Czy na pewno usunąć deklarację nr %1 w instalacji 1 ?").arg(id), Answer::Yes);
    shell.Press("F8");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM poz_deklaracja WHERE lid_dekl = :0", id));
}

} // namespace

namespace {

// Holds a shell with no screen open, so that a test can prepare its data before it starts the
// summary, activity 1720. The tests of one patient's list use the same fixture under another name.
class Summary : public DemoTest {
protected:
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Summary, CountsByTheAttributesInTheOrderOfTicking)
{
    // Withdraws the nurse declarations of ten patients, which gives the status something to
    // divide: 180 become 170 and 10.
    db::Execute("UPDATE poz_deklaracja SET st_deklar = '1' WHERE id_pac_podop <= 10 AND typ_dekl = 'P'");
    shell.Start(1720);
    shell.Click("Zlicz");
    EXPECT_EQ(shell.Grid().Column("Liczba"), QStringList{"360"}) << "nothing ticked counts them all";

    shell.Tick("Wg rodzaju listy aktywnej").Tick("Wg statusu deklaracji").Click("Zlicz");
    // Rows are grouped by list first and status second, the order of ticking, so the nurses take
    // two rows and the doctors one.
    EXPECT_EQ(shell.Grid().Column("Lista aktywna"), (QStringList{"Lekarze", "Pielęgniarki", "Pielęgniarki"}));
    EXPECT_EQ(shell.Grid().Column("Liczba"), (QStringList{"180", "170", "10"}));
    // The number in brackets is the place of an attribute in the order of ticking.
    EXPECT_TRUE(shell.Shows("(2)"));

    shell.Tick("Wg rodzaju listy aktywnej", false).Click("Zlicz");
    // Without the list both kinds add up by status: 180 + 170 = 350 active and 10 withdrawn. The
    // remaining attribute moves up, so no second place is shown.
    EXPECT_EQ(shell.Grid().Column("Liczba"), (QStringList{"350", "10"}));
    EXPECT_FALSE(shell.Shows("(2)"));
}

/// Two verifications, an old one and one of today: the status counts the declarations that it was given, and the date
/// leaves those verified before it.
TEST_F(Summary, CountsTheDeclarationsOfAVerificationStatusSinceTheDateGiven)
{
    const std::vector<int> ids = db::Column<int>("SELECT lid_dekl FROM poz_deklaracja ORDER BY lid_dekl LIMIT 3");
    // The verification headers get their keys from the database, so the results are joined to them
    // by id_weryfikacji. The first declaration has status Z in the old verification, the second
    // has Z and the third N in the one of today.
    db::Execute(R"sql(
        WITH n AS (INSERT INTO poz_weryf_nagl (id_weryfikacji, umowa_nr, rok_weryf, miesiac_weryf, m_weryf, nazwa_pliku)
                   VALUES (1, '07/POZ', 2010, 8, '2010-09-01', 'Z_WDP.xml'), (2, '07/POZ', 2010, 9, now(), 'Z_WDP.xml')
                   RETURNING lid_pozycji, id_weryfikacji)
        INSERT INTO poz_weryf_wyniki (lid_pozycji, lid_dekl, nr_wersji, st_weryf)
        SELECT n.lid_pozycji, v.lid_dekl, 1, v.st_weryf
          FROM n JOIN (VALUES (1, CAST(:0 AS integer), 'Z'), (2, CAST(:1 AS integer), 'Z'), (2, CAST(:2 AS integer), 'N'))
                      v (id_weryfikacji, lid_dekl, st_weryf) ON v.id_weryfikacji = n.id_weryfikacji)sql",
                ids[0], ids[1], ids[2]);
    shell.Start(1720);
    shell.Fill("Status weryfikacji:", "Zaliczona").Click("Zlicz");
    EXPECT_EQ(shell.Grid().Column("Liczba"), QStringList{"2"});

    // The old verification is of September 2010 and falls out, which leaves the one of today.
    shell.Fill("Weryfikacja po dacie:", FormatDate(QDate(2011, 1, 1))).Click("Zlicz");
    EXPECT_EQ(shell.Grid().Column("Liczba"), QStringList{"1"});

    // The date stays in force while the status changes, so this counts the third declaration.
    shell.Fill("Status weryfikacji:", "Niezaliczona").Click("Zlicz");
    EXPECT_EQ(shell.Grid().Column("Liczba"), QStringList{"1"});
}

TEST_F(Summary, KeepsTheWidthsThatTheUserGaveTheColumns)
{
    shell.Start(1720);
    shell.Tick("Wg rodzaju listy aktywnej").Click("Zlicz");
    // Looks the column up by its title on a fresh grid driver each time, because a new count may
    // change the columns and their places.
    const auto width = [this](const QString& title) {
        const GridDriver grid = shell.Grid();
        return grid.Widget().VisibleColumns().at(size_t(grid.Titles().indexOf(title))).width;
    };
    QHeaderView& titles = *shell.Grid().Widget().View().horizontalHeader();
    // The title gives the position on the screen, while the header resizes by logical index, hence
    // the conversion. The call stands in for the user dragging the border.
    titles.resizeSection(titles.logicalIndex(shell.Grid().Titles().indexOf("Lista aktywna")), 400);
    // The width is read back from the column and later compared with that, not with the 400 given
    // to the header.
    const int given = width("Lista aktywna");
    ASSERT_GT(given, 30);

    // A second attribute changes the set of columns, the moment at which the user's width could be
    // lost.
    shell.Tick("Wg statusu deklaracji").Click("Zlicz");
    ASSERT_EQ(shell.Grid().Titles().indexOf("Status deklaracji"), 1);
    EXPECT_EQ(width("Lista aktywna"), given);
    // The new column takes a width of its own and does not inherit the one the user gave its
    // neighbour.
    EXPECT_LT(width("Status deklaracji"), given);
}

} // namespace

namespace {

// Covers the declaration dialog, opened with F7 for a new patient or started as activity 1702 for
// an existing declaration. Most tests enter the same invented PESEL, by which the helpers find the
// saved rows again; RowsText gives the columns divided by a bar and the rows by a semicolon.
class Dialog : public DemoTest {
protected:
    Dialog() { shell.Click("Przegląd deklaracji"); }

    /// How the patient's declarations are signed: the times, and whether the session's account signed them.
    static QString Signatures()
    {
        // The three values are the number of different change times, the number of rows never
        // changed since they were entered, and whether all were signed by the session's account.
        // After a replacement 1|1|1 means that the old row was changed at the very time the new
        // one was entered.
        return RowsText(R"(
            SELECT count(DISTINCT d.m_mod), count(*) FILTER (WHERE d.m_wprow = d.m_mod),
                   bool_and(d.uzy_wprow = get_dbap_user() AND d.uzy_mod = get_dbap_user())
              FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop WHERE p.pesel = '85031512344')");
    }

    // Gives type, status, export status, withdrawal date and the number of frozen copies, oldest
    // declaration first. A missing date leaves its place empty, as in L|0|A||0.
    static QString Declarations()
    {
        return RowsText(R"(
            SELECT d.typ_dekl, d.st_deklar, d.st_exp, d.d_wycof, (SELECT count(*) FROM poz_dekl_zamr z WHERE z.lid_dekl = d.lid_dekl)
              FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop
             WHERE p.pesel = '85031512344' ORDER BY d.lid_dekl)");
    }

    // Members are built in the order of declaration, after the base class, so both lookups run
    // before the shell starts.
    const QString locality = db::Scalar<QString>("SELECT kod_miejsc FROM miejscowosc ORDER BY kod_miejsc LIMIT 1");
    const QString doctor = db::Scalar<QString>("SELECT id_lekarza FROM zasob WHERE idk_zas = 'LEKARZ1'");
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Dialog, FilesTheDeclarationOfANewPatientAndReplacesIt)
{
    shell.Press("F7");
    // The number carries the date and the sex: 85 03 15 is 15 March 1985, and the tenth digit, 4,
    // is even, which means a woman.
    shell.Fill("PESEL:", "85031512344");
    EXPECT_EQ(shell.Read("Data ur.:"), "1985-03-15");
    EXPECT_EQ(shell.Read("Płeć:"), "Kobieta");
    shell.Fill("Nazwisko:", "Nowak").Fill("Imię:", "Anna").Fill("Ulica i numer:", "Polna").Fill("nr_domu", "5");
    shell.Fill("Miejscowość:", locality);
    shell.Fill("Data zgłoszenia:", "2012-03-01");
    shell.Fill("Personel:", doctor);
    shell.Focus("Nazwisko:");
    shell.Click("Zatwierdź");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent WHERE pesel = '85031512344'"), 1);
    EXPECT_EQ(Declarations(), "L|0|A||0");
    EXPECT_EQ(Signatures(), "1|1|1");

    // The number is now known, so the dialog fetches the saved patient instead of starting a
    // second one.
    shell.Click("Nowa deklaracja").Fill("PESEL:", "85031512344");
    EXPECT_EQ(shell.Read("Nazwisko:"), "Nowak");
    EXPECT_TRUE(shell.Shows("Pacjent ma aktywną deklarację na listę Lekarze"));
    EXPECT_TRUE(shell.CanClick("Podgląd"));
    shell.Fill("Data zgłoszenia:", "2012-04-01").Fill("Personel:", doctor);
    // Yes withdraws the active declaration in favour of the new one. Its withdrawal date is the
    // signing date of its successor, 1 April, and not today's.
    ExpectMessage("Pacjent ma już aktywne deklaracje na wybrane listy.", Answer::Yes);
    shell.Press("F9");
    // The second declaration was filed under the same patient.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent WHERE pesel = '85031512344'"), 1);
    // The old declaration is withdrawn and has one frozen copy; the new one is active and has
    // none.
    EXPECT_EQ(Declarations(), "L|1|A|2012-04-01|1; L|0|A||0");
    // The withdrawal and the new declaration are signed by the one transaction that saved them.
    EXPECT_EQ(Signatures(), "1|1|1");
}

} // namespace

namespace {

TEST_F(Dialog, ALostConnectionNeverLeavesThePatientWithoutHisDeclaration)
{
    // Files the first declaration undisturbed; each round of the loop below then tries to replace
    // it.
    shell.Press("F7").Fill("PESEL:", "85031512344");
    shell.Fill("Nazwisko:", "Nowak").Fill("Imię:", "Anna").Fill("Ulica i numer:", "Polna").Fill("nr_domu", "5");
    shell.Fill("Miejscowość:", locality).Fill("Data zgłoszenia:", "2012-03-01").Fill("Personel:", doctor);
    shell.Focus("Nazwisko:").Click("Zatwierdź");
    AllowMessage("", Answer::Yes);
    // At this point the patient has a single declaration, so its key is unambiguous. The clean-up
    // of the loop relies on it.
    const int first = db::Scalar<int>("SELECT lid_dekl FROM poz_deklaracja WHERE pesel = '85031512344'");

    // Counts the patient's active doctor declarations. It must be 1 after each attempt, whether
    // the old one stayed or the new one took over; 0 would mean that the withdrawal was saved
    // alone.
    const auto active = [] {
        return db::Scalar<int>("SELECT count(*) FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop "
                               "WHERE p.pesel = '85031512344' AND d.typ_dekl = 'L' AND d.st_deklar = '0'");
    };
    const auto stored = [] {
        return RowsText("SELECT st_deklar, d_wycof FROM poz_deklaracja WHERE pesel = '85031512344' ORDER BY lid_dekl");
    };
    // Cuts the connection before the first statement of the save, then before the second, and so
    // on. The loop has no fixed limit, so it covers statements added to the save later; it ends
    // when a save finishes before the cut is reached.
    for (int statement = 1;; ++statement) {
        SCOPED_TRACE(statement);
        shell.Click("Nowa deklaracja").Fill("PESEL:", "85031512344");
        shell.Fill("Data zgłoszenia:", "2012-04-01").Fill("Personel:", doctor).Focus("Nazwisko:");
        bool cut = false;
        {
            // Lives just for the save: the inner block ends it before the checks, which run their
            // own statements. That is why the answer of HasCut is copied out.
            const CutBeforeStatement cutting(statement);
            shell.Click("Zatwierdź");
            cut = cutting.HasCut();
        }
        EXPECT_EQ(active(), 1);
        if (!cut)
            break;
        // Told to try again, the user does.
        if (shell.ActivityId() == 1710)
            shell.Click("Zatwierdź");
        // Whether the save survived the cut or needed the second try, the result is one withdrawal
        // and one active declaration, without a duplicate.
        EXPECT_EQ(stored(), "1|2012-04-01; 0|");
        ASSERT_NE(shell.ActivityId(), 1710);
        // Puts the data back to the state before the round: the new declaration goes, the first is
        // active again and loses its frozen copy. Without this the next round would start from
        // another state.
        db::Execute("DELETE FROM poz_deklaracja WHERE pesel = '85031512344' AND lid_dekl > :0", first);
        db::Execute("UPDATE poz_deklaracja SET st_deklar = '0', d_wycof = NULL WHERE lid_dekl = :0", first);
        db::Execute("DELETE FROM poz_dekl_zamr WHERE lid_dekl = :0", first);
    }
    // The last round leaves the loop before the check inside it, so the undisturbed save is
    // checked here.
    EXPECT_EQ(RowsText("SELECT st_deklar, d_wycof FROM poz_deklaracja WHERE pesel = '85031512344' ORDER BY lid_dekl"),
              "1|2012-04-01; 0|");
}

} // namespace

namespace {

TEST_F(Dialog, ADeclarationThatAnotherDeskChangedLeavesThePatientUnsavedToo)
{
    // Takes an active doctor declaration and gives it known values, so that the later changes can
    // be told apart: 1 is the stored value, 2 the one typed here and 3 the one of the other desk.
    const db::Row declaration = *db::FirstRow(R"(
        UPDATE poz_deklaracja SET st_exp = 'A', nr_kol_wyb = '1'
         WHERE lid_dekl = (SELECT min(lid_dekl) FROM poz_deklaracja WHERE typ_dekl = 'L' AND st_deklar = '0')
        RETURNING lid_dekl, nr_inst_rum, id_pac_podop)");
    // Reads the patient's part and the declaration's part together, since the dialog saves them in
    // two tables.
    const auto stored = [&] {
        return RowsText("SELECT p.telefon, d.nr_kol_wyb FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop "
                        "WHERE d.lid_dekl = :0",
                        declaration["lid_dekl"]);
    };
    db::Execute("UPDATE pacjent SET telefon = '111' WHERE id_pac = :0", declaration["id_pac_podop"]);
    shell.Start(1702, {{"poz_deklaracja/lid_dekl", declaration["lid_dekl"]},
                       {"poz_deklaracja/nr_inst_rum", declaration["nr_inst_rum"]}});
    // One field belongs to the patient and one to the declaration, so the save has to write both
    // rows or neither.
    shell.Fill("telefon", "222").Fill("Który raz w tym roku:", "2");
    // Changes the row after the dialog has read it, which makes the dialog's copy stale.
    database.AtAnotherStation([&] {
        db::Execute("UPDATE poz_deklaracja SET nr_kol_wyb = '3' WHERE lid_dekl = :0", declaration["lid_dekl"]);
    });
    // The callback runs while the message is up. The transaction must be over by then, or its
    // locks would last as long as the user takes to answer.
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika", Answer::Ok,
                  [] { EXPECT_FALSE(db::IsTransactionOpen()); });
    shell.Press("F9");
    EXPECT_EQ(stored(), "111|3") << "the patient's part is not saved without its declaration";
    // The refused entries stay on the screen, so the user does not have to type them again.
    EXPECT_EQ(shell.Read("telefon") + " " + shell.Read("Który raz w tym roku:"), "222 2");

    // The patient's row changed by the other desk is refused alike.
    AllowMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    shell.Press("Esc");
    // Opened again, the dialog reads the rows as they are now; otherwise the old conflict over the
    // declaration would hide the one tested next.
    shell.Start(1702, {{"poz_deklaracja/lid_dekl", declaration["lid_dekl"]},
                       {"poz_deklaracja/nr_inst_rum", declaration["nr_inst_rum"]}});
    shell.Fill("telefon", "333");
    database.AtAnotherStation(
        [&] { db::Execute("UPDATE pacjent SET telefon = '444' WHERE id_pac = :0", declaration["id_pac_podop"]); });
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika");
    shell.Press("F9");
    // The other desk's number stays and 333 is not written.
    EXPECT_EQ(stored(), "444|3");
    EXPECT_EQ(shell.Read("telefon"), "333");
}

TEST_F(Dialog, AWithdrawnDeclarationShowsTheAddressFrozenWithIt)
{
    const int id = db::Scalar<int>("SELECT min(lid_dekl) FROM poz_deklaracja WHERE typ_dekl = 'L'");
    db::Execute("UPDATE poz_deklaracja SET st_exp = 'P' WHERE lid_dekl = :0", id);
    // The withdrawal freezes the address, so it has to come before the change of street; in the
    // other order the new street would be frozen.
    ASSERT_TRUE(TPF_Dekl_FunDod::ChangeDeclarationStatus(id, {}, "1"));
    db::Execute("UPDATE pacjent SET ulica = 'Nowa' WHERE id_pac = (SELECT id_pac_podop FROM poz_deklaracja "
                "WHERE lid_dekl = :0)",
                id);
    shell.Start(1702, {{"poz_deklaracja/lid_dekl", id}, {"poz_deklaracja/nr_inst_rum", "1"}});
    // The expected value is read from the frozen copy, and the next check makes sure that it is
    // not the patient's present street.
    EXPECT_EQ(shell.Read("Ulica i numer:"),
              db::Scalar<QString>("SELECT adr_ulica FROM poz_dekl_zamr WHERE lid_dekl = :0", id));
    EXPECT_NE(shell.Read("Ulica i numer:"), "Nowa");
    EXPECT_FALSE(shell.IsEditable("Nazwisko:"));
    EXPECT_FALSE(shell.CanClick("Wycofaj deklarację"));
}

} // namespace

namespace {

TEST_F(Dialog, WhoSubmitsTheDeclarationBecomesTheGuardian)
{
    // An existing patient serves as the parent, found in the submitter's field by the PESEL.
    const QString parent = db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 1");
    shell.Press("F7").Fill("PESEL:", "85031512344");
    shell.Fill("Nazwisko:", "Nowak").Fill("Imię:", "Anna").Fill("Ulica i numer:", "Polna").Fill("nr_domu", "5");
    shell.Fill("Miejscowość:", locality).Fill("Imię i nazwisko:", parent);
    shell.Fill("Data zgłoszenia:", "2012-03-01").Fill("Personel:", doctor);
    shell.Focus("Nazwisko:").Click("Zatwierdź");
    // The submitter, patient 1, ends up in both tables: as the guardian with key and PESEL on the
    // patient, and as the submitter on the declaration.
    EXPECT_EQ(RowsText("SELECT p.id_opiekuna, p.opiekun_pesel, d.id_pac_zglasz, d.tytul_prawa FROM pacjent p "
                       "JOIN poz_deklaracja d ON d.id_pac_podop = p.id_pac WHERE p.pesel = '85031512344'"),
              "1|" + parent + "|1|C");
}

} // namespace

namespace {

// Uses no fixture, because database and shell must both be opened for another account. The
// database comes first, as the shell works on it.
TEST(DeclarationRights, WithoutTheRightToChangeADeclarationIsOnlyShown)
{
    TestDatabase database{TestDatabase::Contents::DemoClinic, "pielegniarka"};
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}, "pielegniarka"};
    shell.Click("Przegląd deklaracji").Press("Enter");
    EXPECT_FALSE(shell.CanClick("Nowa deklaracja"));
    EXPECT_FALSE(shell.CanClick("Zbiorcze Wycofanie Deklaracji"));
    const int id = db::Scalar<int>("SELECT min(lid_dekl) FROM poz_deklaracja");
    // The declaration still opens, but its fields are locked and it cannot be deleted.
    shell.Start(1702, {{"poz_deklaracja/lid_dekl", id}, {"poz_deklaracja/nr_inst_rum", "1"}});
    EXPECT_FALSE(shell.IsEditable("Nazwisko:"));
    EXPECT_FALSE(shell.CanClick("Usuń deklarację"));
}

} // namespace

namespace {

TEST_F(Dialog, RefusesAWrongPeselAndADeclarationOfNoList)
{
    // The last digit is the check digit: the weighted sum of the first ten is 106, which calls for
    // 4, so 0 is wrong.
    shell.Press("F7").Fill("PESEL:", "85031512340");
    shell.Fill("Nazwisko:", "Nowak").Fill("Imię:", "Anna");
    ExpectMessage("Błędny numer PESEL.");
    shell.Focus("Nazwisko:").Click("Zatwierdź");
    // The refusal takes the user back to the field at fault.
    EXPECT_TRUE(shell.HasFocus("PESEL:"));

    // The number is right now, but no date or staff has been entered on a list, so there is no
    // declaration to file.
    shell.Fill("PESEL:", "85031512344").Fill("Ulica i numer:", "Polna").Fill("nr_domu", "5").Fill("Miejscowość:", locality);
    ExpectMessage("Wymagane jest wybrane co najmniej jednej listy aktywnej.");
    shell.Focus("Nazwisko:").Click("Zatwierdź");

    // The last day before the earliest date allowed, so a limit shifted by one day would show.
    shell.Fill("Data zgłoszenia:", "1997-12-31").Fill("Personel:", doctor);
    ExpectMessage("Data podpisania nie może być datą wcześniejszą od 1998.01.01");
    shell.Focus("Nazwisko:").Click("Zatwierdź");
    // None of the three refused saves may leave the patient behind without a declaration.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent WHERE pesel = '85031512344'"), 0);
}

} // namespace

namespace {

TEST_F(Dialog, TheSubmitterChosenOnOneListIsOfferedOnTheNext)
{
    const QString parent = db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 1");
    shell.Press("F7").Fill("PESEL:", "85031512344");
    // The field shows some text even before anyone is chosen, so the test remembers it and
    // compares, instead of expecting a blank.
    const QString nobody = shell.Read("Imię i nazwisko:");
    shell.Fill("Imię i nazwisko:", parent);
    const QString chosen = shell.Read("Imię i nazwisko:");
    // Without a visible change the comparison on the next tab would pass even if nothing were
    // carried over.
    ASSERT_NE(chosen, nobody);
    shell.GoToTab("Pielęgniarki");
    EXPECT_EQ(shell.Read("Imię i nazwisko:"), chosen);
}

TEST_F(Dialog, TheProgrammesForTheIllAreFiledWithTheClinicAsTheProvider)
{
    // The clinic itself is the institution with key -1.
    const QString clinic = db::Scalar<QString>("SELECT nazwa FROM instytucja WHERE id_inst = -1");
    shell.Press("F7");
    // The first tab asks for staff and not for a provider; on the programme's tab it is the other
    // way round.
    EXPECT_FALSE(shell.Shows("Świadczeniodawca:"));
    EXPECT_TRUE(shell.Shows("Personel:"));
    shell.GoToTab("KAOS-Cukrzyca");
    EXPECT_TRUE(shell.Shows("Świadczeniodawca:"));
    EXPECT_TRUE(shell.Shows(clinic));
    EXPECT_FALSE(shell.Shows("Personel:"));
}

TEST_F(Dialog, BranchesOfTheOtherFamilyShowNoEmptyProducts)
{
    // One branch that shows the product and one that does not, so that a field shown or hidden in
    // both cases fails.
    for (const auto& [branch, shown] : {std::pair{"07", true}, std::pair{"01", false}}) {
        SCOPED_TRACE(branch);
        // Set before F7, so that the dialog opened next is built for this branch.
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', branch);
        shell.Press("F7");
        EXPECT_EQ(shell.Shows("Produkt jednostkowy:"), shown);
        shell.Press("Escape");
        AllowMessage("", Answer::No);
    }
}

} // namespace

namespace {

/// The shell of the summary serves: only the module's forms are needed.
using PatientDeclarations = Summary;

TEST_F(PatientDeclarations, OnePatientsListIsChosenByThePatientAndWhatToShow)
{
    // Patient 1 keeps one active and one withdrawn declaration, which makes the choice of what to
    // show visible.
    db::Execute("UPDATE poz_deklaracja SET st_deklar = '1' WHERE id_pac_podop = 1 AND typ_dekl = 'P'");
    // The parameter 1 opens the register form as the list of one patient, with its own title and
    // without the detailed search.
    auto list = OpenForm<TfDeklaracje>({.param = 1});
    EXPECT_EQ(list.Grid().RowCount(), 0) << "nothing before the patient is known";
    TStructuredData params;
    params.Put("PACJENT/ID_PAC", 1);
    // The patient has to be given before the refresh: until then the list stays empty and does not
    // fall back to everybody's declarations.
    list->ApplyParams(params);
    list->RefreshData();
    // Both declarations are listed, the withdrawn one too, unlike in the full register, which
    // starts with the active ones.
    EXPECT_EQ(list.Grid().RowCount(), 2);
    EXPECT_TRUE(list->GetFormTitle().startsWith("Deklaracje pacjenta: "));
    EXPECT_FALSE(list.Shows("Szukaj szczegółowo"));
    list.Fill("Pokaż:", "Tylko wycofane");
    EXPECT_EQ(list.Grid().Column("Lista aktywna"), QStringList{"Pielęgniarki"});
}

} // namespace

TEST_F(DemoTest, TheRegisterOfAChosenPatientShowsHisDeclarationsBelow)
{
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
    // Takes the patient with the most declarations, and the lowest key among equals, so that the
    // choice is the same in each run.
    const int patient = db::Scalar<int>(R"(
        SELECT id_pac_podop FROM poz_deklaracja GROUP BY id_pac_podop ORDER BY count(*) DESC, id_pac_podop LIMIT 1)");
    // Activity 0 means that no screen is open.
    EXPECT_EQ(shell.Start(1533).ActivityId(), 0) << "nothing opens without a patient";
    shell.Start(1533, {{"pacjent/id_pac", patient}});
    EXPECT_EQ(shell.ActivityId(), 1533);
    EXPECT_EQ(shell.MainForm<TfPacjenciKartoteka>().Field("id_pac").AsInt(), patient) << "the register finds him";
    // Grid 1 is the second grid, the declarations under the register of patients. Withdrawn ones
    // count as well, since the query sets no condition on the status.
    EXPECT_EQ(shell.Grid(1).RowCount(),
              db::Scalar<int>("SELECT count(*) FROM poz_deklaracja WHERE id_pac_podop = :0", patient));
    EXPECT_TRUE(shell.CanClick("Nowa deklaracja"));
    EXPECT_TRUE(shell.CanClick("Dane deklaracji"));
}
