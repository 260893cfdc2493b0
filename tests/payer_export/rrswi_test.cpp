/*
 * Runs the "RRSWI" exporter on a month's positions and checks that what the database marks as sent
 * agrees with what the kept files hold. Tests add positions, export them through filters for
 * contract and month, and compare the file's ids with the status and run number in ps_rozliczenia.
 * Several tests step into a running export from its progress callback, or through hooks on disk
 * and database calls, to play another desk, a lost connection or a lost reply. After such a fault
 * two shared checks apply: files and marks must match, and a following run without faults must
 * send exactly the rest.
 */
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/disk_events.h"
#include "payer_export/forms/export_dialog.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/pipeline_support.h"
#include "platform/postgres/db.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"
#include "support/lost_reply.h"
#include "support/payer_installation.h"
#include "support/screens/form_driver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <set>

namespace {

/// Working year 2011, branch 07, provider 070001, installation INST1; positions of contract U1 marked into March.
class RrswiExport : public DatabaseTest {
protected:
    // One statement inserts the patient and the visit, since the visit needs the id the patient
    // has just been given. The positions added later hang on this one visit.
    RrswiExport()
    {
        AppCtxGeneral().SetWorkYear(2011);
        SetPayerInstallation("07");
        WriteSetting("SYSTEM.NFZExpImp\\NS_KOMUNIKATU", 'X', "http://swd.example/xml/swd-platnik/1");
        WriteSetting("SYSTEM.NFZExpImp\\NS_NFZ", 'X', "http://nfz.example/xml/swd-platnik/1");
        visit_ = db::Scalar<int>(R"(
            WITH p AS (INSERT INTO pacjent (nazwisko, imiona) VALUES ('Kowalski', 'Jan') RETURNING id_pac)
            INSERT INTO opieka (id_pac, dt_od) SELECT id_pac, '2011-03-02 10:00' FROM p RETURNING id_opi)");
    }

    /// A position reported in March with `units` = multiplicity x weight; gives its id.
    int AddPosition(const char* multiplicity = "1", const char* weight = "1", const char* status = "Z")
    {
        return db::Scalar<int>(R"(
            INSERT INTO ps_rozliczenia (id_opi, umowa_nr, umowa_rok, miesiac, krotnosc, waga_efekt, status_potw,
                                        rok_rozl, miesiac_rozl, status_rozl, kod_kasa_ch)
            VALUES (:0, 'U1', 2011, 3, :1::numeric, :2::numeric, :3, 2011, 3, '1', '07') RETURNING id_rozliczenia)",
                               visit_, multiplicity, weight, status);
    }

