// The services message of a month: 5,000 episodes out of the large clinic's 2 million, checked against a schema, in its
// first version and in its latest (encrypted for the payer and packed, as the export window sends it), beside the same
// rows moved by COPY, which is as fast as they can leave the server.
#include "bench/support/bare_libpq.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/resident_memory.h"
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/pipeline/export_steps.h"
#include "payer_export/logic/swiad/swiad_versions.h"
#include "support/database.h"
#include "support/message_schema.h"
#include "support/payer_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ServicesMessage : public DemoTest {
protected:
    ServicesMessage()
    {
        AppCtxGeneral().SetWorkYear(2010);
        const QString schema = folder.path() + "/swiad.xsd";
        WriteMessageSchema(schema, "zestaw-swiadczen", R"(
            <xs:attribute name="id-zest-swiad" type="xs:string" use="required"/>
            <xs:attribute name="nr-wersji" type="xs:positiveInteger" use="required"/>
            <xs:attribute name="typ"><xs:simpleType><xs:restriction base="xs:string">
              <xs:enumeration value="A"/><xs:enumeration value="S"/></xs:restriction></xs:simpleType></xs:attribute>)");
        WriteSetting("SYSTEM.NFZxsd\\SWX", 'X', schema);
    }

    /// Puts back what the last run marked, and its file.
    void Unmark()
    {
        db::Execute(R"(UPDATE opieka_eksport SET eksp_nr_wersji = 0, eksp_nr_wersji_rozl = 0, status_eksp = NULL,
                                      nr_generacji = NULL WHERE status_eksp = 'E')");
        db::Execute(R"(UPDATE ps_rozliczenia SET nr_generacji = NULL, nr_wersji_eksp = NULL
                        WHERE umowa_rok = 2010 AND status_potw = 'N' AND nr_generacji IS NOT NULL)");
        for (const QString& file : QDir(folder.path()).entryList({"*.xml", "*.pgp", "*.bz2"}, QDir::Files))
            QFile::remove(folder.path() + "/" + file);
    }

    /// Writes March's file into the folder, checked against the schema or not; its path, when the run succeeded.
    std::optional<QString> ExportMarch(IRN_Eksporty& exporter, bool validated)
    {
        exporter.GetFilters().Find("MIESIAC")->SetValue(3);
        exporter.SetValidateXml(validated);
        QString path = folder.path() + "/";
        if (!exporter.Execute(path, {}))
            return std::nullopt;
        return path;
    }

    QTemporaryDir folder;

private:
    // The exporter commits its runs and marks, as at a desk, and the last run's marks stay; what the set-up and the
    // runs change comes back when the benchmark ends, so that the benchmarks after it find the clinic as it was.
    const KeptRows settings_ = KeptSettings();
    const KeptExportJournal journal_;
    const KeptPositions month_{"umowa_rok = 2010 AND status_potw = 'N' AND miesiac = 3"};
};

TEST_F(ServicesMessage, AMonthOfEpisodes)
{
    int kept = 0;
    const Measurement exported = Measure("payer export: SWIAD 3;1.2 file of 5,000 episodes out of 2 million, validated",
                                         [&] {
                                             TEksportSWIAD_base exporter(-1);
                                             ASSERT_TRUE(ExportMarch(exporter, true));
                                         },
                                         {.count = 5, .before = [&] { Unmark(); }});
    kept = db::Scalar<int>("SELECT count(*) FROM opieka_eksport WHERE status_eksp = 'E'");
    EXPECT_GT(kept, 0);
    ReportFigure("payer export: SWIAD episodes in the file", kept);
    // A few statements a batch of 2,500, however many episodes the month has: seven reads and the transaction of its
    // marks (the claim, then the visits, the positions, and the decisions and EU documents when there are any);
    // beside them the run's row, its journal and the undoing of abandoned runs.
    const int batch = TEksportSWIAD_base::Format312().batchSize;
    EXPECT_LE(exported.statements, 24 + (kept / batch + 1) * 14);
    ReportFigure("payer export: SWIAD 3;1.2, episodes a second (at least 5,000)", kept / exported.milliseconds * 1000);
    ReportFigure("payer export: SWIAD 3;1.2, statements for 100 episodes (at most 1)",
                 exported.statements * 100.0 / kept);

    // Where the server's time goes: each statement's wait for its answer, by what it does, on whichever thread sent
    // it (the marks and the reads of a batch go on while the program writes the next).
    Unmark();
    std::map<QString, double> waited;
    const auto kindOf = [](const QString& text) -> QString {
        for (const BatchRead& read : TEksportSWIAD_base::Format312().reads)
            if (text == QLatin1StringView(read.sql))
                return QString("read ") + read.name;
        for (const char* table : {"opieka_eksport", "ps_rozliczenia", "decyzja", "dokument_ue"})
            if (text.contains("ps_eksporty_znaczniki") && text.contains(QString("UPDATE %1 t").arg(table)))
                return QString("mark ") + table;
        if (text.contains("UNION"))
            return "selection";
        return "the rest";
    };
    {
        const Subscription timing =
            db::StatementTimes().Subscribe([&](const db::Statement& statement, qint64 nanoseconds) {
                waited[kindOf(statement.text)] += double(nanoseconds) / 1e6;
            });
        TEksportSWIAD_base exporter(-1);
        ASSERT_TRUE(ExportMarch(exporter, true));
    }
    for (const auto& [kind, milliseconds] : waited)
        if (!kind.isEmpty())
            ReportFigure("payer export: SWIAD, the server's time in " + kind, milliseconds, "ms");

    // What the payer's schema costs: the same file, not checked.
    Measure("payer export: the same file, not validated",
            [&] {
                TEksportSWIAD_base exporter(-1);
                ASSERT_TRUE(ExportMarch(exporter, false));
            },
            {.count = 3, .before = [&] { Unmark(); }});

    BareLibpq bare;
    Measure("payer export: the same episodes, positions and patients moved by COPY", [&] {
        bare.CopyOut(R"(COPY (
            SELECT o.*, pac.*, pr.*
              FROM opieka o JOIN pacjent pac USING (id_pac) JOIN ps_rozliczenia pr USING (id_opi)
             WHERE pr.umowa_rok = 2010 AND pr.status_potw = 'N' AND pr.miesiac = 3) TO STDOUT)");
    });
}

