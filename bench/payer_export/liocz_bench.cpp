// The waiting-list message of a month: the large clinic's hundred procedure queues with their statistics and the
// lists of the people waiting in them (some 16,000 entries), every entry marked with its reported status.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "core/app_context.h"
#include "payer_export/logic/liocz/liocz_exporter.h"
#include "platform/values/clock.h"
#include "support/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class WaitingListMessage : public DemoTest {
protected:
    WaitingListMessage()
    {
        const QDate previous = Today().addMonths(-1);
        month = previous.month();
        AppCtxGeneral().SetWorkYear(previous.year());
        const QDate end = QDate(previous.year(), month, 1).addMonths(1).addDays(-1);
        // The payer follows these procedures' queues on their own.
        db::Execute(R"(
            INSERT INTO ps_sl_kol_proc_ext (kod_kol_proc, dt_od, zakres_spraw)
            SELECT DISTINCT kod_kol_proc, '2000-01-01'::date, 'O' FROM kolejka WHERE kod_kol_proc IS NOT NULL
            ON CONFLICT DO NOTHING)");
        db::Execute(R"(
            INSERT INTO kolejka_stat (id_kolejki, dt_oceny, lb_oczek_sta, lb_oczek_pil, rz_sr_czas_ocz_sta,
                                      rz_sr_czas_ocz_pil)
            SELECT id_kolejki, :0::date, 60, 10, 40, 12 FROM kolejka ON CONFLICT DO NOTHING)",
                    end);
    }

    void RemoveFiles()
    {
        for (const QString& file : QDir(folder.path()).entryList({"*.xml"}, QDir::Files))
            QFile::remove(folder.path() + "/" + file);
    }

    int month = 0;
    QTemporaryDir folder;

private:
    // The exporter commits its runs and marks, as at a desk; what the set-up and the runs change comes back when the
    // benchmark ends, so that the benchmarks after it find the clinic as it was.
    const KeptRows procedures_{"ps_sl_kol_proc_ext", {"kod_kol_proc", "dt_od"}, "true"};
    const KeptExportJournal journal_;
    const KeptRows queues_{"kolejka", {"id_kolejki"}, "true"};
    const KeptRows statistics_{"kolejka_stat", {"id_stat"}, "true"};
    const KeptRows entries_{"plan_przyjecie", {"id_plan_przyj"}, "true"};
};

TEST_F(WaitingListMessage, AMonthOfQueues)
{
    const auto run = [&] {
        TEksportLIOCZ_3_1_2 exporter(-1);
        exporter.GetFilters().Find("MIESIAC")->SetValue(month);
        exporter.GetFilters().Find("TYP_DANYCH")->SetValue(2);
        QString path = folder.path() + "/";
        ASSERT_TRUE(exporter.Execute(path, {}));
        ASSERT_TRUE(QFile::exists(path));
    };
    const Measurement exported = Measure("payer export: LIOCZ 3;1.2 of 100 queues with their statistics and entries",
                                         run, {.count = 3, .before = [&] { RemoveFiles(); }});
    const QString file = QDir(folder.path()).entryList({"*.xml"}, QDir::Files).value(0);
    QFile written(folder.path() + "/" + file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    ReportFigure("payer export: LIOCZ queues in the file", text.count("<lista-osob"));
    ReportFigure("payer export: LIOCZ entries in the file", text.count("<oczekujacy"));
    // One batch: four reads and the transaction of its marks (the claim, the queues, their statistics and every
    // entry), beside the run's row, its journal and the undoing of abandoned runs.
    EXPECT_LE(exported.statements, 30);
}

} // namespace