    /// `count` positions reported in March, one unit each; gives their ids in the order of the run's units.
    std::vector<int> AddPositions(int count)
    {
        return db::Column<int>(R"(
            INSERT INTO ps_rozliczenia (id_opi, umowa_nr, umowa_rok, miesiac, krotnosc, waga_efekt, status_potw,
                                        rok_rozl, miesiac_rozl, status_rozl, kod_kasa_ch)
            SELECT :0, 'U1', 2011, 3, 1, 1, 'Z', 2011, 3, '1', '07' FROM generate_series(1, :1::integer)
            RETURNING id_rozliczenia)",
                               visit_, count);
    }

    /// Every position unsent again, no run and no file.
    void StartAgain()
    {
        db::Execute("DELETE FROM ps_eksporty; DELETE FROM ps_eksporty_znaczniki; DELETE FROM ps_eksporty_przebiegi");
        db::Execute("UPDATE ps_rozliczenia SET status_potw = 'Z', nr_generacji = NULL");
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.path() + "/" + name);
    }

    // Returns a set, so order and repeats don't matter to the comparison. Tests that care about
    // either look at Positions directly.
    static std::set<int> Ids(const XmlElement& message)
    {
        std::set<int> ids;
        for (const XmlElement* position : Positions(message))
            ids.insert(position->Attribute("id-poz-rozl").toInt());
        return ids;
    }
    static std::set<int> SentBy(int run)
    {
        const std::vector<int> ids = db::Column<int>(
            "SELECT id_rozliczenia FROM ps_rozliczenia WHERE status_potw = 'W' AND nr_generacji = :0", run);
        return {ids.begin(), ids.end()};
    }
    // Anything but W counts as unsent, which includes positions confirmed in the meantime.
    static std::set<int> Unsent()
    {
        const std::vector<int> ids =
            db::Column<int>("SELECT id_rozliczenia FROM ps_rozliczenia WHERE status_potw <> 'W'");
        return {ids.begin(), ids.end()};
    }

    /// Every kept file holds exactly the positions marked as sent by its run, which is done, and no position marked as
    /// sent lacks its run's file. Once `settled`, nothing is half written and no run is left to be undone.
    void ExpectSentPositionsInTheirFiles(const std::string& context, bool settled) const
    {
        SCOPED_TRACE(context);
        std::set<int> withFile;
        // Finished files end in .xml; a half-written .part is left aside here and looked at once
        // things are settled.
        for (const QString& name : QDir(folder.path()).entryList({"*.xml"}, QDir::Files)) {
            const XmlElement message = Read(folder.path() + "/" + name);
            const int run = message.Attribute("nr-gen").toInt();
            withFile.insert(run);
            // Equality covers both directions: a position in the file but not marked would be sent
            // twice, and one marked but not in the file would be lost. The run is taken from the
            // file's own nr-gen.
            EXPECT_TRUE(Ids(message) == SentBy(run)) << name.toStdString();
            EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = :0", run), "Z")
                << name.toStdString();
        }
        // The loop over the files can't notice a run whose file is gone altogether, so this goes
        // the other way, from the marked positions to the files.
        for (const int run :
             db::Column<int>("SELECT DISTINCT nr_generacji FROM ps_rozliczenia WHERE status_potw = 'W'"))
            EXPECT_TRUE(withFile.contains(run)) << "Positions marked as sent by run " << run << " are in no kept file.";
        // Right after a fault, leftovers are permitted, as the next export clears them up. After
        // that export, no half-written file, marker, open run or status T may remain.
        if (settled) {
            EXPECT_EQ(QDir(folder.path()).entryList({"*.part"}, QDir::Files), QStringList());
            EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty_znaczniki"), "0");
            EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty_przebiegi"), "0");
            EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty WHERE status = 'T'"), "0");
        }
    }

    /// A run without faults sends exactly the positions still unsent.
    void ExpectTheNextRunSendsTheRest(const std::string& context)
    {
        SCOPED_TRACE(context);
        // Taken before the export, which changes these very marks.
        const std::set<int> left = Unsent();
        const Run next = Export();
        ASSERT_TRUE(next.ok) << next.Told();
        // With nothing left the run still succeeds, but says so and writes no file; its path is
        // then no file to read.
        if (left.empty())
            EXPECT_TRUE(next.Reports().contains("Brak pozycji do eksportu")) << next.Told();
        else
            EXPECT_TRUE(Ids(Read(next.path)) == left) << left.size() << " left";
        EXPECT_TRUE(Unsent().empty());
        ExpectSentPositionsInTheirFiles(context + ", the next run", true);
    }

    struct Run {
        bool ok = false;
        QString path;
        QStringList reports;
        QString Reports() const { return reports.join("\n"); }
        /// For a failure's message: the first lines and the last, of a run that may report a line for each position.
        std::string Told() const
        {
            // Up to eight lines are shown whole. A longer run gives its first four, a mark for the
            // gap and its last four, so a run of 2500 positions doesn't flood the failure message.
            if (reports.size() <= 8)
                return Reports().toStdString();
            return (reports.mid(0, 4) + QStringList{"…"} + reports.mid(reports.size() - 4)).join("\n").toStdString();
        }
    };

    // Chooses contract U1 and the month through the exporter's filters. `again` asks for positions
    // already sent, in place of the waiting ones. A refusal by CanExport leaves `ok` false with no
    // reports, because its callback is empty.
    Run Export(const QString& version = "DEFAULT", const QString& month = "3", bool again = false)
    {
        const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("RRSWI", version, -1);
        exporter->GetFilters().Find("MIESIAC")->SetValue(month);
        exporter->GetFilters().Find("NR_UMOWY")->SetValue("U1");
        exporter->GetFilters().Find("EKSP_PON")->SetValue(again ? 1 : 0);
        Run run{.path = folder.path() + "/"};
        run.ok = exporter->CanExport({}) &&
                 exporter->Execute(run.path, [&](ProgressKind kind, const QString& text, int) {
                     if (kind != ProgressKind::Percent)
                         run.reports << text;
                 });
        return run;
    }

    // The raw text is for checks that the prefix belongs to, such as nfz:wersja.
    static QString Text(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static XmlElement Read(const QString& path)
    {
        QFile file(path);
        // A non-fatal check, as ASSERT can't be used in a function that returns a value. After a
        // failed open the parser gets empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return ParseXml(file.readAll());
    }
    // The pointers lead into `message`, which must outlive them. A message without the report
    // element gives an empty list.
    static std::vector<const XmlElement*> Positions(const XmlElement& message)
    {
        std::vector<const XmlElement*> positions;
        if (const XmlElement* report = message.Child("spraw-rozlicz-szp-amb"))
            for (const XmlElement& child : report->children)
                if (child.name == u"pozycja")
                    positions.push_back(&child);
        return positions;
    }
    // Status and run number in one text: "W/1" is sent by run 1, "Z/" is waiting and belongs to no
    // run. The coalesce keeps a missing number from turning the whole text into null.
    static QString Status(int position)
    {
        return db::Scalar<QString>("SELECT status_potw || '/' || coalesce(nr_generacji::text, '') FROM ps_rozliczenia "
                                   "WHERE id_rozliczenia = :0",
                                   position);
    }

    int visit_ = 0;
    QTemporaryDir folder;
};

