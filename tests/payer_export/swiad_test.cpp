/*
 * Runs the services export against the test database and compares three results with each other:
 * the XML file, the marks in opieka_eksport and ps_rozliczenia, and the reports. A test adds
 * visits through the fixture, changes rows with SQL, runs Swiad::Export and reads the file back
 * with Read and Episodes. The path goes in as a folder and comes out as the file's name, so it has
 * to be set to a folder again before each run. Runs within one test share the database, which is
 * how a later run knows what an earlier one sent. CheckOnly takes the other route: it returns the
 * errors of one visit and sends nothing.
 */
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/logic/swiad/swiad_exporter.h"
#include "platform/values/clock.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"
#include "support/message_schema.h"
#include "payer_export/swiad_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// SWIAD 3;1.2 in batches of `size`.
const ExportFormat& InBatchesOf(int size)
{
    // The formats are static because a reference to one is handed out, and std::map keeps its
    // elements in place when further sizes are added.
    static std::map<int, ExportFormat> formats;
    // Format312 is copied in for the first request of a size; a later request finds the same entry
    // and sets the same batch size again.
    const auto [format, added] = formats.try_emplace(size, TEksportSWIAD_base::Format312());
    format->second.batchSize = size;
    return format->second;
}

/// The services export with its reports kept, and batches as small as a test wants them.
class Swiad : public TEksportSWIAD_base {
public:
    // The export id is the key under which filters are saved and found again, so a test that saves
    // filters takes an id other than the default 1.
    explicit Swiad(int batch = 250, int exportId = 1) : TEksportSWIAD_base(exportId, InBatchesOf(batch)) {}

    /// For March, unless the filter holds a month of its own.
    bool Export(QString& path)
    {
        // Any month already in the filter is overwritten with 3 while monthChosen is false. A test
        // that wants another month must set both the filter and the flag before it calls Export.
        if (!GetFilters().Find("MIESIAC")->GetValue().AsString().isEmpty() && !monthChosen)
            GetFilters().Find("MIESIAC")->SetValue(3);
        // Reports of the previous run go, so the checks after a run see that run alone.
        reports.clear();
        // Percent ticks are dropped, which leaves the texts in the order they came. Execute also
        // rewrites path, and the caller sees the change through the reference.
        return Execute(path, [this](ProgressKind kind, const QString& text, int) {
            if (kind != ProgressKind::Percent)
                reports << text;
        });
    }
    // One text for searching by fragment. The list itself is asked when a whole report must match,
    // since QStringList::contains compares complete entries.
    QString Reports() const { return reports.join("\n"); }

    QStringList reports;
    // Must be true before Export for a month set by the test to survive.
    bool monthChosen = false;
};

/// A validator of the payer's that finds what it is told to.
class ScriptedValidator : public PayerRecordValidator {
public:
    // Gives the same findings for every record and keeps a copy of each, so the number of records
    // tells how many positions were judged.
    std::vector<PayerFinding> Validate(const PayerValidationRecord& record) override
    {
        records.push_back(record);
        return findings;
    }
    std::vector<PayerFinding> findings;
    std::vector<PayerValidationRecord> records;
};

} // namespace

// Follows one visit through a first run that writes and marks it, then through a second run that
// must find nothing to send.
TEST_F(SwiadExport, AVisitIsSentOnceAndMarked)
{
    const int visit = AddVisit("Kowalski", "44051401458");
    Swiad exporter;
    QString path = Folder();
    ASSERT_TRUE(exporter.Export(path)) << exporter.Reports();
    EXPECT_EQ(QFileInfo(path).fileName(), "123_123_3_SWIAD1.xml");
    // A true result does not prove that a file was written: the second run below also returns true
    // and adds none. The file is therefore checked by itself.
    ASSERT_TRUE(QFile::exists(path)) << exporter.Reports().toStdString();

    const XmlElement message = Read(path);
    EXPECT_EQ(message.Attribute("wersja"), "3");
    const auto episodes = Episodes(message);
    ASSERT_EQ(episodes.size(), 1u);
    const XmlElement* data = episodes[0]->Child("dane-zestawu");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Child("pacjent")->Child("ident-pacj")->Attribute("id-osoby"), "44051401458");
    EXPECT_EQ(data->Child("pacjent")->Child("uprawnienie")->Attribute("id-upraw"), "17");
    const XmlElement* service = data->Child("swiadczenie");
    ASSERT_TRUE(service);
    // The positions are counted over all children, since Child hands back a single element and
    // would hide a second one. Each comparison adds 0 or 1.
    int positions = 0;
    for (const XmlElement& child : service->children)
        positions += child.name == u"pozycja-rozl";
    EXPECT_EQ(positions, 1);

    // RowsText joins the columns with a bar, and the exact text also proves that the run left a
    // single row in ps_eksporty.
    EXPECT_EQ(RowsText("SELECT status, komunikat_typ, komunikat_wersja, miesiac, umowa_rok FROM ps_eksporty"),
              "Z|SWIAD|3|3|2010");
    // The mark E comes with generation 1 and with version 1 for both the visit and its settlement.
    EXPECT_EQ(RowsText("SELECT status_eksp, nr_generacji, eksp_nr_wersji, eksp_nr_wersji_rozl FROM opieka_eksport "
                       "WHERE id_opi = :0",
                       visit),
              "E|1|1|1");
    // Sending a position takes it out of its report month.
    EXPECT_EQ(RowsText("SELECT nr_generacji, status_rozl, rok_rozl, miesiac_rozl FROM ps_rozliczenia"), "1|0||");
    EXPECT_TRUE(exporter.reports.contains("Liczba zestawów świadczeń wyeksportowanych poprawnie: 1"));

    // A new exporter object, so what it knows of the first run can come from the database alone.
    Swiad again;
    path = Folder();
    ASSERT_TRUE(again.Export(path));
    EXPECT_TRUE(again.reports.contains("Brak zestawów świadczeń do eksportu")) << again.Reports();
    // Still the first run's file; an export with nothing to send must not leave an empty message
    // behind.
    EXPECT_EQ(Files().size(), 1);
}

