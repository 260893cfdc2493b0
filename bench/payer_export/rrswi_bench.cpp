// The settlement report of a month: 30,000 positions of one contract marked into March, each written as one
// nfz:pozycja and marked as sent in batches, beside the same rows moved by COPY, which is as fast as they can leave
// the server.
#include "bench/support/bare_libpq.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/rrswi/rrswi_exporter.h"
#include "support/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kPositions = 30'000;

class SettlementReport : public DemoTest {
protected:
    SettlementReport()
    {
        AppCtxGeneral().SetWorkYear(2010);
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "INST1");
        contract = db::Scalar<QString>(R"(
            SELECT umowa_nr FROM ps_rozliczenia WHERE umowa_nr IS NOT NULL GROUP BY umowa_nr ORDER BY count(*) DESC
             LIMIT 1)");
        db::Execute(R"(
            UPDATE ps_rozliczenia SET umowa_nr = :0, rok_rozl = 2010, miesiac_rozl = 3, status_rozl = '1',
                                      status_potw = 'Z', czy_eksport = '1', id_rozl_kor = NULL,
                                      krotnosc = coalesce(krotnosc, 1), waga_efekt = coalesce(waga_efekt, 1)
             WHERE id_rozliczenia = ANY(CAST(:1 AS integer[])))",
                    contract, Variant(marked_));
        db::Execute("ANALYZE ps_rozliczenia");
    }

    /// Puts back what the last run marked, and its file.
    void Unmark()
    {
        db::Execute(R"(UPDATE ps_rozliczenia SET status_potw = 'Z', nr_generacji = NULL
                        WHERE rok_rozl = 2010 AND miesiac_rozl = 3 AND umowa_nr = :0 AND status_potw = 'W')",
                    contract);
        for (const QString& file : QDir(folder.path()).entryList({"*.xml"}, QDir::Files))
            QFile::remove(folder.path() + "/" + file);
    }

    void Export()
    {
        TRN_Eksp_RRSWI_1_1_5 exporter(-1);
        exporter.GetFilters().Find("MIESIAC")->SetValue(3);
        exporter.GetFilters().Find("NR_UMOWY")->SetValue(contract);
        QString path = folder.path() + "/";
        ASSERT_TRUE(exporter.Execute(path, {}));
    }

    QString contract;
    QTemporaryDir folder;

private:
    // Positions of the contract, as the settlement screens mark them into a month. Those of the month that the
    // services message sends are left to it: the benchmark runs before that one's, on the same clinic.
    const std::vector<int> marked_ = db::Column<int>(R"(
        SELECT id_rozliczenia FROM ps_rozliczenia WHERE (umowa_rok, miesiac) IS DISTINCT FROM (2010, 3)
         ORDER BY id_rozliczenia LIMIT :0)",
                                                     kPositions);
    // The exporter commits its runs and marks, as at a desk; what the set-up and the runs change comes back when the
    // benchmark ends, so that the benchmarks after it find the clinic as it was.
    const KeptRows settings_ = KeptSettings();
    const KeptExportJournal journal_;
    const KeptPositions positions_{"id_rozliczenia = ANY(CAST(:0 AS integer[]))", {Variant(marked_)}};
};

TEST_F(SettlementReport, AMonthOfPositions)
{
    const Measurement exported = Measure("payer export: RRSWI file of 30,000 positions of one contract and month",
                                         [&] { Export(); }, {.count = 3, .before = [&] { Unmark(); }});
    const int sent = db::Scalar<int>(
        "SELECT count(*) FROM ps_rozliczenia WHERE status_potw = 'W' AND rok_rozl = 2010 AND miesiac_rozl = 3");
    EXPECT_GT(sent, 0);
    ReportFigure("payer export: RRSWI positions in the file", sent);
    // The selection once, then a batch of 1,000 in one transaction of its marks, whose id is asked before its commit;
    // beside them the run's row, its journal and the undoing of abandoned runs.
    EXPECT_LE(exported.statements, 24 + (sent / 1000 + 1) * 5);

    ReportFigure("payer export: RRSWI, positions a second (limit 5,000)", sent / exported.milliseconds * 1000);

    BareLibpq bare;
    const Measurement floor = Measure("payer export: the same positions moved by COPY", [&] {
        bare.CopyOut(R"(COPY (
            SELECT pr.* FROM ps_rozliczenia pr
             WHERE pr.rok_rozl = 2010 AND pr.miesiac_rozl = 3 AND pr.status_rozl = '1') TO STDOUT)");
    });
    ReportFigure("payer export: RRSWI, to COPY of the same positions (aim 3)",
                 exported.milliseconds / floor.milliseconds);
}

} // namespace