TEST_F(ServicesMessage, AMonthOfTheNewModelInTheLatestVersion)
{
    // The month's contract is taken for one of the new settlement model, the only one that 6;4.0 sends.
    const KeptRows contracts("ps_umowy", {"umowa_rok", "umowa_nr"}, "umowa_rok = 2010");
    db::Execute("UPDATE ps_umowy SET model_rozl = 1 WHERE umowa_rok = 2010");
    const Measurement exported = Measure("payer export: SWIAD 6;4.0 file of 5,000 episodes out of 2 million, validated",
                                         [&] {
                                             TEksportSWIAD_6_4_0 exporter(-1);
                                             ASSERT_TRUE(ExportMarch(exporter, true));
                                         },
                                         {.count = 5, .before = [&] { Unmark(); }});
    const int kept = db::Scalar<int>("SELECT count(*) FROM opieka_eksport WHERE status_eksp = 'E'");
    EXPECT_GT(kept, 0);
    ReportFigure("payer export: SWIAD 6;4.0 episodes in the file", kept);
    // Every batch of the 5,000 is read, whatever it keeps: eleven reads (the entitlements, the patients' insurance
    // documents, the passes, the rescue teams and the dysfunctions besides those of 3;1.2, which reads the addresses'
    // documents with the others) and the transaction of its marks, one statement a mark.
    EXPECT_LE(exported.statements, 24 + (5000 / TEksportSWIAD_6_4_0::Description().batchSize + 1) * 16);
    ReportFigure("payer export: SWIAD 6;4.0, episodes a second (at least 5,000)", kept / exported.milliseconds * 1000);
    ReportFigure("payer export: SWIAD 6;4.0, statements for 100 episodes (at most 1)",
                 exported.statements * 100.0 / kept);

    // As the export window sends it to the payer: encrypted with the payer's key, then packed.
    const PayerKeys keys;
    const KeptRows keyRings("lib_crypt_config", {"system", "obiekt", "wersja_szyfr", "typ_b1"}, "true");
    keys.Install();
    qint64 packedSize = 0;
    Measure("payer export: SWIAD 6;4.0 file of 5,000 episodes out of 2 million, validated, encrypted and compressed",
            [&] {
                TEksportSWIAD_6_4_0 exporter(-1);
                std::optional<QString> path = ExportMarch(exporter, true);
                ASSERT_TRUE(path);
                ASSERT_TRUE(EncryptExportFile(*path, {}));
                ASSERT_TRUE(CompressExportFile(*path, &exporter, {}));
                packedSize = QFileInfo(*path).size();
            },
            {.count = 5, .before = [&] { Unmark(); }});
    EXPECT_GT(packedSize, 0);
    ReportFigure("payer export: SWIAD 6;4.0 encrypted and packed file", double(packedSize) / 1024, "kB");
    // The most that was resident since the benchmark began, the month's exports in both versions included.
    ReportFigure("payer export: the most resident after the month's SWIAD exports (limit 300)",
                 ResidentMegabytes("VmHWM"), "MB");
    EXPECT_LT(ResidentMegabytes("VmHWM"), 300);
}

} // namespace