TEST_F(RrswiExport, TheMonthsPositionsAreSentOnceWithTheirUnits)
{
    const int first = AddPosition();
    // Units are multiplicity x weight, here 2 x 1.5 = 3. They must come out as "3", with no
    // decimals.
    const int twice = AddPosition("2", "1.5");
    const int third = AddPosition();
    AddPosition("1", "1", "P"); // confirmed already

    const Run run = Export();
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    // Provider, installation, month without padding, and the message type with the run number.
    EXPECT_EQ(QFileInfo(run.path).fileName(), "070001_INST1_3_RRSWI1.xml");
    const XmlElement message = Read(run.path);
    EXPECT_EQ(message.Attribute("typ"), "RRSWI");
    EXPECT_EQ(message.Attribute("wersja"), "1");
    // The default version writes 1.5 here and no id-inst-odb; a version text such as "1;1.2"
    // chooses another, after the semicolon.
    EXPECT_TRUE(Text(run.path).contains(R"( nfz:wersja="1.5")"));
    EXPECT_FALSE(message.HasAttribute("id-inst-odb"));
    const XmlElement* report = message.Child("spraw-rozlicz-szp-amb");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Attribute("nr-umowy"), "U1");
    EXPECT_EQ(report->Attribute("rok"), "2011");
    EXPECT_EQ(report->Attribute("miesiac"), "03");
    EXPECT_FALSE(report->HasAttribute("nr-aneksu"));

    const auto positions = Positions(message);
    ASSERT_EQ(positions.size(), 3u);
    // Collected by id, so the checks don't depend on the order of the positions in the file.
    std::map<QString, QString> units;
    for (const XmlElement* position : positions) {
        units[position->Attribute("id-poz-rozl")] = position->Attribute("lb-jedn-rozlicz");
        EXPECT_EQ(position->Attribute("nr-wersji-pr"), "1");
        EXPECT_FALSE(position->HasAttribute("id-inst"));
    }
    EXPECT_EQ(units[QString::number(twice)], "3");
    EXPECT_EQ(units[QString::number(first)], "1");
    for (const int position : {first, twice, third})
        EXPECT_EQ(Status(position), "W/1");
    EXPECT_TRUE(run.Reports().contains("Liczba pozycji do wyeksportowania: 3"));
    EXPECT_TRUE(run.Reports().contains("Liczba pozycji poprawnie wyeksportowanych: 3"));
    EXPECT_TRUE(run.Reports().contains("Liczba pozycji, które nie zostały wyeksportowane: 0"));
    // The contract was chosen in the filter, yet the run's row has none: status Z, version 1 and
    // the dash for null give "Z1-".
    EXPECT_EQ(db::Scalar<QString>("SELECT status || komunikat_wersja || coalesce(umowa_nr, '-') FROM ps_eksporty"),
              "Z1-");

    // A run that finds nothing counts as a success. It must neither write a second file nor touch
    // the marks of the first.
    const Run second = Export();
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.Reports().contains("Brak pozycji do eksportu")) << second.Reports().toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(RrswiExport, AFaultyPositionFailsAloneAndStaysUnsent)
{
    const int good = AddPosition();
    // 0 x 1 gives zero units, which fails. The next one has -1 unit, which is allowed on a
    // correction but not on a position that corrects nothing.
    const int zero = AddPosition("0");
    const int negative = AddPosition("-1");
    // Corrections: one of a position billed on a March template, one the payer knows, one nobody knows.
    const int billed = AddPosition("1", "1", "W");
    // Ties the position to template 77, so its correction can name that template as the one it
    // corrects.
    db::Execute("INSERT INTO ps_szablon_rach (id_szablonu, okres_rok, okres_nr) VALUES (77, 2011, 3)");
    db::Execute("INSERT INTO ps_szablon_rach_poz (id_szablonu, id_rozliczenia, lb_jedn_rozlicz) VALUES (77, :0, 1)",
                billed);
    const int known = AddPosition("1", "1", "W");
    // This position is on no template but has a payer's id, 900. Its correction is accepted and
    // names template 0. The third one has neither, so its correction fails.
    db::Execute("UPDATE ps_rozliczenia SET id_rozliczenia_ps = 900 WHERE id_rozliczenia = :0", known);
    const int unknown = AddPosition("1", "1", "W");
    std::map<int, int> corrections;
    // The three corrected positions have status W and stay out of the run; their corrections are
    // new waiting positions of -1 unit that refer back through id_rozl_kor.
    for (const int corrected : {billed, known, unknown}) {
        corrections[corrected] = AddPosition("-1");
        db::Execute("UPDATE ps_rozliczenia SET id_rozl_kor = :1 WHERE id_rozliczenia = :0", corrections[corrected],
                    corrected);
    }
    // A position of another installation goes by that installation's id.
    const int foreign = AddPosition();
    db::Execute("UPDATE ps_rozliczenia SET nr_inst_rum = 'INST9', id_rozliczenia_ps = 4321 WHERE id_rozliczenia = :0",
                foreign);

    // The semicolon separates the message version from the nfz version. With 1.2 the message also
    // carries id-inst-odb.
    const Run run = Export("1;1.2");
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    const XmlElement message = Read(run.path);
    EXPECT_TRUE(message.HasAttribute("id-inst-odb"));
    std::map<QString, const XmlElement*> written;
    for (const XmlElement* position : Positions(message))
        written[position->Attribute("id-poz-rozl")] = position;
    // Seven positions are waiting. Four are written: the good one, the foreign one and two
    // corrections. Three fail: the zero, the negative and the correction without a template.
    ASSERT_EQ(written.size(), 4u) << run.Reports().toStdString();
    // Corrections come first.
    EXPECT_EQ(Positions(message)[0]->Attribute("id-szablonu-kor"), "77");
    EXPECT_EQ(written[QString::number(corrections[billed])]->Attribute("id-szablonu-kor"), "77");
    EXPECT_EQ(written[QString::number(corrections[billed])]->Attribute("lb-jedn-rozlicz"), "-1");
    EXPECT_EQ(written[QString::number(corrections[known])]->Attribute("id-szablonu-kor"), "0");
    // The foreign position appears under 4321 with its installation named, while its mark in the
    // database, checked below, is still set by its own id.
    ASSERT_TRUE(written.count("4321"));
    EXPECT_EQ(written["4321"]->Attribute("id-inst"), "INST9");
    EXPECT_TRUE(written.count(QString::number(good)));

    for (const int sent : {good, foreign, corrections[billed], corrections[known]})
        EXPECT_EQ(Status(sent), "W/1");
    // A failed position keeps status Z and gets no run number, so a later run picks it up once it
    // has been put right.
    for (const int kept : {zero, negative, corrections[unknown]})
        EXPECT_EQ(Status(kept), "Z/");
    const QString reports = run.Reports();
    EXPECT_TRUE(reports.contains(QString("Błąd pozycji %1: zerowa liczba jednostek rozliczeniowych.").arg(zero)));
    EXPECT_TRUE(reports.contains(QString("Błąd pozycji %1: Nie można eksportować ujemną wartości dla pozycji nie "
                                         "będącej korektą.")
                                     .arg(negative)));
    EXPECT_TRUE(reports.contains(
        QString("Błąd pozycji %1: Nie można wyznaczyć numeru szablonu korygowanego.").arg(corrections[unknown])));
    EXPECT_TRUE(reports.contains("Liczba pozycji poprawnie wyeksportowanych: 4"));
    EXPECT_TRUE(reports.contains("Liczba pozycji, które nie zostały wyeksportowane: 3"));
}

