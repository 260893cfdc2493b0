/*
 * Drives the export window, the scheme manager and the verification results as a user would, by
 * the captions on screen, against a real test database. The fixture stores the settings of a full
 * export; a test overrides some of them, adds visits or scheme entries, and only then opens the
 * window. Message boxes and dialogs are announced before the click that raises them, because they
 * open while that click is still running. The outcome is read back from the window's report and
 * status, the export folders, the mailbox and the tables.
 */
#include "data/db.h"
#include "data/settings/latest_version.h"
#include "data/settings/setting.h"
#include "dictionaries/windows.h"
#include "payer_export/forms/export_dialog.h"
#include "payer_export/forms/export_manager.h"
#include "payer_export/forms/verification_results.h"
#include "payer_export/pipeline_support.h"
#include "payer_export/swiad_fixture.h"
#include "platform/values/clock.h"
#include "support/payer_keys.h"
#include "support/screens/form_driver.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <algorithm>

using testing::HasSubstr;

namespace {

constexpr auto kReminder = "Za chwilę nastąpi wysłanie paczek eksportu. \r\nProszę włączenie klienta VPN jeśli oddział "
                           "tego wymaga.";

/// The services export of 3;1.2 sent from branch 01, with its files encrypted, packed and mailed.
class ExportWindows : public SwiadExport {
protected:
    // These run before the body of each test, so a test that writes the same setting again, such
    // as Wyslij to 0, replaces the value given here.
    ExportWindows()
    {
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "01");
        WriteSetting("SYSTEM.ID_SYSTEMU", 'X', "TAVREL");
        WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD", 'X', "3;1.2");
        WriteSetting("SYSTEM.NFZExpImp\\Szyfruj", 'X', "1");
        WriteSetting("SYSTEM.NFZExpImp\\Kompresuj", 'X', "1");
        WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "1");
        keys.Install();
    }

    // Takes the first plain text box under the window, which serves both the export window and the
    // manager. Qt gives its lines separated by a bare \n, whereas the manager's ReportText keeps
    // \r\n.
    static QString Report(FormDriver& form) { return form.Widget().findChild<QPlainTextEdit*>()->toPlainText(); }

    // Members are built before the constructor's body runs, so the keys exist by the time it
    // installs them.
    PayerKeys keys;
    ExportFolders folders{true};
};

