/*
 * Drives the import window and the import log through their screens, checking what the user sees
 * against what the database holds. Two tests feed a generated receipt for export 12 into the
 * window, one from a chosen file and one from a mailbox, then read the window's report and the
 * export's row. Two others insert log rows directly and check how the grid filters and words them.
 * The remaining one asks the form for a report file name under a fixed clock.
 */
#include "data/db.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "payer_import/forms/import_window.h"
#include "payer_import/package.h"
#include "platform/files/files.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/local_server.h"
#include "support/payer_installation.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"
#include "support/screens/shell.h"

#include <QDir>
#include <QPlainTextEdit>

namespace {

// The branch becomes the sender and the number the receipt's own generation. The confirmed
// generation is fixed at 12, so a test that expects a confirmation must first add export run 12.
QByteArray Receipt(const QString& branch, int number)
{
    return QString(R"(<komunikat typ="P_ODB" wersja="1" id-odb="070001" id-nad="%1" nr-gen="%2" czas-gen="2011-05-01T10:00:00">
  <swiadczeniodawca id-swd="070001"/><potw-komun typ="SWIAD" wersja="6" nr-gen="12" czas-gen="2011-04-30T12:00:00"/>
</komunikat>)")
        .arg(branch)
        .arg(number)
        .toUtf8();
}

TEST_F(DemoTest, TheImportWindowReadsTheChosenFilesAndTheLogShowsThem)
{
    SetPayerInstallation();
    AddExportRun(12);
    const QString folder = ScratchFolder();
    WriteFile(QDir(folder).filePath("a.xml"), Receipt("07", 555));

    RunningShell shell({TPF_Komunikacja_Importy});
    shell.Start(2801);
    ChooseFile(QDir(folder).filePath("a.xml"));
    shell.Click("Import z pliku");
    const QString report = shell.Widget().findChild<QPlainTextEdit*>()->toPlainText();
    EXPECT_THAT(report.toStdString(), testing::HasSubstr("[Informacja] Rozpoczęcie importu #1."));
    EXPECT_THAT(report.toStdString(), testing::HasSubstr("Import zakończony pomyślnie."));
    EXPECT_TRUE(shell.Shows("Import zakończony pomyślnie."));
    EXPECT_EQ(db::Scalar<QString>("SELECT potw_status FROM ps_eksporty WHERE nr_eksportu = 12"), "0");

    // The same file carries the same header, generation 555 included, so the second run is refused
    // as a repeat.
    ChooseFile(QDir(folder).filePath("a.xml"));
    shell.Click("Import z pliku");
    EXPECT_TRUE(shell.Shows("Import zakończony z błędami."));
    EXPECT_THAT(shell.Widget().findChild<QPlainTextEdit*>()->toPlainText().toStdString(),
                testing::HasSubstr("[Błąd] Dany import był już wczytywany."));

    shell.Press("Esc");
    shell.Start(2809);
    // Two runs were started, but the refused repeat leaves no row of its own.
    EXPECT_EQ(shell.Grid().RowCount(), 1);
}

TEST_F(DemoTest, TheImportLogCountsADayWholeAndLeavesOutImportsWithoutADate)
{
    // The first two rows lie a minute apart on either side of midnight, and the third has no date.
    db::Execute(R"(INSERT INTO ps_importy_log (id_importu, komunikat_typ, status_importu, data_importu)
                   VALUES (1, 'P_ODB', 'O', '2010-05-31 23:59'), (2, 'P_ODB', 'O', '2010-06-01 00:00'),
                          (3, 'P_ODB', 'B', NULL))");
    RunningShell shell({TPF_Komunikacja_Importy});
    shell.Start(2809);
    // Even with no filter filled in, row 3 is left out for its missing date.
    EXPECT_EQ(shell.Grid().RowCount(), 2);
    // The end day counts up to its last minute: 23:59 on 31 May stays, 00:00 on 1 June goes.
    shell.Fill("do", "2010-05-31").Click("Filtruj");
    EXPECT_EQ(shell.Grid().RowCount(), 1);
    EXPECT_EQ(shell.Grid().Cell("Id importu"), "1");
}

TEST_F(DemoTest, OutsideTheKsFamilyTheWindowReadsTheMailbox)
{
    // The installation's branch must agree with the sender in the receipt below, also "01", since
    // a message from a foreign branch is refused.
    SetPayerInstallation("01");
    AddExportRun(12);
    const QString mailbox = QDir(ScratchFolder()).filePath("skrzynka"), attachments = QDir(ScratchFolder()).filePath("zal");
    QDir().mkpath(mailbox);
    QDir().mkpath(attachments);
    WriteFile(QDir(mailbox).filePath("1.eml"), MimeMessage("oddzial@example.com", {{"odp.xml", Receipt("01", 555)}}));
    // Started before the settings are written, because the port to store is asked of the running
    // server. The user and password must match the account saved below.
    LocalServer pop3("mail_server.py", {"pop3", "--folder", mailbox, "--user", "u", "--password", "p"});
    WriteSetting("SYSTEM.NFZMail\\Serwer2", 'X', "localhost");
    WriteSetting("SYSTEM.NFZMail\\Port2", 'X', pop3.Port());
    WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "u");
    SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("p");
    WriteSetting("SYSTEM.NFZMail\\KatalogZal", 'X', attachments);