TEST_F(RrswiExport, SentPositionsGoAgainOnlyWhenAskedAndTheMonthKeepsItsText)
{
    const int sent = AddPosition("1", "1", "W");
    // The settlement month becomes 7 while the month of service stays 3. The export for 7 finds
    // the position, so the filter goes by the settlement month.
    db::Execute("UPDATE ps_rozliczenia SET miesiac_rozl = 7 WHERE id_rozliczenia = :0", sent);
    const int waiting = AddPosition();
    db::Execute("UPDATE ps_rozliczenia SET miesiac_rozl = 7 WHERE id_rozliczenia = :0", waiting);

    // Asking for a repeat swaps the choice rather than widening it: the sent position goes again,
    // and the waiting one of the same month is left alone.
    const Run run = Export("1;1.4", "7", true);
    ASSERT_TRUE(run.ok) << run.Reports().toStdString();
    EXPECT_EQ(QFileInfo(run.path).fileName(), "070001_INST1_7_RRSWI1.xml");
    const XmlElement message = Read(run.path);
    EXPECT_TRUE(Text(run.path).contains(R"( nfz:wersja="1.4")"));
    EXPECT_EQ(message.Child("spraw-rozlicz-szp-amb")->Attribute("miesiac"), "07");
    const auto positions = Positions(message);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0]->Attribute("id-poz-rozl"), QString::number(sent));
    // The position had status W but no run number; sending it again gives it the number of this
    // run.
    EXPECT_EQ(Status(sent), "W/1");
    EXPECT_EQ(Status(waiting), "Z/");
}