TEST_F(ExportWindows, TheMailboxGetsTheVisitsOfMarchEncryptedAndPackedAfterABackup)
{
    AddVisit("Kowalski", "44051401458");
    Outbox outbox;
    // Calls up the reminder expected below. The test with the mail server down also sends but
    // leaves this setting out, and there no reminder is expected.
    WriteSetting("SYSTEM.VPN\\MSG", 'X', "1");
    // The first key picks the kind of export: 1 for the services here, and 3, 4 and 5 for the
    // declarations, the queues and the advice further down.
    auto form = OpenForm<TfRN_Eksport>({.keys = {1, "Eksport danych ewidencyjnych (I-wszej fazy)"}});
    // The caption begins with a no-break space, character 160, which an ordinary space would not
    // equal.
    EXPECT_TRUE(form.IsTicked(QString(QChar(160)) + "Szyfruj i kompresuj plik "));
    form.Fill("Miesiąc:", "Marzec");
    ExpectMessage(kReminder);
    form.Click("Eksportuj");

    const QString report = Report(form);
    EXPECT_THAT(report.toStdString(), HasSubstr("Eksport zakończony."));
    const auto received = outbox.Received();
    // An assertion rather than an expectation, since received[0] is read right after and would be
    // out of range in an empty list.
    ASSERT_EQ(received.size(), 1u) << report.toStdString();
    EXPECT_TRUE(received[0].first.endsWith(".bz2"));
    const QStringList written = QDir(folders.Export()).entryList({"*.xml"}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    // The mail is undone in the reverse order: unpacked first, then decrypted. What comes out must
    // equal the plain XML that stays in the export folder, byte for byte. Export() is joined to
    // file names directly, so it has to end with a separator.
    EXPECT_EQ(keys.Decrypt(Tool("bunzip2", {"-c"}, received[0].second)), ReadFile(folders.Export() + written[0]));
    // The report names the packed file, under the same name that the mailbox received, and not the
    // XML it was made from.
    EXPECT_THAT(report.toStdString(), HasSubstr(" Eksport zapisany do pliku \"" + (folders.Export() +
                                                received[0].first).toStdString()));
    EXPECT_EQ(folders.Backups().size(), 1);
    EXPECT_EQ(form->Status(), "Eksport zakończony.");
}

TEST_F(ExportWindows, WithTheMailServerDownNoEndsTheExport)
{
    AddVisit("Kowalski", "44051401458");
    Outbox::Down();
    auto form = OpenForm<TfRN_Eksport>({.keys = {1, "Eksport danych ewidencyjnych (I-wszej fazy)"}});
    form.Fill("Miesiąc:", "Marzec");
    // A Yes here would ask for another attempt; No must end the run as interrupted, not as
    // finished.
    ExpectMessage("Wysłanie pliku nie powiodło się. Czy chcesz wysłać jeszcze raz?", Answer::No);
    form.Click("Eksportuj");

    EXPECT_THAT(Report(form).toStdString(), HasSubstr("[Błąd] "));
    // Trimming drops the line break at the end of the report, so the last entry can be compared.
    // The space before the text survives, because it stands inside the line.
    EXPECT_TRUE(Report(form).trimmed().endsWith(" Eksport przerwany."));
    EXPECT_EQ(form->Status(), "Eksport przerwany.");
}

TEST_F(ExportWindows, AMonthWithoutVisitsWritesNoFileAndSendsNothing)
{
    // With the server down, a send attempted in spite of the setting could not go through quietly.
    Outbox::Down();
    WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "0");
    auto form = OpenForm<TfRN_Eksport>({.keys = {1, "Eksport danych ewidencyjnych (I-wszej fazy)"}});
    form.Fill("Miesiąc:", "Marzec");
    form.Click("Eksportuj");
    EXPECT_THAT(Report(form).toStdString(), HasSubstr("Brak poprawnych danych do wyeksportowania."));
    EXPECT_THAT(Report(form).toStdString(), testing::Not(HasSubstr("Eksport zapisany do pliku")));
    EXPECT_EQ(folders.Files(), QStringList());
    // The first test finds one backup after an export with data; with nothing to export, none is
    // made either.
    EXPECT_EQ(folders.Backups(), QStringList());
}

TEST_F(ExportWindows, ANewerVersionAnnouncedAsksFirstAndNoExportsNothing)
{
    AddVisit("Kowalski", "44051401458");
    WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "0");
    // Stores the version that the question below must quote: 1.0.1.
    TtvLatestVerInfo::GetAnnouncedVersion.Save("1.0.1");
    const QString question = "Dostępna jest aktualizacja systemu do wersji 1.0.1.\r\nPrzed eksportem danych zalecamy "
                             "wykonać aktualizację do najnowszej wersji.\r\nCzy napewno chcesz eksportować?";
    auto form = OpenForm<TfRN_Eksport>({.keys = {1, "Eksport danych ewidencyjnych (I-wszej fazy)"}});
    form.Fill("Miesiąc:", "Marzec");
    ExpectMessage(question, Answer::No);
    form.Click("Eksportuj");
    // After No the window is as it was opened: an empty report, the status still a dash, no file,
    // and no row recording an export.
    EXPECT_EQ(Report(form), "");
    EXPECT_EQ(form->Status(), "-");
    EXPECT_EQ(folders.Files(), QStringList());
    // The empty select list is valid in PostgreSQL; only the presence of a row matters here.
    EXPECT_FALSE(db::Exists("SELECT FROM ps_eksporty"));

    // The same window is used again with its month still filled in. The earlier No is not
    // remembered, so the question comes a second time and has to be expected again.
    ExpectMessage(question, Answer::Yes);
    form.Click("Eksportuj");
    EXPECT_EQ(form->Status(), "Eksport zakończony.");
    EXPECT_EQ(QDir(folders.Export()).entryList({"*.xml"}, QDir::Files).size(), 1);
}

