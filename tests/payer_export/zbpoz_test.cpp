/*
 * Runs the export of closed reports against a test database and checks both results: the XML
 * message written and the state of the reports afterwards. The fixture seeds one closed "B" report
 * with a single position, Exporter sets version, contract and month, and RunExport writes into the
 * test's own temporary folder. A successful run moves the report from E to W and raises its
 * version, so a test that wants to send it again must first put it back to E.
 */
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/message_run.h"
#include "payer_export/logic/exporter_factory.h"
#include "support/database.h"
#include "support/message_schema.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

/// Working year 2011, branch 07, provider 070001: the closed "B" report of March of contract U1 counts 14 tests of
/// the service T1 (its payer's code N1, type 07, no sub-type), and the month's summary report is open.
class ZbpozExport : public DatabaseTest {
protected:
    ZbpozExport()
    {
        AppCtxGeneral().SetWorkYear(2011);
        SetPayerInstallation();
        // The report line reaches its service in two steps: code B01 names T1 through
        // kod_wlasciwy, and T1 in badania_poz carries the type 07 that the message must show.
        db::Execute(R"(
            INSERT INTO badania_poz (kod_badania, nazwa_badania, kodnfz, kodrozmz, podtyp_swiadcz)
            VALUES ('T1', 'Morfologia', 'N1', '07', '...');
            INSERT INTO poz_sprawozdania_def (rodzaj_spraw, rok, kod, kod_wlasciwy, kod_dod, czy_aktualny)
            VALUES ('B', 2011, 'B01', 'T1', 'N1', 'A');
        )");
        // The generated key is kept because the position row below has to point at this report.
        // Version 2 is the starting point, so a successful export must leave 3.
        report = db::Scalar<int>(R"(
            INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, nr_wersji, st_exp)
            VALUES ('B', 2011, 'U1', 3, 2, 'E') RETURNING lid_sprawozdania)");
        db::Execute(R"(
            INSERT INTO poz_sprawozdania_poz (lid_sprawozdania, rodzaj_spraw, rok, kod, rok_wersja, wartosc_1)
            VALUES (:0, 'B', 2011, 'B01', 1, '14'))",
                    report);
        // Two decoys for the same contract and month: Z has the right period but is open, D is
        // closed but of another kind. Both must come through every export unchanged.
        db::Execute(R"(
            INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, nr_wersji, st_exp)
            VALUES ('Z', 2011, 'U1', 3, 0, 'A'), ('D', 2011, 'U1', 3, 0, 'E'))");
    }

    // Builds an exporter for contract U1 and the given month and hands its ownership to the
    // caller. The version setting is written first, so it is in place when the exporter is
    // created. The results of Find are used unchecked, so both filter names must exist.
    static std::unique_ptr<IRN_Eksporty> Exporter(int month, const QString& version = "")
    {
        WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPZBPOZ", 'X', version);
        std::unique_ptr<IRN_Eksporty> exporter = CreateExporterForActivity(2816, -1);
        exporter->GetFilters().Find("NR_UMOWY")->SetValue("U1");
        exporter->GetFilters().Find("MIESIAC")->SetValue(month);
        return exporter;
    }
    /// The month's reports by kind: status and version.
    static QString Reports()
    {
        // Kind, status and version are glued together and sorted by kind, so the seeded data reads
        // "BE2 DE0 ZA0".
        return RowsText("SELECT string_agg(rodzaj_spraw || st_exp || nr_wersji, ' ' ORDER BY rodzaj_spraw) "
                        "FROM poz_sprawozdania");
    }
    // The trailing slash lets callers append a bare file name.
    QString Folder() const { return folder.path() + "/"; }

    int report = 0;
    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder,
    // which is removed with the fixture.
    QTemporaryDir folder;
};

TEST_F(ZbpozExport, AClosedReportSendsItsCountsAndRaisesItsVersion)
{
    const std::unique_ptr<IRN_Eksporty> exporter = Exporter(3);
    // Version and sub-version are joined with a semicolon, the same form in which the setting
    // stores them.
    ASSERT_EQ(exporter->GetVersion() + ";" + exporter->GetSubVersion(), "2;1.2");
    const MessageRun run = RunExport(*exporter, Folder());
    ASSERT_TRUE(run.ok) << run.reports;
    const XmlElement message = run.Message();
    const XmlElement* summary = message.Child("sprawozdanie");
    ASSERT_NE(summary, nullptr);
    // The message carries the raised version, 3 for a stored 2, and the month padded to two
    // digits.
    EXPECT_EQ(summary->Attribute("umowa") + " " + summary->Attribute("rok") + " " + summary->Attribute("miesiac") +
                  " " + summary->Attribute("wersja"),
              "U1 2011 03 3");
    const std::vector<const XmlElement*> services = AllOf(message, "lb-swiadcz");
    ASSERT_EQ(services.size(), 1u);
    // The parsed attribute proves the type. The raw text checked next also fixes the attribute
    // order and shows that no plain podtyp-swiadcz stands between the two.
    EXPECT_EQ(services[0]->Attribute("typ-swiadcz"), "07");
    // "..." is no sub-type.
    EXPECT_TRUE(run.Text().contains(R"(<lb-swiadcz typ-swiadcz="07" nfz:podtyp-swiadcz="N1">)")) << run.Text();
    ASSERT_NE(services[0]->Child("wielkosc"), nullptr);
    EXPECT_EQ(services[0]->Child("wielkosc")->Attribute("ilosc"), "14");
    EXPECT_TRUE(run.reports.contains("Liczba danych zbiorczych wyeksportowanych poprawnie: 1")) << run.reports;
    // The declaration report is not this message's, nor the summary that is still open.
    EXPECT_EQ(Reports(), "BW3 DE0 ZA0");
    // This is a null contract followed by month 3, not a negative number: the export's own row
    // names no contract although the filter was set to U1.
    EXPECT_EQ(RowsText("SELECT coalesce(umowa_nr, '-') || miesiac FROM ps_eksporty WHERE nr_eksportu = :0",
                       exporter->GetExportNo()),
              "-3");

    // No report exists for month 4, so the run must fail with this one error instead of sending an
    // empty message.
    const std::unique_ptr<IRN_Eksporty> april = Exporter(4);
    const MessageRun nothing = RunExport(*april, Folder());
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(nothing.errors, "Brak zamkniętych sprawozdań do eksportu.");
}