// Sends a good and a faulty visit together. The faulty one must be reported and left exactly as it
// was, without holding back the good one.
TEST_F(SwiadExport, AFaultyVisitStaysOutAndUnchanged)
{
    const int good = AddVisit("Kowalski", "44051401458");
    // Differs from the good visit in its patient and in the service code handed to AddVisit, which
    // is what the refusal names.
    const int faulty = AddVisit("Nowak", "02070803628", "");
    const QString before =
        RowsText("SELECT * FROM opieka JOIN opieka_eksport USING (id_opi) WHERE id_opi = :0", faulty);
    // Whole rows are kept as text before any run, so a change in any column, not just in the
    // marks, makes the later comparison fail.
    const QString positionBefore = RowsText("SELECT * FROM ps_rozliczenia WHERE id_opi = :0", faulty);

    // The verification of one visit tells what is wrong and changes nothing.
    EXPECT_TRUE(Swiad().CheckOnly({faulty, 0}).contains("Nie podano kodu świadczenia dla wizyty"));
    // An empty result from CheckOnly means that the visit could be sent.
    EXPECT_EQ(Swiad().CheckOnly({good, 0}), "");
    // The checks must leave no trace: no export row and no file.
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty"), "0");
    EXPECT_TRUE(Files().isEmpty());

    Swiad exporter;
    QString path = Folder();
    // A refused visit does not make the run fail; Export still returns true and the counts in the
    // reports tell the two visits apart.
    ASSERT_TRUE(exporter.Export(path));
    const QString reports = exporter.Reports();
    EXPECT_TRUE(reports.contains("Wizyta: Jan Nowak PESEL:02070803628, id zest. swiad.:" + QString::number(faulty)))
        << reports;
    EXPECT_TRUE(reports.contains("Nie podano kodu świadczenia dla wizyty\r\n")) << reports;
    // Named once, as every refused episode is.
    EXPECT_EQ(reports.count("Wizyta: Jan Nowak"), 1) << reports;
    EXPECT_TRUE(exporter.reports.contains("Liczba zestawów świadczeń wyeksportowanych poprawnie: 1"));
    // One sent and one refused add up to the two visits that were added.
    EXPECT_TRUE(exporter.reports.contains("Liczba zestawów świadczeń, które nie zostały wyeksportowane: 1"));

    const XmlElement message = Read(path);
    const auto episodes = Episodes(message);
    ASSERT_EQ(episodes.size(), 1u);
    // The one episode in the file is the good visit, so the refused one left no partial element.
    EXPECT_EQ(episodes[0]->Attribute("id-zest-swiad"), QString::number(good));
    EXPECT_EQ(RowsText("SELECT * FROM opieka JOIN opieka_eksport USING (id_opi) WHERE id_opi = :0", faulty), before);
    EXPECT_EQ(RowsText("SELECT * FROM ps_rozliczenia WHERE id_opi = :0", faulty), positionBefore);
}

// Takes one visit through three runs: first sending, sending after an edit, and sending as
// deleted. Each step relies on the marks left by the one before.
TEST_F(SwiadExport, AnEditedVisitGoesAgainAndAWithdrawnOneAsDeleted)
{
    const int visit = AddVisit("Kowalski", "44051401458");
    QString path = Folder();
    ASSERT_TRUE(Swiad().Export(path));

    // The change is made in the diagnosis table and not in the visit's own row; it must still be
    // enough to send the visit again.
    db::Execute("UPDATE chor_rozp SET kod_ch = 'J20.9' WHERE id_opi = :0", visit);
    Swiad edited;
    path = Folder();
    ASSERT_TRUE(edited.Export(path)) << edited.Reports();
    XmlElement message = Read(path);
    auto episodes = Episodes(message);
    ASSERT_EQ(episodes.size(), 1u) << edited.Reports();
    // The first sending had version 1, so the edited visit goes out as version 2 under the same
    // id.
    EXPECT_EQ(episodes[0]->Attribute("nr-wersji"), "2");
    EXPECT_EQ(episodes[0]->Child("dane-zestawu")->Child("swiadczenie")->Child("przyczyna")->Attribute("glowna"),
              "J20.9");

    // A visit that was already sent cannot just drop out when it is withdrawn; the next run has to
    // tell the payer to delete it.
    db::Execute("UPDATE opieka SET czy_aktualna = false WHERE id_opi = :0", visit);
    Swiad withdrawn;
    path = Folder();
    ASSERT_TRUE(withdrawn.Export(path)) << withdrawn.Reports();
    // Assigning message destroys the elements that episodes points to, so the list is gathered
    // anew on the next line.
    message = Read(path);
    episodes = Episodes(message);
    ASSERT_EQ(episodes.size(), 1u) << withdrawn.Reports();
    EXPECT_EQ(episodes[0]->Attribute("usun"), "T");
    EXPECT_EQ(episodes[0]->Attribute("typ"), "A");
    // A deletion carries the attributes of the episode and no content at all.
    EXPECT_TRUE(episodes[0]->children.empty());
}

// Once its positions are excluded, the visit has no position month to be chosen by, so the end of
// the visit, 5 March, decides: April finds nothing and March sends it.
TEST_F(SwiadExport, AVisitThatNoLongerHasPositionsGoesAgainInTheMonthItEnded)
{
    const int visit = AddVisit("Kowalski", "44051401458");
    QString path = Folder();
    ASSERT_TRUE(Swiad().Export(path));
    db::Execute("UPDATE ps_rozliczenia SET czy_eksport = '0' WHERE id_opi = :0", visit);
    // April comes first on purpose. A March run would mark the visit as sent, and an empty April
    // afterwards would prove nothing.
    for (const auto& [month, expected] : {std::pair{4, 0}, std::pair{3, 1}}) {
        Swiad exporter;
        exporter.monthChosen = true;
        exporter.GetFilters().Find("MIESIAC")->SetValue(month);
        // A folder for each month keeps the files of the two runs, and that of the first sending,
        // apart.
        path = Folder() + QString::number(month) + "/";
        QDir().mkpath(path);
        ASSERT_TRUE(exporter.Export(path)) << exporter.Reports();
        // Episodes points into a temporary message here, which is fine because just the size is
        // used within the same expression.
        EXPECT_EQ(QFile::exists(path) ? Episodes(Read(path)).size() : 0u, size_t(expected)) << month;
    }
}