TEST_F(RrswiExport, TheContractAndTheMonthMustBeChosen)
{
    const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("RRSWI", "DEFAULT", -1);
    QStringList said;
    const auto progress = [&](ProgressKind, const QString& text, int) { said << text; };
    exporter->GetFilters().Find("MIESIAC")->SetValue(3);
    EXPECT_FALSE(exporter->CanExport(progress));
    // The month is set, so the missing contract is the single complaint.
    EXPECT_EQ(said, QStringList{"Nie wybrano umowy."});
    exporter->GetFilters().Find("NR_UMOWY")->SetValue("U1");
    EXPECT_TRUE(exporter->CanExport(progress));

    // Without a working year the report has no period, and nothing is written.
    AppCtxGeneral().SetWorkYear(0);
    exporter->GetFilters().Find("MIESIAC")->SetValue(3);
    QString path = folder.path() + "/";
    // Execute is called without CanExport, so it has to find out by itself that the year is
    // missing. It must fail and leave the folder empty.
    EXPECT_FALSE(exporter->Execute(path, progress));
    EXPECT_TRUE(said.join("\n").contains("Nie podano roku okresu rozliczeniowego"));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(RrswiExport, TheSettlementExportWindowSendsTheMonthOnceAndThenHasNothingMore)
{
    ExportFolders folders;
    // With sending, encrypting and compressing switched off, the plain XML stays in the export
    // folder and can be read directly.
    WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "0");
    WriteSetting("SYSTEM.NFZExpImp\\Szyfruj", 'X', "0");
    WriteSetting("SYSTEM.NFZExpImp\\Kompresuj", 'X', "0");
    for (const char* units : {"1", "1.5", "1"})
        AddPosition(units == std::string_view("1.5") ? "2" : "1", units);
    const auto report = [](FormDriver& form) { return form.Widget().findChild<QPlainTextEdit*>()->toPlainText(); };

    auto form = OpenForm<TfRN_Eksport>({.keys = {2, "Eksport danych rozliczeniowych (II-giej fazy)"}});
    form.Fill("Miesiąc:", "Marzec").Fill("Nr umowy:", "U1");
    form.Click("Eksportuj");
    ASSERT_EQ(folders.Files(), QStringList{"070001_INST1_3_RRSWI1.xml"}) << report(form).toStdString();
    const XmlElement message = Read(folders.Export() + folders.Files()[0]);
    const auto positions = Positions(message);
    ASSERT_EQ(positions.size(), 3u);
    QStringList units;
    for (const XmlElement* position : positions)
        units << position->Attribute("lb-jedn-rozlicz");
    EXPECT_TRUE(units.contains("3")) << units.join(" ").toStdString();
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE status_potw = 'W'"), 3);

    // The same window is used again without choosing anew. The positions are marked by now, so the
    // second press reports that there is nothing to export and adds no file.
    form.Click("Eksportuj");
    EXPECT_TRUE(report(form).contains("Brak pozycji do eksportu")) << report(form).toStdString();
    EXPECT_EQ(folders.Files().size(), 1);
}

TEST_F(RrswiExport, APositionChangedWhileTheFileIsWrittenStaysOutAndUnsent)
{
    const int first = AddPosition();
    const int changed = AddPosition();
    const int third = AddPosition();
    const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("RRSWI", "DEFAULT", -1);
    exporter->GetFilters().Find("MIESIAC")->SetValue(3);
    exporter->GetFilters().Find("NR_UMOWY")->SetValue("U1");
    QString path = folder.path() + "/";
    QStringList errors;
    bool edited = false;
    // The callback runs inside Execute. The line with the count comes after the positions are read
    // and before they are marked, which is the gap this test needs. The `edited` flag keeps the
    // change to a single time.
    ASSERT_TRUE(exporter->Execute(path, [&](ProgressKind kind, const QString& text, int) {
        // Another station confirms a position after it was read, before the batch is marked.
        if (!edited && text.startsWith("Liczba pozycji do wyeksportowania")) {
            edited = db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P' WHERE id_rozliczenia = :0", changed);
        }
        if (kind == ProgressKind::Error)
            errors << text;
    }));
    // The changed position is reported as an error, but the run as a whole still succeeds with the
    // other two.
    EXPECT_EQ(errors, QStringList{QString("Błąd pozycji %1: Zmiana danych podczas eksportu.").arg(changed)});
    const XmlElement message = Read(path);
    QStringList written;
    for (const XmlElement* position : Positions(message))
        written << position->Attribute("id-poz-rozl");
    EXPECT_EQ(written, (QStringList{QString::number(first), QString::number(third)}));
    EXPECT_EQ(Status(first), "W/1");
    // The other station's status P must stand: the export may neither overwrite it with W nor give
    // the position a run number.
    EXPECT_EQ(Status(changed), "P/");
    EXPECT_EQ(Status(third), "W/1");
}

