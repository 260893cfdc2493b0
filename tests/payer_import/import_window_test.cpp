#include "data/db.h"
#include "data/settings/setting.h"
#include "payer_import/package.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/messages.h"
#include "support/screens/shell.h"

#include <QDir>
#include <QPlainTextEdit>

namespace {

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

    ChooseFile(QDir(folder).filePath("a.xml"));
    shell.Click("Import z pliku");
    EXPECT_TRUE(shell.Shows("Import zakończony z błędami."));
    EXPECT_THAT(shell.Widget().findChild<QPlainTextEdit*>()->toPlainText().toStdString(),
                testing::HasSubstr("[Błąd] Dany import był już wczytywany."));

    shell.Press("Esc");
    shell.Start(2809);
    EXPECT_EQ(shell.Grid().RowCount(), 1);
}

} // namespace