TEST_F(ExportWindows, TheSchemeMiesiecznyKeepsItsFilterAndRunsToItsFile)
{
    AddVisit("Kowalski", "44051401458");
    WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "0");
    // Only the encryption is turned off. Packing stays on from the fixture, which is why the file
    // in the grid ends with .bz2 further down.
    WriteSetting("SYSTEM.NFZExpImp\\Szyfruj", 'X', "0");
    // Declared outside the block, because the first window is closed at the block's end and the
    // second one is opened with this id. What the second shows can then come only from the
    // database.
    int scheme = 0;
    {
        auto form = OpenForm<TfRN_EksportManager>();
        // The dialog for the name opens inside the click on the next line, so its answer is
        // prepared first.
        ExpectDialog([](FormDriver& box) { box.Fill("Nazwa:", "Miesięczny").Click("OK"); });
        form.Click("Dodaj schemat eksportów");
        form.Click("Dodaj eksport");
        // The kind and version come before the contract number, since they decide which filters
        // there are to fill.
        form.Fill("Rodzaj:", "Świadczenia (I faza)").Fill("Wersja:", "3;1.2");
        form.Fill("Nr umowy:", "U1");
        form.Click("Zatwierdź");
        // The id is given when the scheme is saved, so it is looked up by the name typed into the
        // dialog.
        scheme = db::Scalar<int>("SELECT id_eksp_sch FROM ekspmng_schematy WHERE nazwa_sch = 'Miesięczny'");
    }
    // RowsText puts | between columns and a semicolon between rows. One row is expected: position
    // 1, the kind, the version, status T and the contract stored as a parameter of its own.
    EXPECT_EQ(RowsText("SELECT e.lp, e.rodzaj, e.wersja, e.status, p.wartosc FROM ekspmng_eksporty e "
                       "JOIN ekspmng_params p USING (id_eksportu) WHERE p.kod = 'NR_UMOWY'"),
              "1|SWIAD|3;1.2|T|U1");

    auto form = OpenForm<TfRN_EksportManager>({.keys = {scheme}});
    form.Grid().Select("SWIAD");
    EXPECT_EQ(form.Read("Nr umowy:"), "U1");
    EXPECT_THAT(form.Grid().Cell("Parametry").toStdString(), HasSubstr("U1"));
    // The month is given for the run without opening the entry for editing.
    form.Fill("Miesiąc:", "Marzec");
    form.Click("Eksportuj");
    EXPECT_EQ(form->Status(), "Eksport schematu zakończony pomyślnie.");
    // Cell reads from the selected row, so the entry is selected anew once the run is over.
    form.Grid().Select("SWIAD");
    EXPECT_THAT(form.Grid().Cell("Plik").toStdString(), testing::EndsWith(".bz2"));
    EXPECT_THAT(form->ReportText().toStdString(), HasSubstr("Eksport schematu zakończony pomyślnie."));
}

