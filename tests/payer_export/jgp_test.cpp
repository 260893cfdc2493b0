/*
 * Exports the unsent sets of jgp_zestaw into JGP message files and checks what is left afterwards
 * in three places: the file, the report lines and the marks in the database. A test fills the
 * tables through AddSet, runs the exporter through Export and compares the Run it gets back with
 * Files and Sent. The rows and the filters steer a run, since sets are told apart by status,
 * month, unit and message version. The folder lives as long as the test, so a second run finds the
 * first one's file there. The last test drives the export window instead.
 */
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/forms/export_dialog.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/pipeline_support.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/screens/form_driver.h"

#include <QPlainTextEdit>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using testing::HasSubstr;

namespace {

/// Branch 07 (whose messages name the installation as their sender), provider 070001, installation INST1, working year 2011, the namespaces set; grouper sets of stays.
class JgpExport : public DatabaseTest {
protected:
    JgpExport()
    {
        AppCtxGeneral().SetWorkYear(2011);
        SetPayerInstallation();
        WriteSetting("SYSTEM.NFZExpImp\\NS_KOMUNIKATU", 'X', "http://swd.tavrel.invalid/xml/swd-platnik/1");
        WriteSetting("SYSTEM.NFZExpImp\\NS_NFZ", 'X', "http://nfz.tavrel.invalid/xml/swd-platnik/1");
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imiona) VALUES (1, 'Nowak', 'Anna'), (2, 'Lis', 'Jan');
            INSERT INTO jos (idk_jos, nazwa) VALUES ('ODD', 'Oddział'), ('CHI', 'Chirurgia');)");
    }

    /// A stay of the patient in the unit that ended on `end`, with its unsent set of the message version `version`.
    void AddSet(int id, const QString& end, int patient = 1, const QString& unit = "ODD", const QString& version = "1.0")
    {
        // The stay begins two days before `end`: one that ends on 2011-03-04 12:00 starts on
        // 2011-03-02 12:00. The patient and the unit should be among the rows the constructor
        // inserts, 1 or 2 and ODD or CHI.
        db::Execute(R"(
            INSERT INTO opieka (id_opi, id_pac, idk_jos, dt_od, dt_do, nr_inst_rum, id_swiadczenia_ps)
            VALUES (:0, :2, :3, :1::timestamp - interval '2 days', :1::timestamp, 'INST1', :0::text))",
                    id, end, patient, unit);
        db::Execute(R"(INSERT INTO hospitalizacja (id_opi, tryb_hosp) VALUES (:0, '1'))", id);
        // The XML is stored under the id plus 1000, so set 40 has its document in row 1040. A test
        // that spoils a document has to use that number.
        db::Execute(R"(INSERT INTO jgp_xml (id, xml) VALUES (:0, :1))", id + 1000,
                    QString(R"(<zestaw-swiadczen id-inst="INST1" id-zest-swiad="%1" nr-wersji="1">)"
                            R"(<dane-zestawu><hospitalizacja tryb="1"/></dane-zestawu></zestaw-swiadczen>)")
                        .arg(id));
        // Status 5 is the unsent state. A run turns it into 7 when the set has gone into the file
        // and into 15 when it refuses the set's message version.
        db::Execute(R"(INSERT INTO jgp_zestaw (id_inst, id_opi, wersja_komunikatu, status, xml_faza_0)
                       VALUES ('INST1', :0, :1, 5, :2))",
                    id, version, id + 1000);
    }

    // What one run left behind. The lines keep the order in which they were reported, so a test
    // can compare the whole list at once.
    struct Run {
        bool ok = false;
        char status = ' ';
        QString file;
        QStringList lines;
    };

    Run Export(const std::function<void(IRN_Eksporty&)>& choose = {})
    {
        // Each run gets a new exporter, so filters chosen for one run do not reach the next.
        const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("JGP", "DEFAULT", -1);
        // The month of the stays, which is the current one unless the user chooses another.
        exporter->GetFilters().Find("MIESIAC")->SetValue(3);
        // Called after the month is set to 3, so that a test can still replace or clear it.
        if (choose)
            choose(*exporter);
        Run run;
        // Goes in as a folder with its closing slash and comes back from Execute as the full name
        // of the file written.
        run.file = folder.path() + "/";
        run.ok = exporter->Execute(run.file, [&](ProgressKind kind, const QString& text, int) {
            if (kind != ProgressKind::Percent)
                run.lines << text;
        });
        run.status = exporter->Outcome().status;
        return run;
    }

    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
    QString Sent(int id) const
    {
        // Gives "5 -" for an unsent set and "7 " with the date for a sent one. Without the
        // coalesce a missing date would make the whole string NULL, because SQL joins text with
        // NULL to NULL.
        return db::Scalar<QString>(R"(SELECT status || ' ' || coalesce(dt_wys::text, '-') FROM jgp_zestaw
                                       WHERE id_opi = :0)",
                                   id);
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(JgpExport, TheUnsentSetGoesIntoTheFileAndIsMarkedSentAndASecondRunHasNothing)
{
    AddSet(40, "2011-03-04 12:00");
    const Run run = Export();
    ASSERT_TRUE(run.ok) << run.lines.join("\n").toStdString();
    EXPECT_EQ(run.status, 'Z');
    ASSERT_EQ(Files(), QStringList{"070001_INST1_JGP1.xml"}) << run.lines.join("\n").toStdString();
    EXPECT_EQ(run.file, folder.path() + "/070001_INST1_JGP1.xml");
    QFile file(run.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const XmlElement message = ParseXml(file.readAll());
    EXPECT_EQ(message.name, "komunikat");
    for (const auto& [attribute, value] : std::initializer_list<std::pair<QString, QString>>{
             {"typ", "JGP"}, {"wersja", "1.0"}, {"id-odb", "07"}, {"id-nad", "070001"}, {"id-inst-nad", "INST1"},
             {"nr-gen", "1"}})
        EXPECT_EQ(message.Attribute(attribute), value) << attribute.toStdString();
    ASSERT_EQ(message.children.size(), 1u);
    EXPECT_EQ(message.children[0].name, "zestaw-swiadczen");
    EXPECT_EQ(message.children[0].Attribute("id-zest-swiad"), "40");
    EXPECT_EQ(run.lines, (QStringList{"Liczba zestawów świadczeń do wyeksportowania: 1",
                                      "Liczba zestawów świadczeń wyeksportowanych poprawnie: 1"}));

    const db::Row row = *db::FirstRow(R"(
        SELECT komunikat_typ, komunikat_wersja, status, miesiac, umowa_rok, komunikat_data::text
          FROM ps_eksporty WHERE nr_eksportu = 1)");
    // The run's row records 1.1 while the message itself says 1.0: the exporter's version and the
    // version of the message are two separate values.
    EXPECT_EQ(std::tuple(row[0].AsString(), row[1].AsString(), row[2].AsString()), std::tuple("JGP", "1.1", "Z"));
    EXPECT_TRUE(row[3].IsNull() && row[4].IsNull());
    // The sending date of the set has to be the very date of the run, so both are compared as
    // text.
    EXPECT_EQ(Sent(40), "7 " + row[5].AsString());

    // Set 40 is at status 7 by now, so this run finds nothing. That counts as success, and no
    // second file appears.
    const Run again = Export();
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.lines, QStringList{"Brak danych do eksportu."});
    EXPECT_EQ(Files().size(), 1);
}