TEST_F(ZbpozExport, AFrameThatTheSchemaRefusesKeepsNoFileAndMarksNoReport)
{
    const QString schema = Folder() + "zbpoz.xsd";
    // The schema demands an attribute on sprawozdanie that the exporter does not write, which
    // makes an otherwise good message fail validation.
    WriteMessageSchema(schema, "sprawozdanie", R"(<xs:attribute name="id-spraw" use="required"/>)");
    WriteSetting("SYSTEM.NFZxsd\\ZBPOZ", 'X', schema);
    const std::unique_ptr<IRN_Eksporty> exporter = Exporter(3);
    exporter->SetValidateXml(true);
    const MessageRun run = RunExport(*exporter, Folder());
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(run.errors.contains("Błąd walidacji formatu pliku")) << run.reports;
    // The schema lies in the export folder itself, so it is the one file expected to remain; a
    // refused message left on disk would show up beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"zbpoz.xsd"}));
    EXPECT_EQ(Reports(), "BE2 DE0 ZA0");
    // The failed attempt is still recorded, with status B, while the report keeps E and version 2.
    // That is why the second run below can send it and arrives at 3, not 4.
    EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = :0", exporter->GetExportNo()), "B");

    // Without the check the same frame goes.
    exporter->SetValidateXml(false);
    EXPECT_TRUE(RunExport(*exporter, Folder()).ok);
    EXPECT_EQ(Reports(), "BW3 DE0 ZA0");
}

TEST_F(ZbpozExport, LaterVersionsWriteTheSubTypeForEveryBranch)
{
    db::Execute("UPDATE badania_poz SET podtyp_swiadcz = 'A1'");
    // Which the branches of the other family want as the sender's.
    WriteSetting("SYSTEM.ID_SYSTEMU", 'X', "TAVREL");
    struct Case {
        const char* version;
        const char* branch;
        /// podtyp-swiadcz, and whether komunikat carries id-inst-odb.
        const char* subType;
        bool recipient;
    };
    // Under 2;1.2 the branch decides: 07 gets no sub-type, 01 gets A1. Both 3.x versions write A1
    // for 07 as well, and drop the recipient attribute.
    for (const Case& c : {Case{"2;1.2", "07", "", true}, Case{"2;1.2", "01", "A1", true},
                          Case{"3;1.3", "07", "A1", false}, Case{"3;1.4", "07", "A1", false}}) {
        SCOPED_TRACE(std::string(c.version) + " " + c.branch);
        SetPayerInstallation(c.branch);
        // The previous round left the report at W, and only a closed one is exported. The version
        // is not reset, so it keeps climbing from round to round and is not checked here.
        db::Execute("UPDATE poz_sprawozdania SET st_exp = 'E' WHERE rodzaj_spraw = 'B'");
        const std::unique_ptr<IRN_Eksporty> exporter = Exporter(3, c.version);
        const MessageRun run = RunExport(*exporter, Folder());
        ASSERT_TRUE(run.ok) << run.reports;
        EXPECT_EQ(run.Text().contains("id-inst-odb="), c.recipient) << run.Text();
        // The leading space belongs to the attribute, so leaving it out yields exactly the text
        // without a sub-type.
        const QString subType = *c.subType ? QString(R"( podtyp-swiadcz="%1")").arg(c.subType) : QString();
        EXPECT_TRUE(
            run.Text().contains(QString(R"(<lb-swiadcz typ-swiadcz="07"%1 nfz:podtyp-swiadcz="N1">)").arg(subType)))
            << run.Text();
        // AllOf returns pointers, so the message is held in a local that outlives them.
        const XmlElement message = run.Message();
        const std::vector<const XmlElement*> quantities = AllOf(message, "wielkosc");
        ASSERT_EQ(quantities.size(), 1u);
        EXPECT_EQ(quantities[0]->Attribute("ilosc"), "14");
    }
}