TEST_F(ExportWindows, TheVerificationResultsCheckTheEpisodeAndShowThePayersAnswersByWeight)
{
    const int visit = AddVisit("Kowalski", "44051401458");
    // The one visit id is bound to :0 and used in all three rows. The weights differ, B, I2 and X,
    // and decide the tab on which an answer appears.
    db::Execute(R"(INSERT INTO ps_imp_tekst (r_obiektu, id_obiektu, waga, kod, opis)
                   VALUES ('O', :0, 'B', '100', 'Błędny PESEL'), ('O', :0, 'I2', '7', 'Przyjęto'),
                          ('O', :0, 'X', '9', 'Inna waga'))",
                visit);
    // The first key is the text for the first tab. The answers follow on the tabs of their
    // weights, as code, dash and description: B on tab 1, I2 on tab 6.
    auto given = OpenForm<TfRN_WynWeryf>({.keys = {"Brak numeru kuponu.", visit, {}, 1, "9", "A"}});
    EXPECT_EQ(given->TabText(0), "Brak numeru kuponu.");
    EXPECT_EQ(given->TabText(1), "100 - Błędny PESEL");
    EXPECT_EQ(given->TabText(6), "7 - Przyjęto");
    // Never exported, then sent in its first version.
    EXPECT_EQ(given->VersionLine(), "Aktualna wersja: 1, wersja wyeksportowana: brak");
    db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 1 WHERE id_opi = :0", visit);
    // The window holds what it read when it opened, so the version written behind its back shows
    // only after a refresh.
    given->RefreshResults();
    EXPECT_EQ(given->VersionLine(), "Aktualna wersja: 1, wersja wyeksportowana: 1");

    // The check of a faulty visit tells what is wrong and changes nothing; once mended, it passes.
    db::Execute("UPDATE opieka SET kod_swiadcz = NULL WHERE id_opi = :0", visit);
    // Taken after the code has been removed, so that any difference found later is the work of the
    // check alone.
    const QString before = RowsText("SELECT * FROM opieka WHERE id_opi = :0", visit);
    // With a dash instead of a text, the first tab shows the result of the window's own check of
    // the visit.
    auto checked = OpenForm<TfRN_WynWeryf>({.keys = {"-", visit}});
    EXPECT_THAT(checked->TabText(0).toStdString(), HasSubstr("Nie podano kodu świadczenia dla wizyty"));
    EXPECT_EQ(RowsText("SELECT * FROM opieka WHERE id_opi = :0", visit), before);
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty"), "0");
    db::Execute("UPDATE opieka SET kod_swiadcz = '4.1' WHERE id_opi = :0", visit);
    // The refresh runs the check again in the same window, now on the mended row.
    checked->RefreshResults();
    EXPECT_EQ(checked->TabText(0), "Weryfikacja wewnętrzna przebiegła pomyślnie");
}