// Two desks export the month at once: the one that marks first sends every position, and the other keeps no file and
// is told so once.
TEST_F(RrswiExport, TheSecondOfTwoDesksExportingTheMonthAtOnceKeepsNothingAndIsToldSoOnce)
{
    const int positions[] = {AddPosition(), AddPosition(), AddPosition()};
    const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("RRSWI", "DEFAULT", -1);
    exporter->GetFilters().Find("MIESIAC")->SetValue(3);
    exporter->GetFilters().Find("NR_UMOWY")->SetValue("U1");
    QString path = folder.path() + "/";
    QStringList said;
    Run other;
    // The second export is run from within the first one's callback. An empty `other.path` shows
    // that it hasn't run yet; the callback would otherwise start it again.
    ASSERT_TRUE(exporter->Execute(path, [&](ProgressKind kind, const QString& text, int) {
        // The positions are chosen here; the other desk sends them before they are marked here.
        if (text.startsWith("Liczba pozycji do wyeksportowania") && other.path.isEmpty())
            database.AtAnotherStation([&] { other = Export(); });
        if (kind != ProgressKind::Percent)
            said << text;
    }));
    ASSERT_TRUE(other.ok) << other.Reports().toStdString();
    // Having nothing left to send is a success for Execute with an outcome of its own, status A,
    // and one message that replaces the usual totals. No error is told for the single positions.
    EXPECT_EQ(exporter->Outcome().status, 'A');
    const QString told = "Nic nie wyeksportowano: wszystkie wybrane dane (3) zostały w czasie eksportu wyeksportowane "
                         "na innym stanowisku lub zmienione.";
    EXPECT_EQ(said, (QStringList{"Liczba pozycji do wyeksportowania: 3", told}));
    EXPECT_EQ(exporter->Outcome().text, told);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(other.path).fileName()});
    // The parsed message is a temporary that lives to the end of this expression, so the pointers
    // may be counted here but not kept.
    EXPECT_EQ(Positions(Read(other.path)).size(), 3u);
    // This desk took run number 1 before the other started, so the positions belong to run 2.
    for (const int position : positions)
        EXPECT_EQ(Status(position), "W/2");
    // Number, status and confirmation status of both runs: both ended with Z, the empty run 1 has
    // A and the run that sent the positions has N.
    EXPECT_EQ(RowsText("SELECT string_agg(nr_eksportu || status || potw_status, ' ' ORDER BY nr_eksportu) "
                       "FROM ps_eksporty"),
              "1ZA 2ZN");
}

// A failure that the run did not foresee is told with the export's name as its window shows it.
TEST_F(RrswiExport, AFailedRunIsToldUnderTheExportsName)
{
    AddPosition();
    const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("RRSWI", "DEFAULT", -1);
    exporter->GetFilters().Find("MIESIAC")->SetValue(3);
    exporter->GetFilters().Find("NR_UMOWY")->SetValue("U1");
    QString path = folder.path() + "/";
    QStringList errors;
    // Worked out in advance: the first run of the month gets number 1.
    const QString name = folder.path() + "/070001_INST1_3_RRSWI1.xml";
    // The file is created under the final name while the run is still going. The export must then
    // refuse to give its own file that name and report the failure, instead of replacing the other
    // one.
    EXPECT_FALSE(exporter->Execute(path, [&](ProgressKind kind, const QString& text, int) {
        // Another program takes the file's name while it is written.
        if (text.startsWith("Liczba pozycji do wyeksportowania"))
            QFile(name).open(QIODevice::WriteOnly);
        if (kind == ProgressKind::Error)
            errors << text;
    }));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Eksport danych rozliczeniowych (II-giej fazy): Nie można nadać plikowi nazwy"))
        << errors[0].toStdString();
    // The outcome repeats the reported error with a prefix, so the window and the progress list
    // tell the same story.
    EXPECT_EQ(exporter->Outcome().text, "[Błąd] " + errors[0]);
}