TEST_F(JgpExport, ARunThatFailsKeepsNoFileAndMarksNothing)
{
    AddSet(40, "2011-03-04 12:00");
    // The last status write of the run fails, after its file was complete and its set marked.
    db::Execute(R"(
        CREATE FUNCTION odmow() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN IF NEW.status = 'Z' THEN RAISE EXCEPTION 'zapis odrzucony'; END IF; RETURN NEW; END $$;
        CREATE TRIGGER odmow BEFORE UPDATE ON ps_eksporty FOR EACH ROW EXECUTE FUNCTION odmow();)");
    // The trigger refuses only the status Z, so the run can still record its own failure as B.
    const Run failed = Export();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.status, 'B');
    EXPECT_EQ(Files(), QStringList());
    // The mark made before the failure is taken back together with the file, which leaves the set
    // ready for another run.
    EXPECT_EQ(Sent(40), "5 -");
    EXPECT_EQ(db::Scalar<QString>(R"(SELECT status FROM ps_eksporty WHERE nr_eksportu = 1)"), "B");

    db::Execute(R"(DROP TRIGGER odmow ON ps_eksporty)");
    const Run next = Export();
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(Files().size(), 1);
    EXPECT_EQ(Sent(40).left(2), "7 ");
}

TEST_F(JgpExport, TheFiltersChooseTheStaysAndASetOfAnotherVersionIsRefused)
{
    // Set 40 meets every condition. The others miss one each: 41 is of April, 42 of 2010, 43 of
    // another unit, 44 of another version, and 45 gets a document that breaks off.
    AddSet(40, "2011-03-04 12:00");
    AddSet(41, "2011-04-02 09:00");
    AddSet(42, "2010-03-10 09:00");
    AddSet(43, "2011-03-20 09:00", 2, "CHI");
    AddSet(44, "2011-03-21 09:00", 1, "ODD", "1.4");
    AddSet(45, "2011-03-22 09:00");
    db::Execute(R"(UPDATE jgp_xml SET xml = '<zestaw-swiadczen' WHERE id = 1045)");
    const Run run = Export([](IRN_Eksporty& exporter) {
        exporter.GetFilters().Find("JOS")->SetValue("ODD");
    });
    ASSERT_TRUE(run.ok);
    // Set 44 is refused before the counting, so the 2 are sets 40 and 45. Reading 45 then fails,
    // which leaves 1.
    EXPECT_EQ(run.lines, (QStringList{"Nie mozna wysłać JGP (44/INST1). Niepoprawna wersja komunikatu: 1.4 (1.0).",
                                      "Liczba zestawów świadczeń do wyeksportowania: 2",
                                      "Błąd podczas odczytu danych w formacie xml (45).",
                                      "Liczba zestawów świadczeń wyeksportowanych poprawnie: 1"}));
    EXPECT_EQ(Sent(40).left(2), "7 ");
    // A set whose copy cannot be read is left out and stays unsent; the others go.
    for (const int other : {41, 42, 43, 45})
        EXPECT_EQ(Sent(other), "5 -") << other;
    EXPECT_EQ(db::Scalar<int>(R"(SELECT status FROM jgp_zestaw WHERE id_opi = 44)"), 15);

    // Without a filter every unsent set goes; with the resending, the sent and unanswered ones too.
    WriteSetting("SYSTEM.NFZExpImp\\WersjaEkspJGP", 'X', "1.5");
    // The setting above moves the expected message version from 1.0 to 1.5, so the sets have to
    // follow or they would be refused as 44 was.
    db::Execute(R"(UPDATE jgp_zestaw SET wersja_komunikatu = '1.5'; DELETE FROM jgp_zestaw WHERE id_opi = 45)");
    const Run all = Export([](IRN_Eksporty& exporter) {
        // The setting changes the version written into the message, not the exporter's own.
        EXPECT_EQ(exporter.GetVersion(), "1.1");
        exporter.GetFilters().Find("MIESIAC")->SetValue("");
        exporter.GetFilters().Find("EKSP_PON")->SetValue(true);
    });
    ASSERT_TRUE(all.ok);
    // Five rows remain, 40 to 44. The three at status 5 and the sent 40 make the four expected
    // here, without 44 at status 15.
    EXPECT_EQ(all.lines.first(), "Liczba zestawów świadczeń do wyeksportowania: 4");
    QFile file(all.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const XmlElement message = ParseXml(file.readAll());
    EXPECT_EQ(message.Attribute("wersja"), "1.5");
    EXPECT_EQ(message.children.size(), 4u);
}

TEST_F(JgpExport, TheGroupersExportWindowWritesTheSetOfMarch)
{
    AddSet(40, "2011-03-04 12:00");
    const ExportFolders folders;
    auto form = OpenForm<TfRN_Eksport>({.keys = {9, "Eksport danych dla grupera JGP (0-wej fazy)"}});
    // The window takes the month by its name; the other tests pass the same month as the number 3.
    form.Fill("Miesiąc:", "Marzec");
    form.Click("Eksportuj");
    const QString report = form.Widget().findChild<QPlainTextEdit*>()->toPlainText();
    ASSERT_EQ(folders.Files(), QStringList{"070001_INST1_JGP1.xml"}) << report.toStdString();
    EXPECT_EQ(ReadFile(folders.Export() + folders.Files()[0]).count("<zestaw-swiadczen"), 1);
    EXPECT_THAT(report.toStdString(), HasSubstr("Liczba zestawów świadczeń wyeksportowanych poprawnie: 1"));
    EXPECT_EQ(Sent(40).left(2), "7 ");
}