/// The declarations of 2;1.1 take their contract from the dictionary's chooser, their lists ticked in a list and their
/// scope by its text; LIOCZ offers its two kinds of data until 5;1.5 fixes them; KOL chooses its procedure by code.
TEST_F(ExportWindows, EachMessageShowsTheFilterControlsThatItsVersionDescribes)
{
    // Each of the two other contracts differs from U7 in one respect: S9 is of the same year but
    // of kind 03, U8 is of kind 01 but of 2009. The single row in the chooser therefore tests both
    // conditions.
    db::Execute(R"(
        INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz)
        VALUES (2010, 'U7', '01'), (2010, 'S9', '03'), (2009, 'U8', '01');
        INSERT INTO ps_sl_kolejka_proc (kod_kol_proc, nazwa) VALUES ('30002', 'Rezonans magnetyczny');)");
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", 'X', "2;1.1");
    InstallDictionaryWindows();
    {
        auto form = OpenForm<TfRN_Eksport>({.keys = {3, "Eksport deklaracji POZ"}});
        // A reference into the exporter of this window, valid only while the window is open. It
        // shows each value as soon as its control is filled, with no save in between.
        const TExpFilters& filters = form->CurrentExporter()->GetFilters();
        ExpectDialog([](FormDriver& chooser) {
            // Only the contracts of primary and specialist care of the working year are offered.
            EXPECT_EQ(chooser.Grid().RowCount(), 1);
            chooser.Grid().Select("U7");
            // F4 takes the selected row and closes the chooser, which puts the number into the
            // field.
            chooser.Press("F4");
        });
        form.Find("Umowa nr:").findChild<QToolButton*>()->click();
        EXPECT_EQ(form.Read("Umowa nr:"), "U7");
        EXPECT_EQ(filters.GetValue("NR_UMOWY").AsString(), "U7");
        // The value is cut to 24 characters: the prefix U1/2010/ has 8, so of the 20 nines only 16
        // remain.
        form.Fill("Umowa nr:", "U1/2010/" + QString(20, u'9'));
        EXPECT_EQ(filters.GetValue("NR_UMOWY").AsString(), "U1/2010/" + QString(16, u'9'));
        // The control takes the words a user sees, while the filter holds their code, here 2.
        form.Fill("Zakres deklaracji:", "eksportuj niepotwierdzone");
        EXPECT_EQ(filters.GetValue("ZAK_DEKL").AsString(), "2");
        // Names separated by semicolons go in and letters separated by commas come out: L for the
        // first list, P for the second.
        form.Fill("Listy aktywne:", "Lekarze;Pielęgniarki");
        EXPECT_EQ(filters.GetValue("LIST_DEKL").AsString(), "L,P");
    }
    // Written before a new window is opened, since the controls are chosen for the version in
    // force at that time.
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", 'X', "3;1.2");
    {
        // The whole report of every list.
        auto form = OpenForm<TfRN_Eksport>({.keys = {3, "Eksport deklaracji POZ"}});
        EXPECT_FALSE(form.Shows("Listy aktywne"));
        EXPECT_FALSE(form.Shows("Zakres deklaracji"));
    }
    // Only the first element names std::pair; the type of the list is deduced from it, and the
    // others are converted to it.
    for (const auto& [version, editable] : {std::pair{"2;1.1", true}, {"3;1.2", true}, {"5;1.5", false}}) {
        WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPLIOCZ", 'X', version);
        auto form = OpenForm<TfRN_Eksport>({.keys = {4, "Eksport kolejek oczekujących"}});
        EXPECT_EQ(form.IsEditable("Typ danych:"), editable) << version;
        // Nothing stored sends the statistics, and the control says so.
        EXPECT_EQ(form.Read("Typ danych:"), "Statystyka") << version;
        EXPECT_TRUE(form.Shows("Miesiąc sprawozdawczy:")) << version;
        // In 5;1.5 the kind of data is fixed, so there is nothing to fill in.
        if (editable) {
            form.Fill("Typ danych:", "Lista osób");
            EXPECT_EQ(form->CurrentExporter()->GetFilters().GetValue("TYP_DANYCH").AsString(), "1");
        }
    }
    {
        auto form = OpenForm<TfRN_Eksport>({.keys = {5, "Eksport porad lekarskich"}});
        // The field takes the code with its name, as the row inserted above gives them; only the
        // code 30002 reaches the filter.
        form.Fill("Kod procedury:", "30002 - Rezonans magnetyczny");
        EXPECT_EQ(form->CurrentExporter()->GetFilters().GetValue("KOD_PROC").AsString(), "30002");
    }
}

} // namespace