// Desk A has written and named its file when its session is ended, and it pauses before the run's last status. Desk B
// starts then and takes A's run for abandoned, as the journal names A's ended session; B's own session may be ended in
// the middle of that. Whatever becomes of B's undo, A is told what stands, and no position marked as sent lacks its
// file.
TEST_F(RrswiExport, ARunWhoseSessionEndsBeforeItsLastStatusIsToldWhatStandsWhenAnotherDeskStarts)
{
    const std::vector<int> positions = AddPositions(200);
    const std::set<int> all(positions.begin(), positions.end());
    enum class OtherDesk { CutInsideItsUndo, UndoesTheRun };
    struct Case {
        const char* name;
        OtherDesk other;
        /// How long A pauses before its last status, from the moment its file has its name.
        int pauseMs;
    };
    // Two things vary: whether B finishes its undo, and whether A comes back at once or after 1300
    // ms. The longer pause gives a certain result when B is cut, and the checks below ask for it
    // when the pause is over 1000 ms.
    const Case cases[] = {
        {"B's session ended inside its undo, A back after a pause", OtherDesk::CutInsideItsUndo, 1300},
        {"B undoes A's run, A back after a pause", OtherDesk::UndoesTheRun, 1300},
        {"B's session ended inside its undo, A back at once", OtherDesk::CutInsideItsUndo, 0},
        {"B undoes A's run, A back at once", OtherDesk::UndoesTheRun, 0},
    };
    // The hook compares paths as text, so links in the temporary folder's path are resolved first.
    const QString named = QDir(folder.path()).canonicalPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        Run other;
        bool paused = false;
        // Once A's file has its name and the folder is on the disk, just before the run's last status.
        disk_events::AfterSync([&](const QString& path) {
            // Other paths are let through, and so is a later sync of the same folder. The flag is
            // set before B starts, because B's own export syncs this folder too and would
            // otherwise enter the hook again.
            if (paused || path != named)
                return;
            paused = true;
            // The time B needs counts towards the pause, and the wait at the end makes up the
            // rest.
            QElapsedTimer since;
            since.start();
            // The order matters: A's session must be gone before B starts, as B takes a run for
            // abandoned by its ended session.
            database.CutConnection();
            database.AtAnotherStation([&] {
                // Before the commit of B's undo of the abandoned runs.
                std::optional<CutBeforeStatement> cut;
                if (c.other == OtherDesk::CutInsideItsUndo)
                    cut.emplace([undoing = false](const db::Statement& statement) mutable {
                        // Two steps are needed to hit the right COMMIT: first the statement that
                        // deletes the markers is seen, then the next COMMIT triggers the cut. B's
                        // earlier commits pass.
                        undoing = undoing || statement.text.contains("DELETE FROM ps_eksporty_znaczniki");
                        return undoing && statement.text.trimmed().compare(u"COMMIT", Qt::CaseInsensitive) == 0;
                    });
                other = Export();
                EXPECT_TRUE(!cut || cut->HasCut());
            });
            if (since.elapsed() < c.pauseMs)
                QThread::msleep(c.pauseMs - since.elapsed());
        });
        // Removes the hook when the case ends, also when an assertion leaves early. It is declared
        // after the variables that the hook refers to, so it runs before they go. During the
        // closing run below the hook is still set but returns at once, as `paused` is true.
        const auto unhooked = qScopeGuard([] { disk_events::AfterSync({}); });
        const Run run = Export();
        ASSERT_TRUE(paused);
        const QString desk = run.Reports();
        // Not settled yet: a cut undo may leave markers and an open run for the next export to
        // clear.
        ExpectSentPositionsInTheirFiles("after both desks", false);
        // A desk told that its export is done has its file, with every position.
        const QString file = folder.path() + "/070001_INST1_3_RRSWI1.xml";
        // Success and the file's presence must agree in both directions, whichever desk won.
        EXPECT_EQ(run.ok, QFile::exists(file)) << run.Told();
        if (run.ok && QFile::exists(file)) {
            EXPECT_TRUE(Ids(Read(file)) == all);
        }
        // With B cut and A back at once, either result for A is accepted as long as the checks
        // above hold. After the long pause A must have finished with every position.
        if (c.other == OtherDesk::CutInsideItsUndo) {
            EXPECT_FALSE(other.ok) << other.Told();
            if (c.pauseMs > 1000) {
                // Its session came back before its last status, and nobody had undone it.
                EXPECT_TRUE(run.ok) << run.Told();
                EXPECT_TRUE(SentBy(1) == all);
            }
        } else {
            // B's undo went through, so run 1 ends with status B, its positions go out in B's
            // file, and A must learn that another station withdrew its run.
            ASSERT_TRUE(other.ok) << other.Told();
            EXPECT_TRUE(other.Reports().contains("Wycofano oznaczenia przerwanego eksportu nr 1.")) << other.Told();
            EXPECT_TRUE(Ids(Read(other.path)) == all);
            EXPECT_FALSE(run.ok);
            EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = 1"), "B");
            EXPECT_TRUE(desk.contains("Eksport nr 1 został wycofany przez inną stację")) << run.Told();
        }
        // After the cut cases this also has to clear what B left. Where B has sent the positions
        // already, the run finds nothing more to export.
        ExpectTheNextRunSendsTheRest(c.name);
    }
}

