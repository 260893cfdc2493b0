// A payer's answer of 50 MB read through the import window: in constant memory, with the window repainted at most
// twenty times a second.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/resident_memory.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "payer_import/forms/import_window.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/payer_installation.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

#include <QDir>
#include <QFile>

namespace {

class Answers : public DemoTest {
protected:
    LoggedOnUser user;
};

/// A receipt of export run `run` whose 50 MB are half a million remarks.
QString WriteLargeAnswer(const QString& folder, int run, int remarks)
{
    const QString path = QDir(folder).filePath("odp.xml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(R"(<komunikat typ="P_ODB" wersja="1" id-odb="070001" id-nad="07" nr-gen="555" czas-gen="2011-05-01T10:00:00">
<swiadczeniodawca id-swd="070001"/>
<potw-komun typ="SWIAD" wersja="6" nr-gen=")" + QByteArray::number(run) + R"(" czas-gen="2011-04-30T12:00:00">
)");
    const QByteArray remark =
        R"(<problem-kom waga="I" kod="I1" opis="Informacja o przyjęciu pozycji komunikatu do dalszego przetwarzania w oddziale płatnika"/>)"
        "\n";
    for (int written = 0; written < remarks; ++written)
        file.write(remark);
    file.write("</potw-komun>\n</komunikat>\n");
    return path;
}

TEST_F(Answers, ReadingA50MegabyteAnswer)
{
    // The window commits the receipt to the run and to the journal of imports; they come back at the end.
    const KeptImportJournal journal;
    const KeptRows runs("ps_eksporty", {"nr_eksportu"}, "true");
    const KeptRows settings = KeptSettings();
    SetPayerInstallation();
    // A run of its own, after those that the exports' benchmarks made on the same clinic.
    const int run = db::Scalar<int>("SELECT coalesce(max(nr_eksportu), 0) + 1 FROM ps_eksporty");
    AddExportRun(run);
    constexpr int kRemarks = 400'000;
    const QString answer = WriteLargeAnswer(ScratchFolder(), run, kRemarks);
    ASSERT_GT(QFileInfo(answer).size(), 50LL * 1000 * 1000);

    auto form = OpenForm<TfRN_Importy>();
    int repaints = 0;
    form->OnProgress = [&](ProgressKind kind, const QString& text, int value) {
        form->ReportProgress(kind, text, value);
        ++repaints;
    };
    const double before = ResidentMegabytes("VmRSS");
    const Measurement read = Measure(
        QString("payer_import: read a 50 MB answer, %1 elements (limit 5,000 a second)").arg(kRemarks + 3),
        [&] {
            ChooseFile(answer);
            form.Click("Import z pliku");
        },
        {.count = 3, .before = [] { db::Execute("DELETE FROM ps_importy_log"); }});
    ReportFigure("payer_import: elements of a 50 MB answer read a second (at least 5,000)",
                 (kRemarks + 3) / (read.milliseconds / 1000.0));
    ReportFigure("payer_import: memory grown while reading a 50 MB answer", ResidentMegabytes("VmHWM") - before, "MB");
    EXPECT_EQ(db::Scalar<QString>("SELECT potw_status FROM ps_eksporty WHERE nr_eksportu = :0", run), "1");
    EXPECT_GT(repaints, 0);
}

} // namespace