namespace {

TEST_F(ExportWindows, RemovingAnEntryRenumbersTheOthersAndTheBackupStaysLast)
{
    db::Execute(R"(
        INSERT INTO ekspmng_schematy (id_eksp_sch, nazwa_sch) VALUES (100, 'Miesięczny');
        INSERT INTO ekspmng_eksporty (id_eksportu, id_eksp_sch, lp, rodzaj, wersja, status, czy_oblig)
        VALUES (101, 100, 1, 'SWIAD', '3;1.2', 'T', 'N'), (102, 100, 2, 'DEKL', '4;1.4', 'T', 'N'),
               (103, 100, 3, 'LIOCZ', '3;1.2', 'T', 'N'), (104, 100, 4, 'KOL', '1.04', 'T', 'N'))");
    auto form = OpenForm<TfRN_EksportManager>({.keys = {100}});
    // Four entries were inserted; the fifth row is the backup, which the database already holds
    // with id -1 and no scheme.
    EXPECT_EQ(form.Grid().RowCount(), 5);
    form.Grid().Select("DEKL");
    ExpectMessage("Czy napewno chcesz usunąć wybraną pozycję?", Answer::Yes);
    form.Click("Usuń eksport");
    // Removing DEKL leaves SWIAD 1, LIOCZ 2, KOL 3. Moving KOL up swaps it with LIOCZ, which gives
    // 101, 104, 103 at positions 1, 2, 3, with no gap where 102 was.
    form.Grid().Select("KOL");
    form.Click("Przesuń eksport w górę");
    form.Click("Zatwierdź");
    EXPECT_EQ(RowsText("SELECT id_eksportu, lp FROM ekspmng_eksporty ORDER BY lp"), "101|1; 104|2; 103|3; -1|999999");
    EXPECT_EQ(RowsText("SELECT id_eksportu FROM ekspmng_eksporty WHERE id_eksp_sch IS NULL"), "-1")
        << "the backup entry stays every scheme's";
    form.Grid().Select("BACKUP");
    // The backup's stored position, 999999, keeps it last in the order; the grid shows X in its
    // place.
    EXPECT_EQ(form.Grid().Cell("Lp"), "X");
}

TEST_F(ExportWindows, TwoDesksChangingTwoFiltersOfAnEntryKeepBothAndAClashIsRefused)
{
    db::Execute(R"(
        INSERT INTO ekspmng_schematy (id_eksp_sch, nazwa_sch) VALUES (100, 'Miesięczny');
        INSERT INTO ekspmng_eksporty (id_eksportu, id_eksp_sch, lp, rodzaj, wersja, status, czy_oblig)
        VALUES (101, 100, 1, 'SWIAD', '3;1.2', 'T', 'N');
        INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (101, 'NR_UMOWY', 'U1'), (101, 'MIESIAC', '3'))");
    // Sorted by code, so the month always comes before the contract number in the expected text.
    const auto stored = [] {
        return RowsText("SELECT kod, wartosc FROM ekspmng_params WHERE id_eksportu = 101 AND kod IN ('MIESIAC', "
                        "'NR_UMOWY') ORDER BY kod");
    };
    // Changes one filter from a second station. It is called after the edit has begun and before
    // it is confirmed, the only moment at which the two desks can collide.
    const auto atTheOtherDesk = [this](const QString& code, const QString& value) {
        database.AtAnotherStation([&] {
            db::Execute("UPDATE ekspmng_params SET wartosc = :0 WHERE id_eksportu = 101 AND kod = :1", value, code);
        });
    };
    auto form = OpenForm<TfRN_EksportManager>({.keys = {100}});
    form.Grid().Select("SWIAD");
    form.Click("Edytuj eksport");
    form.Fill("Nr umowy:", "U2");
    atTheOtherDesk("MIESIAC", "5");
    form.Click("Zatwierdź");
    // This window still holds month 3 from when it was opened. Had the save written every filter,
    // that 3 would have overwritten the 5.
    EXPECT_EQ(stored(), "MIESIAC|5; NR_UMOWY|U2") << "the other desk's month stays";

    form.Grid().Select("SWIAD");
    form.Click("Edytuj eksport");
    form.Fill("Nr umowy:", "U3");
    atTheOtherDesk("NR_UMOWY", "U9");
    // Here both desks change the same filter: the edit began with U2, the other desk stored U9,
    // and U3 must not replace it. The transaction has to be closed before the box appears, or its
    // locks would be held for as long as the user leaves the box open.
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika", Answer::Ok,
                  [] { EXPECT_FALSE(db::IsTransactionOpen()); });
    form.Click("Zatwierdź");
    EXPECT_EQ(stored(), "MIESIAC|5; NR_UMOWY|U9");
    form.Grid().Select("SWIAD");
    EXPECT_EQ(form.Read("Nr umowy:"), "U9") << "the window shows what is stored";
}