// The reply to the COMMIT of each batch in turn is lost: before the server committed, after it, and after it where the
// desk then cannot reach the server at once to ask. No position marked as sent is left out of its run's file.
TEST_F(RrswiExport, ALostReplyToABatchsCommitLeavesNoSentPositionOutOfTheFile)
{
    // Three batches: of 1,000, 1,000 and 500 positions.
    const std::vector<int> positions = AddPositions(2500);
    const std::set<int> all(positions.begin(), positions.end());
    enum class Loss { BeforeItCommitted, AfterItCommitted, AfterItCommittedAndTheServerUnreachable };
    const std::pair<Loss, const char*> losses[] = {
        {Loss::BeforeItCommitted, "before it committed"},
        {Loss::AfterItCommitted, "after it committed"},
        {Loss::AfterItCommittedAndTheServerUnreachable, "after it committed, the server unreachable for a moment"},
    };
    // Three batches and three kinds of loss make nine cases, each starting from unsent positions
    // and run number 1.
    for (const int batch : {1, 2, 3}) {
        for (const auto& [loss, when] : losses) {
            const std::string name = "batch " + std::to_string(batch) + ", " + when;
            SCOPED_TRACE(name);
            StartAgain();
            // Counts the commits of batches and no others: the insert into the marker table raises
            // `marking`, the next COMMIT lowers it and is counted. It answers true for the chosen
            // batch alone. For batch 2, the first such COMMIT makes the count 1 and passes, the
            // second makes it 2 and is hit.
            const auto batchCommit = [batch, marking = false, batches = 0](const db::Statement& sent) mutable {
                if (sent.text.contains("INSERT INTO ps_eksporty_znaczniki"))
                    marking = true;
                else if (marking && sent.text.trimmed().compare(u"COMMIT", Qt::CaseInsensitive) == 0) {
                    marking = false;
                    return ++batches == batch;
                }
                return false;
            };
            Run run;
            // A cut before the COMMIT is sent means that the server rolls the batch back. In the
            // other two cases the COMMIT is carried out and just its reply is missing. Each fault
            // object ends with its block, so the later checks and the closing run have a working
            // connection.
            if (loss == Loss::BeforeItCommitted) {
                CutBeforeStatement cut(batchCommit);
                run = Export();
                // Guards against a case that passes because the fault was not hit at all.
                ASSERT_TRUE(cut.HasCut());
            } else {
                LoseReply lost(batchCommit, loss == Loss::AfterItCommitted ? LoseReply::After::Reconnects
                                                                           : LoseReply::After::RefusesOnce);
                run = Export();
                ASSERT_TRUE(lost.HasLost());
            }
            ExpectSentPositionsInTheirFiles(name, false);
            EXPECT_EQ(run.ok, QFile::exists(folder.path() + "/070001_INST1_3_RRSWI1.xml")) << run.Told();
            const std::set<int> sent = SentBy(1);
            std::set<int> lostBatch;
            // The ids of the chosen batch, with the end held to the number of positions. Batch 3
            // runs from 2000 to the smaller of 3000 and 2500, which leaves 500 ids.
            for (size_t i = (batch - 1) * 1000; i < std::min<size_t>(batch * 1000, positions.size()); ++i)
                lostBatch.insert(positions[i]);
            switch (loss) {
            case Loss::BeforeItCommitted: {
                // Nothing of the batch is marked; the others are sent.
                ASSERT_TRUE(run.ok) << run.Told();
                // Exactly the lost batch stays unsent, and the run reports its size as not
                // exported: 1000 for the first two batches and 500 for the third.
                EXPECT_TRUE(Unsent() == lostBatch);
                EXPECT_TRUE(run.Reports().contains(
                    QString("Liczba pozycji, które nie zostały wyeksportowane: %1").arg(lostBatch.size())));
                break;
            }
            case Loss::AfterItCommitted:
                ASSERT_TRUE(run.ok) << run.Told();
                // The commit took effect although the desk had no answer. The run must find that
                // out and keep the batch in its file; dropping it would leave positions marked as
                // sent that no file contains.
                EXPECT_TRUE(sent == all);
                EXPECT_TRUE(run.Reports().contains("Liczba pozycji poprawnie wyeksportowanych: 2500"));
                break;
            case Loss::AfterItCommittedAndTheServerUnreachable:
                // The server could not be asked at once; the run's journal, read once it could, says what landed.
                ASSERT_TRUE(run.ok) << run.Told();
                EXPECT_TRUE(sent == all);
                EXPECT_TRUE(run.Reports().contains("Liczba pozycji poprawnie wyeksportowanych: 2500"));
                break;
            }
            // In the first kind of loss this run sends the missing batch; in the other two it
            // finds nothing left.
            ExpectTheNextRunSendsTheRest(name);
        }
    }
}

} // namespace
