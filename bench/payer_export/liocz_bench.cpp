// The waiting-list message of a month: the large clinic's hundred procedure queues with their statistics and the
// lists of the people waiting in them (some 16,000 entries), every entry marked with its reported status, beside the
// same rows moved by COPY, which is as fast as they can leave the server.
#include "bench/support/bare_libpq.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "core/app_context.h"
#include "payer_export/logic/liocz/liocz_exporter.h"
#include "platform/values/clock.h"
#include "support/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

class WaitingListMessage : public DemoTest {
protected:
    WaitingListMessage()
    {
        const QDate previous = Today().addMonths(-1);
        month = previous.month();
        AppCtxGeneral().SetWorkYear(previous.year());
        end = QDate(previous.year(), month, 1).addMonths(1).addDays(-1);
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
        monthStatistics_.emplace("kolejka_stat", QStringList{"id_stat"}, "true");
    }

    /// Puts back the file and the marks of the last run, so that each run reports the month for the first time: every
    /// entry's status is new to the payer.
    void Unmark()
    {
        for (const QString& file : QDir(folder.path()).entryList({"*.xml"}, QDir::Files))
            QFile::remove(folder.path() + "/" + file);
        queues_.Restore();
        monthStatistics_->Restore();
        entries_.Restore();
    }

    int month = 0;
    QDate end;
    QTemporaryDir folder;

private:
    // The exporter commits its runs and marks, as at a desk; what the set-up and the runs change comes back when the
    // benchmark ends, so that the benchmarks after it find the clinic as it was.
    const KeptRows procedures_{"ps_sl_kol_proc_ext", {"kod_kol_proc", "dt_od"}, "true"};
    const KeptExportJournal journal_;
    KeptRows queues_{"kolejka", {"id_kolejki"}, "true"};
    const KeptRows statistics_{"kolejka_stat", {"id_stat"}, "true"};
    KeptRows entries_{"plan_przyjecie", {"id_plan_przyj"}, "true"};
    /// The month's statistics as the set-up made them, before the runs mark them.
    std::optional<KeptRows> monthStatistics_;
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
                                         run, {.count = 3, .before = [&] { Unmark(); }});
    const QString file = QDir(folder.path()).entryList({"*.xml"}, QDir::Files).value(0);
    QFile written(folder.path() + "/" + file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    ReportFigure("payer export: LIOCZ queues in the file", text.count("<lista-osob"));
    const qsizetype entries = text.count("<oczekujacy");
    ReportFigure("payer export: LIOCZ entries in the file", entries);
    // Four reads a batch of queues and the transaction of its marks (the claim, the queues, their statistics and every
    // entry, and the transaction's id asked before its commit), beside the run's row, its journal, the look for
    // abandoned runs and the readers' sessions.
    const int queues = db::Scalar<int>("SELECT count(*) FROM kolejka");
    const int batchSize = TEksportLIOCZ_3_1_2::Format312().batchSize;
    EXPECT_LE(exported.statements, 12 + (queues + batchSize - 1) / batchSize * 11);
    ReportFigure("payer export: LIOCZ, entries a second (limit 5,000)", entries / exported.milliseconds * 1000);

    // What the run reads: the queues, their statistics of the month, the persons lists' entries with their patients
    // and operators, the entries' earlier dates, and every entry of the queues for its mark.
    const QString first = QDate(end.year(), end.month(), 1).toString(Qt::ISODate);
    const QString after = end.addDays(1).toString(Qt::ISODate);
    BareLibpq bare;
    const Measurement floor = Measure("payer export: the same queues, statistics and entries moved by COPY", [&] {
        bare.CopyOut("COPY (SELECT k.* FROM kolejka k) TO STDOUT");
        bare.CopyOut(QString("COPY (SELECT s.* FROM kolejka_stat s WHERE s.dt_oceny = '%1') TO STDOUT")
                         .arg(end.toString(Qt::ISODate))
                         .toUtf8()
                         .constData());
        bare.CopyOut(QString(R"(COPY (
            SELECT pp.*, p.nazwisko, p.imiona, p.pesel, p.status_nr_pesel, p.nr_pac_ue, p.nr_paszport, p.asz_kod_teryt,
                   p.kod_poczt, p.miasto, p.ulica, p.nr_domu, p.telefon, t.kraj, u.nazwisko, u.imiona
              FROM plan_przyjecie pp JOIN pacjent p USING (id_pac) LEFT JOIN teryt t ON t.kod = p.asz_kod_teryt
              LEFT JOIN dbap_uzytkownicy u ON u.kod = pp.uzy_modyf
             WHERE pp.dt_rozp < '%2'
               AND ((pp.data_dezakt IS NULL AND pp.powod_dezakt = '0')
                    OR (pp.data_dezakt >= '%1' AND pp.data_dezakt < '%2')
                    OR (pp.data_na >= '%1' AND pp.data_na < '%2' AND pp.powod_dezakt = '1' AND pp.data_dezakt IS NULL)
                    OR (pp.powod_dezakt <> '0' AND coalesce(pp.data_dezakt, pp.data_na) >= '%2'))) TO STDOUT)")
                         .arg(first, after)
                         .toUtf8()
                         .constData());
        bare.CopyOut("COPY (SELECT h.* FROM plan_przyj_hist h) TO STDOUT");
        bare.CopyOut("COPY (SELECT id_kolejki, id_plan_przyj, status FROM plan_przyjecie) TO STDOUT");
    });
    ReportFigure("payer export: LIOCZ, to COPY of the same rows (aim 3)", exported.milliseconds / floor.milliseconds);
}

} // namespace