// The save of a changed filter sends as many statements for a scheme of eight entries as for one of four: the entries'
// versions are looked up, their stored filter values read and the scheme read back as sets, not entry by entry, and
// the entries only once.
TEST_F(ExportWindows, SavingAFilterOfASchemeSendsTheSameStatementsForTwiceTheEntries)
{
    // Builds a scheme with the given number of entries, saves a changed contract twice and returns
    // the number of statements of the second save.
    const auto saveStatements = [&](int scheme, int entries) {
        static const char* const kEntries[][2] = {
            {"SWIAD", "3;1.2"}, {"DEKL", "4;1.4"}, {"LIOCZ", "3;1.2"}, {"KOL", "1.04"}};
        db::Execute("INSERT INTO ekspmng_schematy (id_eksp_sch, nazwa_sch) VALUES (:0, 'Miesięczny')", scheme);
        // Ids follow the scheme's own, 101 to 104 and 201 to 208, so the two schemes do not
        // overlap. The four kinds repeat: entry 4 of the larger scheme is SWIAD again.
        for (int entry = 0; entry < entries; ++entry) {
            db::Execute(
                "INSERT INTO ekspmng_eksporty (id_eksportu, id_eksp_sch, lp, rodzaj, wersja, status, czy_oblig) "
                "VALUES (:0, :1, :2, :3, :4, 'T', 'N')",
                scheme + 1 + entry, scheme, entry + 1, kEntries[entry % 4][0], kEntries[entry % 4][1]);
            db::Execute("INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (:0, 'NR_UMOWY', 'U0'), "
                        "(:0, 'MIESIAC', '1')",
                        scheme + 1 + entry);
        }
        auto form = OpenForm<TfRN_EksportManager>({.keys = {scheme}});
        int count = 0;
        // The first save warms the dictionaries; the second is what a desk pays all day.
        for (const char* contract : {"U1", "U2"}) {
            form.Grid().Select("SWIAD");
            form.Click("Edytuj eksport");
            form.Fill("Nr umowy:", contract);
            // Created after the edit is filled in, so only the statements of the save are counted,
            // and anew for each pass.
            const StatementCounter counter;
            form.Click("Zatwierdź");
            count = counter.Count();
            EXPECT_LE(count, 25) << counter.Listing().toStdString();
            // The limit above leaves room for a repeated read, so the query that reads the entries
            // back is also counted on its own.
            EXPECT_EQ(std::ranges::count_if(
                          counter.Statements(),
                          [](const db::Statement& sent) { return sent.text.contains("FROM ekspmng_eksporty e"); }),
                      1)
                << "the entries are read back once\n"
                << counter.Listing().toStdString();
        }
        // Makes sure the counted saves really stored something. With two SWIAD entries in the
        // larger scheme, the first of them, scheme + 1, is the one edited.
        EXPECT_EQ(
            RowsText("SELECT wartosc FROM ekspmng_params WHERE id_eksportu = :0 AND kod = 'NR_UMOWY'", scheme + 1),
            "U2");
        return count;
    };
    // The smaller scheme goes first, and its count is what the larger one must match exactly.
    const int four = saveStatements(100, 4);
    EXPECT_EQ(saveStatements(200, 8), four);
}

TEST_F(ExportWindows, TheManagersReportKeepsTheLinesOfAVisitsErrors)
{
    WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "0");
    WriteSetting("SYSTEM.NFZExpImp\\Szyfruj", 'X', "0");
    AddVisit("Kowalski", "44051401458");
    // The empty third argument leaves the visit without a service code, which is the error looked
    // for below.
    const int faulty = AddVisit("Nowak", "02070803628", "");
    db::Execute(R"(
        INSERT INTO ekspmng_schematy (id_eksp_sch, nazwa_sch) VALUES (100, 'Miesięczny');
        INSERT INTO ekspmng_eksporty (id_eksportu, id_eksp_sch, lp, rodzaj, wersja, status, czy_oblig)
        VALUES (101, 100, 1, 'SWIAD', '3;1.2', 'T', 'N');
        INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (101, 'NR_UMOWY', 'U1'))");
    auto form = OpenForm<TfRN_EksportManager>({.keys = {100}});
    form.Fill("Miesiąc:", "Marzec");
    form.Click("Eksportuj");
    // Kept in a variable, because the iterator found next points into this list.
    const QStringList shown = Report(form).split('\n');
    const auto line =
        std::ranges::find_if(shown, [](const QString& text) { return text.contains("Wizyta: Jan Nowak"); });
    ASSERT_NE(line, shown.end()) << Report(form).toStdString();
    EXPECT_THAT(line->toStdString(), HasSubstr("id zest. swiad.:" + std::to_string(faulty) + ", 2010-03-05"));
    // The visit's line and the two after it are read by index, so all three must exist.
    ASSERT_GE(shown.end() - line, 3);
    EXPECT_THAT(line[1].toStdString(), testing::StartsWith("Informacje dotyczące wizyty w: Poradnia ogólna"));
    EXPECT_EQ(line[2], "Nie podano kodu świadczenia dla wizyty");
    // The stored report must break the lines as well: the error follows the visit's times on a
    // line of its own, with \r\n on both sides.
    EXPECT_THAT(form->ReportText().toStdString(),
                HasSubstr("do:2010-03-05 10:15:00\r\nNie podano kodu świadczenia dla wizyty\r\n"));
}