// Lets the schema reject one of two visits and expects the other in the file, then checks that the
// saved filters come back unchanged.
TEST_F(SwiadExport, TheSchemaRefusesOneVisitAndTheFiltersStay)
{
    const int first = AddVisit("Kowalski", "44051401458");
    const int second = AddVisit("Nowak", "02070803628");
    // Needs ids of different parity, as two successive ids have. With 6 and 7, odd is 7 and the
    // one expected in the file is 6 + 7 - 7 = 6.
    const int odd = first % 2 ? first : second;
    const QString schema = Folder() + "swiad.xsd";
    // Only even ids.
    WriteMessageSchema(schema, "zestaw-swiadczen", R"(<xs:attribute name="id-zest-swiad">
        <xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]*[02468]"/></xs:restriction></xs:simpleType>
        </xs:attribute>)");
    // Tells the exporter where the schema lies, so it must be written before the run that
    // validates.
    WriteSetting("SYSTEM.NFZxsd\\SWX", 'X', schema);

    // Export id 40 keeps the filters saved here apart from those of the default id 1.
    Swiad exporter(250, 40);
    exporter.GetFilters().Find("MIESIAC")->SetValue(3);
    exporter.GetFilters().Find("NR_UMOWY")->SetValue("U1");
    exporter.SaveFilters();
    // Without the flag Export would set the month itself, and the test would no longer run on the
    // filter it saved.
    exporter.monthChosen = true;
    exporter.SetValidateXml(true);
    // The top folder already holds swiad.xsd, so the message gets a folder of its own.
    QString path = Folder() + "out/";
    QDir().mkpath(path);
    ASSERT_TRUE(exporter.Export(path)) << exporter.Reports();
    const XmlElement message = Read(path);
    const auto episodes = Episodes(message);
    ASSERT_EQ(episodes.size(), 1u) << exporter.Reports();
    EXPECT_EQ(episodes[0]->Attribute("id-zest-swiad"), QString::number(first + second - odd));
    // The refusal names the visit by id and start, followed by the format error, so the user can
    // find the visit that the schema rejected.
    EXPECT_TRUE(exporter.Reports().contains("id zest. swiad.:" + QString::number(odd) +
                                            ", 2010-03-05 10:00:00\r\n\r\nBłąd walidacji formatu pliku\r\n"))
        << exporter.Reports();
    EXPECT_EQ(QFileInfo(path).fileName(), "123_123_3_SWIAD1.xml");

    // A second exporter with the same id loads what SaveFilters stored; the values are compared as
    // text, so month 3 reads "3".
    Swiad same(250, 40);
    EXPECT_EQ(same.GetFilters().GetValue("MIESIAC").AsString(), "3");
    EXPECT_EQ(same.GetFilters().GetValue("NR_UMOWY").AsString(), "U1");
}