    RunningShell shell({TPF_Komunikacja_Importy});
    shell.Start(2801);
    ASSERT_TRUE(shell.CanClick("Import z FTP"));
    shell.Click("Import z poczty");
    const std::string report = shell.Widget().findChild<QPlainTextEdit*>()->toPlainText().toStdString();
    EXPECT_THAT(report, testing::HasSubstr("[Informacja] Pobierano 1 wiadomość."));
    EXPECT_THAT(report, testing::HasSubstr("Import zakończony pomyślnie."));
    // The same result as for a chosen file shows that the attachment was taken out of the mail and
    // read as a receipt.
    EXPECT_EQ(db::Scalar<QString>("SELECT potw_status FROM ps_eksporty WHERE nr_eksportu = 12"), "0");
}

TEST_F(DemoTest, AReportFileNameUsedThatDayGetsANumber)
{
    // The date in the expected names comes from this clock, so it has to stay in scope for both
    // calls.
    const FixedClock clock(QDateTime(QDate(2011, 5, 2), QTime(10, 0)));
    auto form = OpenForm<TfRN_Importy>();
    const QString folder = ScratchFolder();
    const QString first = QDir(folder).filePath("Raport_importu_XML_2011-05-02.CSV");
    EXPECT_EQ(form->BuildReportFileName(folder), first);
    // Only the file's presence matters, not its content: the next name gets "_1" before the
    // extension.
    WriteFile(first, "x");
    EXPECT_EQ(form->BuildReportFileName(folder), QDir(folder).filePath("Raport_importu_XML_2011-05-02_1.CSV"));
}

TEST_F(DemoTest, TheImportLogShowsItsCellsWholeAndNoNumbersForAnImportThatAnswersNoExport)
{
    // Import 1 answers export 12 through nr_generacji_odb; import 2 has zero in both generation
    // columns.
    db::Execute(R"(INSERT INTO ps_eksporty (nr_eksportu, status, komunikat_typ, komunikat_wersja, komunikat_data,
                                            miesiac, umowa_nr, umowa_rok)
                   VALUES (12, 'Z', 'SWIAD', '6', '2010-05-02 08:00', 4, 'U/07/2010', 2010);
                   INSERT INTO ps_importy_log (id_importu, komunikat_typ, komunikat_wersja, status_importu,
                                               nr_generacji, nr_generacji_odb, data_importu)
                   VALUES (1, 'P_ODB', '1', 'O', 555, 12, '2010-05-31 10:00'),
                          (2, 'CZS', '1', 'O', 0, 0, '2010-06-01 09:00'))");
    RunningShell shell({TPF_Komunikacja_Importy});
    shell.Start(2809);
    GridDriver grid = shell.Grid();
    // The later import comes first, and its zeros are shown as empty cells, not as "0".
    EXPECT_EQ(grid.Column("Id eksportu"), QStringList({"", "12"}));
    EXPECT_EQ(grid.Column("Numer generacji"), QStringList({"", "555"}));
    EXPECT_EQ(grid.Column("Typ komunikatu"), QStringList({"Słownik centralny", "Potwierdzenie odbioru"}));
    EXPECT_EQ(grid.Column("Status importu"), QStringList({"Zaimportowany", "Zaimportowany"}));
    EXPECT_EQ(grid.CutCells(), QStringList());
}

} // namespace