TEST_F(ExportWindows, TheManagersGridShowsEveryEntryWholeWhileEditedAndAfterARun)
{
    WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "0");
    WriteSetting("SYSTEM.NFZExpImp\\Szyfruj", 'X', "0");
    AddVisit("Kowalski", "44051401458");
    db::Execute(R"(
        INSERT INTO ekspmng_schematy (id_eksp_sch, nazwa_sch) VALUES (100, 'Miesięczny');
        INSERT INTO ekspmng_eksporty (id_eksportu, id_eksp_sch, lp, rodzaj, wersja, status, czy_oblig)
        VALUES (101, 100, 1, 'SWIAD', '3;1.2', 'T', 'N'), (102, 100, 2, 'DEKL', '4;1.4', 'T', 'N'),
               (103, 100, 3, 'LIOCZ', '3;1.2', 'T', 'N');
        INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (101, 'NR_UMOWY', 'U1'))");
    auto form = OpenForm<TfRN_EksportManager>({.keys = {100}});
    form.Grid().Select("SWIAD");
    form.Click("Edytuj eksport");
    // Lets the pending layout and paint events run, since the room left for the grid is known only
    // after them.
    QApplication::processEvents();
    // Three entries and the backup.
    EXPECT_EQ(form.Grid().RowCount(), 4);
    EXPECT_TRUE(form.Grid().ShowsEveryRow()) << "beside the entry's filters";
    form.Click("Anuluj");

    form.Fill("Miesiąc:", "Marzec");
    form.Click("Eksportuj");
    QApplication::processEvents();
    EXPECT_TRUE(form.Grid().ShowsEveryRow()) << "with the files of the run";
    const QString last = Now().toString("yyyy-MM-dd hh:mm:ss");
    // The rows stand in the order of their positions: SWIAD and LIOCZ have the time of this run,
    // while DEKL and the backup still have none.
    EXPECT_EQ(form.Grid().Column("Ostatni eksport"), QStringList({last, "Brak", last, "Brak"}))
        << "as the run has left it";
    EXPECT_FALSE(form.Grid().CutCells().contains(last));
}

TEST_F(ExportWindows, TheExportWindowTellsTheLastExportAsTheRunHasLeftIt)
{
    AddVisit("Kowalski", "44051401458");
    WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "0");
    WriteSetting("SYSTEM.NFZExpImp\\Szyfruj", 'X', "0");
    auto form = OpenForm<TfRN_Eksport>({.keys = {1, "Eksport danych ewidencyjnych (I-wszej fazy)"}});
    // Finds the label by its heading among the visible ones and returns its last line, where the
    // time stands. The label holds HTML, so it is turned into plain text before being split. If no
    // label matches, the text returned says so in the failed comparison.
    const auto shown = [&] {
        QApplication::processEvents();
        for (const QLabel* label : form.Widget().findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains("Ostatni eksport wykonano w dniu:"))
                return QTextDocumentFragment::fromHtml(label->text()).toPlainText().split('\n').last();
        return QString("(no such label)");
    };
    EXPECT_EQ(shown(), "Brak");
    form.Fill("Miesiąc:", "Marzec");
    form.Click("Eksportuj");
    // Without a finished run there is no new time to compare, so the test stops here.
    ASSERT_EQ(form->Status(), "Eksport zakończony.");
    EXPECT_EQ(shown(), Now().toString("yyyy-MM-dd hh:mm:ss"));
}

} // namespace