// Compares the file with a fixed list of elements and attributes, so a value that is lost, added
// or formatted differently shows up by name.
TEST_F(SwiadExport, TheFileHoldsEveryValueOfAVisit)
{
    const int visit = AddVisit("Kowalski", "44051401458");
    // The procedure has a time of 10:05, while the file is expected to hold the date alone; ICD9
    // is expected as code type 9.
    db::Execute("INSERT INTO procedury (id_proc, id_opi, klasyf_proc, kod_proc, krotnosc, dt_wykon)"
                " VALUES (77, :0, 'ICD9', '89.00', 2, '2010-03-05 10:05')",
                visit);
    QString path = Folder();
    Swiad exporter;
    ASSERT_TRUE(exporter.Export(path)) << exporter.Reports();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    const XmlElement message = ParseXml(bytes);

    // Element by element: the path of each, its attributes as the file must hold them.
    const QString id = QString::number(visit);
    // Each entry gives the path below the root and the attributes in the order they are written,
    // so a changed order fails too. Formats count as well: price 10 becomes 10.0000 and month 3
    // becomes 03.
    const std::vector<std::pair<QStringList, QString>> expected = {
        {{"swiadczeniodawca"}, "typ-id-swd=X id-swd=123 id-inst=123"},
        {{"zestaw-swiadczen"}, "id-zest-swiad=" + id + " nr-wersji=1 nr-wersji-rozl=1 typ=A usun=N"},
        {{"zestaw-swiadczen", "dane-zestawu", "pacjent", "ident-pacj"}, "typ-osoby=P typ-id=P id-osoby=44051401458"},
        {{"zestaw-swiadczen", "dane-zestawu", "pacjent", "uprawnienie"}, "id-upraw=17 panstwo=PL tytul-uprawn=U"},
        {{"zestaw-swiadczen", "dane-zestawu", "pacjent", "uprawnienie", "podmiot-fin", "nfz-min"}, "kod=07"},
        {{"zestaw-swiadczen", "dane-zestawu", "swiadczenie"},
         "id-swiad=" + id + " kod-swiad=4.1 data-od=2010-03-05 data-do=2010-03-05 dni-lecz=1"},
        {{"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "kom-org"}, "id-kom-org=001 id-tech-kom-org=0001"},
        {{"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "personel-real"}, "typ-pers=11 npwz=5425740"},
        {{"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "autoryzacja"}, "typ=R ident=9" + id + " data=2010-03-04"},
        {{"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "przyczyna"}, "glowna=J06.9"},
        {{"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "procedura"},
         "id-proc=77 typ-kodu=9 kod=89.00 krotnosc=2 data-wyk=2010-03-05"},
        {{"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "pozycja-rozl"},
         "id-poz-rozlicz=" + id + " nr-wersji-pr=1"},
        {{"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "pozycja-rozl", "dane-poz-rozl"},
         "id-upraw=17 prod-jedn=5.01.00.0000001 prod-kontr=02.1100.001.02 wyroznik=1 nr-umowy=U1 rok=2010 "
         "miesiac=03 swiadcz-ratuj-zycie=N data-od=2010-03-05 data-do=2010-03-05 cena=10.0000 waga-pkt=1.0000 "
         "krotnosc=1 krotn-fakt=1 lb-jedn-rozlicz=1.0000"},
    };
    // Walks down from the root one name at a time. The ASSERT inside the loop ends the test at the
    // first missing element, before a null pointer is followed.
    for (const auto& [elements, attributes] : expected) {
        const XmlElement* element = &message;
        for (const QString& name : elements) {
            element = element->Child(name);
            ASSERT_TRUE(element) << elements.join('/').toStdString();
        }
        QStringList written;
        // The two time stamps are left out of the list; mom-wprow is compared with the database
        // below.
        for (const auto& [name, value] : element->attributes)
            if (name != u"mom-wprow" && name != u"mom-modyf")
                written << name + "=" + value;
        EXPECT_EQ(written.join(' '), attributes) << elements.join('/').toStdString();
    }
    const XmlElement* episode = message.Child("zestaw-swiadczen");
    // The moment is formatted by the database as 2010-03-05T10:20:30 style text. No condition is
    // needed because the test has a single visit.
    const QString registered = RowsText("SELECT to_char(data_wprow, 'YYYY-MM-DD\"T\"HH24:MI:SS') FROM opieka");
    EXPECT_EQ(episode->Attribute("mom-wprow"), registered);
}

// Breaks the connection while the second batch is being marked and expects file and marks to agree
// on the first batch.
TEST_F(SwiadExport, ALostConnectionMarksOnlyWhatTheFileHolds)
{
    // Four visits in batches of two give two batches, the first with visits[0] and visits[1].
    std::vector<int> visits;
    for (const char* pesel : {"44051401458", "02070803628", "85010112344", "90090515836"})
        visits.push_back(AddVisit("Pacjent", pesel));
    // Batches of two: the cut falls on the marks of the second.
    Swiad exporter(2);
    QString path = Folder();
    {
        // Counts only statements that mark: the && skips the increment for any other text, so the
        // cut comes before the second marking.
        int markings = 0;
        CutBeforeStatement cut([&](const db::Statement& sent) {
            return sent.text.contains("UPDATE opieka_eksport t SET") && ++markings == 2;
        });
        // The run counts as successful because the first batch is already complete in the file.
        ASSERT_TRUE(exporter.Export(path));
        // Guards the test itself. If the wording of the marking statement changed, no cut would
        // happen and this line would say so.
        EXPECT_TRUE(cut.HasCut());
    }
    QStringList inFile;
    const XmlElement message = Read(path);
    for (const XmlElement* episode : Episodes(message))
        inFile << episode->Attribute("id-zest-swiad");
    // Both sides are lists of ids joined by blanks, the database's in id order, so the episodes in
    // the file must follow that order too.
    EXPECT_EQ(inFile.join(' '), RowsText("SELECT string_agg(id_opi::text, ' ' ORDER BY id_opi) FROM opieka_eksport "
                                         "WHERE status_eksp = 'E'"));
    EXPECT_EQ(inFile.size(), 2);
    // visits[2] opens the second batch and must be named in the reports as not sent.
    EXPECT_TRUE(exporter.Reports().contains("id zest. swiad.:" + QString::number(visits[2]))) << exporter.Reports();
    EXPECT_TRUE(exporter.Reports().contains("[Błąd]")) << exporter.Reports();
}

// Whichever statement of a run loses the connection, the file that stays holds exactly the episodes marked as sent
// by its run, and the next run sends the rest.
TEST_F(SwiadExport, ACutBeforeAnyStatementLeavesTheFileAndTheMarksAgreed)
{
    // Three visits in batches of two make one full batch and one with a single visit, so cuts fall
    // in both kinds.
    for (const char* pesel : {"44051401458", "02070803628", "85010112344"})
        AddVisit("Pacjent", pesel);
    const char* kTables[] = {"opieka", "opieka_eksport", "ps_rozliczenia"};
    // The copies are taken after the visits are added and before any run, so they hold the unsent
    // state that every round starts from.
    for (const char* table : kTables)
        db::Execute(QString("CREATE TABLE kopia_%1 AS SELECT * FROM %1").arg(table));
    // Puts the database and the folder back to the state before the first run, so each cut is
    // tried on the same data.
    const auto startAgain = [&] {
        // In PostgreSQL the replica role keeps ordinary triggers and foreign key checks from
        // firing. The rows can then be deleted and put back exactly as copied, without cascades or
        // changed marks; the role is reset right after.
        db::Execute("SET session_replication_role = replica");
        for (const char* table : kTables)
            db::Execute(QString("DELETE FROM %1; INSERT INTO %1 SELECT * FROM kopia_%1").arg(table));
        db::Execute("RESET session_replication_role");
        db::Execute("DELETE FROM ps_eksporty; DELETE FROM ps_eksporty_znaczniki; DELETE FROM ps_eksporty_przebiegi");
        for (const QString& name : Files())
            QFile::remove(Folder() + name);
    };
    // Compares each file with the marks of its own generation, read from nr-gen. If a cut run sent
    // two visits and the next run the third, two files are checked, each against its own rows. A
    // file with another ending counts as a leftover and fails.
    const auto expectAgreed = [&](const QString& context) {
        for (const QString& name : Files()) {
            ASSERT_TRUE(name.endsWith(".xml")) << context.toStdString() << " leaves " << name.toStdString();
            const XmlElement message = Read(Folder() + name);
            QStringList inFile;
            for (const XmlElement* episode : Episodes(message))
                inFile << episode->Attribute("id-zest-swiad");
            EXPECT_EQ(inFile.join(' '),
                      RowsText("SELECT string_agg(id_opi::text, ' ' ORDER BY id_opi) FROM opieka_eksport "
                               "WHERE status_eksp = 'E' AND nr_generacji = :0",
                               message.Attribute("nr-gen")))
                << context.toStdString();
        }
    };
    // A full run without a cut measures how many statements there are to cut. It marks the visits
    // as sent, which startAgain undoes before the first round.
    const int statements = [&] {
        StatementCounter counter;
        QString path = Folder();
        Swiad(2).Export(path);
        return counter.Count();
    }();
    // Starts at 1, the first statement, and includes the last, so every statement of the counted
    // run has its turn.
    for (int cutAt = 1; cutAt <= statements; ++cutAt) {
        startAgain();
        const QString context = QString("a cut before statement %1").arg(cutAt);
        Swiad exporter(2);
        QString path = Folder();
        bool done = false;
        {
            // The cut lives in this block alone; the queries of the checks and the next run come
            // after it is gone.
            CutBeforeStatement cut(cutAt);
            done = exporter.Export(path);
        }
        // Ties the result to the folder: true goes with exactly one file, false with none.
        EXPECT_EQ(Files().size(), done ? 1 : 0) << context.toStdString() << exporter.Reports().toStdString();
        if (done) {
            // The number reported must be that of the episodes in the file, even when the cut let
            // just the first batch through.
            EXPECT_TRUE(exporter.reports.contains("Liczba zestawów świadczeń wyeksportowanych poprawnie: " +
                                                  QString::number(Episodes(Read(path)).size())))
                << context.toStdString() << exporter.Reports().toStdString();
        } else {
            // A failed run must not claim any visit as sent.
            EXPECT_FALSE(exporter.Reports().contains("wyeksportowanych poprawnie")) << context.toStdString();
        }
        expectAgreed(context);
        // The next run works on whatever the cut left and must bring all three visits to E,
        // whether none, some or all had been sent.
        Swiad next(2);
        path = Folder();
        EXPECT_TRUE(next.Export(path)) << context.toStdString() << next.Reports().toStdString();
        expectAgreed(context + ", the next run");
        EXPECT_EQ(RowsText("SELECT count(*) FROM opieka_eksport WHERE status_eksp = 'E'"), "3")
            << context.toStdString();
        // No row of ps_eksporty_znaczniki may remain once the next run has finished.
        EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty_znaczniki"), "0") << context.toStdString();
    }
}

// Checks that lists kept in one text column are split into whole items, for the communes of
// decisions and for the effect codes of positions.
TEST_F(SwiadExport, DecisionsAndProgramEffectsAreWrittenWhole)
{
    const int visit = AddVisit("Kowalski", "44051401458");
    const int patient = db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit);
    db::Execute(R"(
        INSERT INTO decyzja (id_dec, id_pac, numer, organ, kod_gminy, dt_od, dt_do, status)
        VALUES (5, :0, 'D/5', 'Wójt', '1234567', '2010-01-01', '2010-12-31', 'A'),
               (15, :0, 'D/15', 'Burmistrz', '7654321', '2010-01-01', '2010-12-31', 'A'))",
                patient);
    // The list names 15 and 27 but not 5. Since "15#" contains "5#", a search for a fragment would
    // wrongly find decision 5; the items have to be compared whole.
    db::Execute("UPDATE opieka SET czy_gmina_teryt = '15#27#' WHERE id_opi = :0", visit);
    // Adds one position for each decision, numbered 905 and 915. The effect lists contain empty
    // items between and after the commas, and the second list is nothing but a comma.
    db::Execute(R"(
        INSERT INTO ps_rozliczenia (id_opi, umowa_nr, umowa_rok, miesiac, kod_pozycji, kod_prod, wyroznik, krotnosc,
                                    kod_jedn, data_od, data_do, umowa_cena, waga_efekt, czy_rat_zycie, podst_ubezp,
                                    id_dec, id_rozliczenia_ps, kod_efekt_1, kod_efekt_2)
        SELECT :0::integer, 'U1', 2010, 3, 'P1', '02.1100.001.02', 1, 1, '5.01.00.0000001', '2010-03-05', '2010-03-05', 10, 1,
               'N', 'N', d, 900 + d, 'E1,,E2,', ',' FROM unnest('{5,15}'::integer[]) d)",
                visit);
    QString path = Folder();
    Swiad exporter;
    ASSERT_TRUE(exporter.Export(path)) << exporter.Reports();
    const XmlElement message = Read(path);
    const auto episodes = Episodes(message);
    ASSERT_EQ(episodes.size(), 1u) << exporter.Reports();

    QStringList communes;
    for (const XmlElement& entitlement : episodes[0]->Child("dane-zestawu")->Child("pacjent")->children)
        if (entitlement.name == u"uprawnienie" && entitlement.Attribute("tytul-uprawn") == u"N")
            communes << entitlement.Attribute("id-upraw") + ":" +
                            entitlement.Child("podmiot-fin")->Child("gmina")->Attribute("teryt");
    // Decision 5 is written without a commune code because the visit's list does not hold it;
    // decision 15 gets its own, 7654321.
    EXPECT_EQ(communes.join(' '), "5: 15:7654321");
    QStringList effects;
    // Other children and positions without effects are passed over: the position made by AddVisit
    // has no effect codes.
    for (const XmlElement& position : episodes[0]->Child("dane-zestawu")->Child("swiadczenie")->children)
        if (const XmlElement* data = position.Child("dane-poz-rozl"); data && data->Child("poz"))
            for (const XmlElement& effect : data->Child("poz")->children)
                effects << effect.Attribute("kod-efektu");
    // Each of the two added positions gives E1 and E2, and the empty items give no element.
    EXPECT_EQ(effects.join(' '), "E1 E2 E1 E2");
    // Both decisions went in with status A; sending the visit turns both to E, also the one
    // written without a commune.
    EXPECT_EQ(RowsText("SELECT string_agg(status, '' ORDER BY id_dec) FROM decyzja"), "EE");
}

// Puts a scripted validator in place of the payer's and checks what it is given and how its
// findings are reported.
TEST_F(SwiadExport, ThePayersValidatorJudgesEveryPosition)
{
    AddVisit("Kowalski", "44051401458");
    ScriptedValidator validator;
    // The remark comes first and the two errors after it, so the test can see that the report puts
    // errors ahead of remarks.
    validator.findings = {{"W1", "Uwaga do pozycji", false}, {"E1", "Błędny produkt", true}, {"E2", "Zły wiek", true}};
    // The validator is declared earlier and so outlives the object that installs it.
    const Outside<PayerRecordValidator> installed(validator);
    Swiad exporter;
    QString path = Folder();
    // Refusing the sole visit is not a failed run: the result is true and no file appears.
    ASSERT_TRUE(exporter.Export(path));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(exporter.Reports().contains("Błędny produkt (E1)\r\nZły wiek (E2)\r\nUwaga do pozycji (W1)\r\n"))
        << exporter.Reports();
    // One visit with one position gives one call.
    ASSERT_EQ(validator.records.size(), 1u);
    const PayerValidationRecord& record = validator.records[0];
    EXPECT_EQ(record.productCode, "02.1100.001.02");
    // The age in years is the difference of the calendar years, 2010 - 1944 = 66, though the
    // birthday in May is still to come.
    EXPECT_EQ(record.ageYears, 66);
    // Months are counted by calendar month: 66 * 12 + (3 - 5) = 790.
    EXPECT_EQ(record.ageMonths, 790);
    // This is 2010-03-05 00:00 UTC in seconds since 1970; the visit's start at 10:00 is not part
    // of it.
    EXPECT_EQ(record.serviceStart, 1267747200);
    EXPECT_EQ(record.sex, '1');
    EXPECT_EQ(record.position, 'T');
}

// Needs no visits and therefore runs on DatabaseTest directly, which is why it sets the work year
// itself.
TEST_F(DatabaseTest, TwoThousandElevenNeedsALaterSwiad)
{
    AppCtxGeneral().SetWorkYear(2011);
    QString told;
    TEksportSWIAD_base exporter(-1);
    EXPECT_FALSE(exporter.CanExport([&](ProgressKind, const QString& text, int) { told = text; }));
    EXPECT_EQ(told, R"(Od 2011 roku eksport można wykonać tylko w wersji "5;2.0" i wyższej)");
    // Back to 2010, for the check that follows and because the work year is shared application
    // state.
    AppCtxGeneral().SetWorkYear(2010);
    // An empty callback is enough here, as an allowed export has nothing to tell.
    EXPECT_TRUE(exporter.CanExport({}));
    EXPECT_EQ(exporter.MissingValueMsg("zestaw-swiadczen", "nr-wersji"),
              "Nie podano aktualnego numeru wersji wizyty\r\n");
    // The same attribute has a different text in each element, so the message must be looked up by
    // both names.
    EXPECT_NE(exporter.MissingValueMsg("personel-real", "npwz"), exporter.MissingValueMsg("personel-zlec", "npwz"));
    // For a pair without a text of its own the sentence just stays without its object.
    EXPECT_EQ(exporter.MissingValueMsg("kom-org", "nazwa"), "Nie podano \r\n");
}

// Sends the same visit twice: first with the address from the patient's record, then with the one
// from an EU document.
TEST_F(SwiadExport, AnUninsuredPatientIsNamedWithTheAddressOfHisEuDocument)
{
    const int visit = AddVisit("Kowalski", "44051401458");
    const int patient = db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit);
    // Clearing the insurance of the visit is what makes the file carry the personal data in
    // dane-osob.
    db::Execute("UPDATE opieka SET ubezp_pac = NULL WHERE id_opi = :0", visit);
    // The house number holds the flat after a slash, and the file must part them: '12/5' becomes
    // 12 and 5.
    db::Execute("UPDATE pacjent SET imie_2 = 'Adam', miasto = 'Siennica', nr_domu = '12/5', kod_poczt = '05-332' "
                "WHERE id_pac = :0",
                patient);
    QString path = Folder();
    ASSERT_TRUE(Swiad().Export(path));
    {
        const XmlElement message = Read(path);
        const XmlElement* person =
            message.Child("zestaw-swiadczen")->Child("dane-zestawu")->Child("pacjent")->Child("dane-osob");
        ASSERT_TRUE(person);
        EXPECT_EQ(person->Attribute("imie") + " " + person->Attribute("imie2") + " " + person->Attribute("nazwisko"),
                  "Jan Adam Kowalski");
        const XmlElement* address = person->Child("adres");
        ASSERT_TRUE(address);
        EXPECT_EQ(address->Attribute("miejscowosc") + "|" + address->Attribute("nr-domu") + "|" +
                      address->Attribute("nr-lok") + "|" + address->Attribute("kod-pocztowy"),
                  "Siennica|12|5|05-332");
    }

    // A document valid on the day, though no position names it, gives the address.
    db::Execute(R"(
        INSERT INTO dokument_ue (id_dok_ue, dok_rodzaj, status, form_data_od, form_data_do, inst_ue_kraj, os_adrw_miasto,
                                 os_adrw_nr, os_adrw_kodp, os_adrt_miejsc, os_adrt_nrd)
        VALUES (3, 'E', 'A', '2010-01-01', '2010-12-31', 'DE', 'Berlin', '7 2', '10115', 'Mińsk Mazowiecki', '3'))");
    // Links document 3 to the patient; no position of the visit refers to it.
    db::Execute("INSERT INTO pac_dok_ue VALUES (:0, 3)", patient);
    // The visit is already marked as sent, so something in it has to change before the second run
    // takes it again.
    db::Execute("UPDATE opieka SET kod_swiadcz = '4.2' WHERE id_opi = :0", visit);
    path = Folder();
    Swiad again;
    ASSERT_TRUE(again.Export(path)) << again.Reports();
    const XmlElement message = Read(path);
    const XmlElement* person =
        message.Child("zestaw-swiadczen")->Child("dane-zestawu")->Child("pacjent")->Child("dane-osob");
    ASSERT_TRUE(person);
    // The flat number is parted at a blank too: '7 2' gives 2.
    EXPECT_EQ(person->Child("adres")->Attribute("miejscowosc") + "|" + person->Child("adres")->Attribute("nr-lok") +
                  "|" + person->Child("adres")->Attribute("panstwo"),
              "Berlin|2|DE");
    // The second address of the document, from the os_adrt columns, goes into an element of its
    // own.
    EXPECT_EQ(person->Child("adres-w-polsce")->Attribute("miejscowosc"), "Mińsk Mazowiecki");
}

// Runs the same four visits through different months and options. Three of them differ from a
// plain March visit in a single point.
TEST_F(SwiadExport, TheFiltersChooseTheEpisodes)
{
    const int closed = AddVisit("Adamski", "44051401458");
    const int open = AddVisit("Borowski", "02070803628");
    const int withoutCoupon = AddVisit("Cichy", "85010112344");
    const int april = AddVisit("Dudek", "90090515836");
    db::Execute("UPDATE opieka SET czy_zamknieta = false WHERE id_opi = :0", open);
    db::Execute("UPDATE opieka SET kupon_rum_nr = NULL WHERE id_opi = :0", withoutCoupon);
    // Only miesiac is moved, while miesiac_rozl stays 3; the April case thus shows that the month
    // filter goes by miesiac.
    db::Execute("UPDATE ps_rozliczenia SET miesiac = 4 WHERE id_opi = :0", april);
    const auto ids = [](std::initializer_list<int> visits) {
        QStringList text;
        for (const int visit : visits)
            text << QString::number(visit);
        return text.join(' ');
    };
    // EKSP_AUT leaves out the open visit and ZABL_BEZKUP the one without a coupon. Month 0 sets no
    // limit and takes March and April together. The ids stand in the order the visits were added,
    // which the file must follow.
    const std::tuple<int, const char*, QString> cases[] = {
        {3, "", ids({closed, open, withoutCoupon})},
        {3, "EKSP_AUT", ids({closed, withoutCoupon})},
        {3, "ZABL_BEZKUP", ids({closed, open})},
        {4, "", ids({april})},
        {0, "", ids({closed, open, withoutCoupon, april})},
    };
    for (const auto& [month, option, expected] : cases) {
        // Nothing stays exported from the case before.
        db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 0, eksp_nr_wersji_rozl = 0, status_eksp = NULL");
        Swiad exporter;
        exporter.monthChosen = true;
        exporter.GetFilters().Find("MIESIAC")->SetValue(month);
        // Tests the first character of the name, so a case without an option leaves all options as
        // they are.
        if (*option)
            exporter.GetFilters().Find(option)->SetValue(true);
        // Month and option together name the folder, for example 3EKSP_AUT, so no case reads the
        // file of another.
        QString path = Folder() + QString("%1%2/").arg(month).arg(option);
        QDir().mkpath(path);
        ASSERT_TRUE(exporter.Export(path));
        QStringList written;
        // A missing file counts as no episodes and is then compared like any other result.
        if (QFile::exists(path)) {
            const XmlElement message = Read(path);
            for (const XmlElement* episode : Episodes(message))
                written << episode->Attribute("id-zest-swiad");
        }
        EXPECT_EQ(written.join(' '), expected) << month << option << exporter.Reports().toStdString();
    }
}

// Spoils one position at a time and checks the exact reason for the refusal, then two kinds of
// position that must not be checked.
TEST_F(SwiadExport, PositionsThatCannotBeSentRefuseTheirVisit)
{
    // Makes a fresh visit, applies the change with :0 as its id and returns the errors of
    // CheckOnly. Afterwards the visit is excluded from export, so it plays no part in later cases.
    const auto refusal = [&](const char* change) {
        const int visit = AddVisit("Kowalski", "44051401458");
        db::Execute(change, visit);
        const QString errors = Swiad().CheckOnly({visit, 0});
        db::Execute("UPDATE opieka SET czy_eksport = false WHERE id_opi = :0", visit);
        return errors;
    };
    // Adds a second position that corrects the first through id_rozl_kor. As the first has not
    // been confirmed, the correction cannot go yet.
    EXPECT_THAT(refusal("INSERT INTO ps_rozliczenia (id_opi, umowa_nr, umowa_rok, miesiac, kod_prod, id_rozl_kor,"
                        " id_rozliczenia_ps) SELECT id_opi, umowa_nr, umowa_rok, miesiac, kod_prod, id_rozliczenia, 1"
                        " FROM ps_rozliczenia WHERE id_opi = :0")
                    .toStdString(),
                testing::HasSubstr(": Pozycja korygowana (1) nie została jeszcze potwierdzona.\r\n"));
    // Contract U2 has to exist before a position is moved to it; its model_rozl of 1 is what
    // causes the refusal.
    db::Execute("INSERT INTO ps_umowy (umowa_rok, umowa_nr, model_rozl) VALUES (2010, 'U2', 1)");
    EXPECT_THAT(refusal("UPDATE ps_rozliczenia SET umowa_nr = 'U2' WHERE id_opi = :0").toStdString(),
                testing::HasSubstr("ma wybrany nowy model rozliczania"));
    // The position now runs over two days, 5 and 6 March, which calls for a count of 2 under this
    // scheme, while krotn_fakt says 1.
    EXPECT_THAT(refusal("UPDATE ps_rozliczenia SET krotnosc_schemat = 'OZ', krotn_fakt = 1,"
                        " data_do = data_od + 1 WHERE id_opi = :0")
                    .toStdString(),
                testing::HasSubstr("Dla danego schematu i dat krotność powinna być równa 2"));
    EXPECT_THAT(refusal("UPDATE ps_rozliczenia SET kod_prod = '99.9999' WHERE id_opi = :0").toStdString(),
                testing::HasSubstr("Brak produktu kontraktowego dla wybranego planu umowy"));
    // A faulty position of 2011, or one that the payer has confirmed, is not this message's to send.
    EXPECT_EQ(refusal("UPDATE ps_rozliczenia SET umowa_rok = 2011, kod_prod = '99.9999' WHERE id_opi = :0"), "");
    // The product code is as wrong as in the refused case above, so an empty result proves that
    // the confirmed position was skipped, not found correct.
    EXPECT_EQ(refusal("UPDATE ps_rozliczenia SET status_potw = 'P', kod_prod = '99.9999' WHERE id_opi = :0"), "");
}

// One visit with a good and a faulty position shows what the second number given to CheckOnly
// does.
TEST_F(SwiadExport, TheCheckOfOnePositionLooksAtThatPositionAlone)
{
    const int visit = AddVisit("Kowalski", "44051401458");
    const int good = db::Scalar<int>("SELECT id_rozliczenia FROM ps_rozliczenia WHERE id_opi = :0", visit);
    // Copies the good position with a product that the plan lacks and a raised id_rozliczenia_ps;
    // the key returned is the generated id_rozliczenia, which CheckOnly expects.
    const int faulty = db::Scalar<int>(R"(
        INSERT INTO ps_rozliczenia (id_opi, umowa_nr, umowa_rok, miesiac, kod_pozycji, kod_prod, wyroznik, krotnosc,
                                    kod_jedn, data_od, data_do, umowa_cena, waga_efekt, czy_rat_zycie, podst_ubezp,
                                    kod_kasa_ch, id_rozliczenia_ps)
        SELECT id_opi, umowa_nr, umowa_rok, miesiac, kod_pozycji, '99.9999', wyroznik, krotnosc, kod_jedn, data_od,
               data_do, umowa_cena, waga_efekt, czy_rat_zycie, podst_ubezp, kod_kasa_ch, id_rozliczenia_ps + 1
          FROM ps_rozliczenia WHERE id_rozliczenia = :0
        RETURNING id_rozliczenia)",
                                       good);
    const QString refusal = "Brak produktu kontraktowego dla wybranego planu umowy";
    // With 0 all positions of the visit are looked at, so the faulty one shows. With a position's
    // id the good one passes although its neighbour is faulty.
    EXPECT_THAT(Swiad().CheckOnly({visit, 0}).toStdString(), testing::HasSubstr(refusal.toStdString()));
    EXPECT_EQ(Swiad().CheckOnly({visit, good}), "");
    EXPECT_THAT(Swiad().CheckOnly({visit, faulty}).toStdString(), testing::HasSubstr(refusal.toStdString()));
}

// Gives the visit several book and waiting list entries and checks that one of each kind is chosen
// for the file.
TEST_F(SwiadExport, TheFirstEntriesOfTheRescueBookAndOfTheWaitingListsAreWritten)
{
    // A rescue team's visit.
    const int visit = AddVisit("Kowalski", "44051401458");
    db::Execute("UPDATE opieka SET r_wizyty = 'R' WHERE id_opi = :0", visit);
    // Entries 4 and 9 differ in every value, so the file shows at once which was taken; number 4
    // is expected, in both ratownictwo and ratow-zlec.
    db::Execute(R"(
        INSERT INTO ksiega_rat_med (id_opi, ks_rat_rok, ks_rat_nr, rat_przycz_wyjazdu, rat_miejsce_zdarz, rat_przewoz)
        VALUES (:0, 2010, 4, 'N', 'M', 'T'), (:0, 2010, 9, 'C', 'P', 'N'))",
                visit);
    // The first entry that the visit ended counts; one still waiting does not.
    db::Execute(
        "INSERT INTO kolejka (id_kolejki, rodzaj_kolejki, kod_kol_proc, kod_kom_ext) VALUES (801, 'P', '90001', '012')");
    // The entry of December 2009 is the oldest but has reason '0' and is passed over. Of the two
    // with reason '1', the one of 10 January comes before that of 10 February and is chosen.
    db::Execute(R"(
        INSERT INTO plan_przyjecie (id_kolejki, id_pac, dt_rozp, kat_medyczna, powod_dezakt, id_opi_realiz)
        SELECT 801, id_pac, dt, kat, powod, id_opi
          FROM opieka, (VALUES ('2009-12-01'::timestamp, 'P', '0'), ('2010-01-10', 'S', '1'), ('2010-02-10', 'P', '1'))
                       AS entry (dt, kat, powod)
         WHERE id_opi = :0)",
                visit);
    QString path = Folder();
    Swiad exporter;
    ASSERT_TRUE(exporter.Export(path)) << exporter.Reports();
    const XmlElement message = Read(path);
    const XmlElement* service = message.Child("zestaw-swiadczen")->Child("dane-zestawu")->Child("swiadczenie");
    ASSERT_TRUE(service);
    // Accepts a null pointer and gives an empty text, so a missing element shows as a failed
    // comparison and does not crash the test.
    const auto attributes = [](const XmlElement* element) {
        QStringList written;
        if (element)
            for (const auto& [name, value] : element->attributes)
                written << name + "=" + value;
        return written.join(' ');
    };
    // Category S of the chosen entry is expected as code 1.
    EXPECT_EQ(attributes(service->Child("z-listy-oczek")),
              "data-oczekiw=2010-01-10 kod-kateg=1 kod-proc=90001 id-kom-org=012");
    EXPECT_EQ(attributes(service->Child("ratownictwo")), "typ=N rejon-zdarz=M przewoz=T");
    // The order stands beside swiadczenie under dane-zestawu, not inside it.
    const XmlElement* order = message.Child("zestaw-swiadczen")->Child("dane-zestawu")->Child("zlecenie");
    ASSERT_TRUE(order);
    EXPECT_EQ(attributes(order->Child("ratow-zlec")), "nr-wpis=4");
}

// Creates exporters by message type and version text, where "3;1.2" holds the version before the
// semicolon and the subversion after it.
TEST_F(SwiadExport, TheFactoryKnowsTheVersion)
{
    EXPECT_EQ(CreateExporter("SWIAD", "3;1.2", 4)->GetSubVersion(), "1.2");
    EXPECT_EQ(CreateExporter("SWIAD", "3;1.2", 4)->GetPackageExt(), ".swx");
    // Must be written before the next line, since DEFAULT takes the version from this setting.
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD", 'X', "3;1.2");
    EXPECT_EQ(CreateExporter("SWIAD", "DEFAULT", 4)->GetMessageType(), "SWIAD");
    // A version that the factory does not know raises Error, so the caller gets no exporter to
    // misuse.
    EXPECT_THROW(CreateExporter("SWIAD", "9;9.9", 4), Error);
}
