/*
 * Drives a payer export end to end against a real database and a temporary folder, and checks that
 * the written file, the marks on the sent rows and the run's row tell the same story. A small
 * numbered message over two test tables stands in for a real format; its progress callback lets a
 * test act in the middle of a run. The fixture builds those tables and reads files and marks back
 * as short strings. Later tests break runs by full disks, cut connections, lost replies and a
 * killed process, then expect a plain run to send the rest.
 */
#include "data/settings/setting.h"
#include "payer_export/disk_events.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/logic/framework/exporter.h"
#include "payer_export/logic/framework/payer_validation.h"
#include "platform/dataset/provider.h"
#include "platform/files/files.h"
#include "platform/values/code_page.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"
#include "support/lost_reply.h"
#include "support/message_schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <deque>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr Need R = Need::Required;

/// A small message of numbered units in groups of three: its description and reads are all a format needs.
ExportFormat Zbior()
{
    // The two reads return one row per unit of a batch, matched to it by n. The marks write the
    // run's number into the rows, and the two conditions beside them tell a row still free from
    // one that this run marked. With a batch size of 2, five units make the batches 0 1, 2 3 and
    // 4, so group 0 (units 0 to 2) crosses a batch border and tests rely on that.
    return {
        .type = "ZBIOR",
        .version = "3",
        .subVersion = "1.25",
        .unitKey = "n",
        .reads = {{"kody", R"sql(SELECT n, kod FROM test_units WHERE n = ANY(:0))sql", "n"},
                  {"grupy", R"sql(SELECT n, grupa FROM test_units WHERE n = ANY(:0))sql", "n"}},
        .groups = {{"grupa", "grupa"}},
        .elements = {{
            {"grupa", {{"nr", 0, R, "", "numeru grupy", "grupa"}}},
            {"pozycja", {{"nr", 0, R, "", "numeru pozycji", "n"}, {"kod", 0, Need::Optional, "", nullptr, "kod"}}},
        }},
        .marks =
            {
                {"test_units",
                 "test_units",
                 "n",
                 {},
                 {{"wyslana", "true"}, {"nr", ":run::integer"}},
                 "NOT t.wyslana",
                 "t.nr = :run::integer",
                 true},
                // The report that the message sends, marked by the run as a whole.
                {"raport", "test_reports", "id", {}, {{"nr", ":run::integer"}}, "t.nr IS NULL", "t.nr = :run::integer"},
            },
        .batchSize = 2,
        .unitsForASecondSession = 0,
    };
}

/// A list of the units of a code, from the first on, each one element: it marks nothing and has no period.
const ExportFormat& List()
{
    // The selection starts at 1, so unit 0 is left out whatever its code. It lets rows with a null
    // kod through although the element requires one, which gives the tests a unit that is
    // selected, counted and then refused.
    static const ExportFormat format{
        .type = "LISTA",
        .version = "1",
        .filters = {MonthFilter(), {"KOD", "Kod"}},
        .period = RunPeriod::None,
        .selection = {.sql = R"sql(
            SELECT n, kod FROM test_units WHERE n >= :od::integer AND (kod = :kod OR kod IS NULL) ORDER BY n)sql",
                      .parameters = {{"kod", "KOD"},
                                     {.name = "od", .value = [](const TRN_Eksporty&) { return Variant(1); }}}},
        .unitKey = "n",
        .unitElement = "pozycja",
        .elements = {{{"pozycja",
                       {{"nr", 0, R, "", "numeru pozycji", "n"}, {"kod", 0, R, "", "kodu pozycji", "kod"}}}}},
        .counts = {.noun = "pozycji"},
    };
    return format;
}

/// Keeps the variants that the tests make while exporters may use them.
const ExportFormat& Kept(ExportFormat format)
{
    // A deque does not move its elements when one is added at the end, so references handed out
    // earlier stay valid; a vector would break them as it grew. Being static, the formats outlive
    // the messages of the tests.
    static std::deque<ExportFormat> kept;
    return kept.emplace_back(std::move(format));
}

const ExportFormat& Grouped()
{
    // The static reference is set on the first call alone, so the many messages built with the
    // default format share one kept entry instead of adding one each.
    static const ExportFormat& format = Kept(Zbior());
    return format;
}

/// The message of the units not yet sent, of which those listed as faulty have errors.
class NumberedMessage : public TRN_Eksporty {
public:
    // The faulty set holds unit keys, the values of n, not positions in the selection. The format
    // goes on to the base by reference, so pass one that outlives the message, as Grouped() and
    // Kept() return. The 7 is the export's id, under which filters are stored.
    explicit NumberedMessage(std::set<int> faulty = {}, const ExportFormat& format = Grouped())
        : TRN_Eksporty(format, 7), faulty_(std::move(faulty))
    {
    }

    // The path goes both ways: a folder or a full file name goes in, and after a successful run
    // that wrote a file it holds that file's name. A test that exports again must therefore set it
    // back to the folder. Returns what Execute returns, which is true also for a run that was
    // stopped or kept no unit.
    bool Export(QString& path)
    {
        // The callback runs inside the export, so whatever onProgress does, such as cancelling,
        // taking a file name or blocking, happens while the run is under way. Texts are recorded
        // and percentages are not, which lets tests count the reports exactly.
        return Execute(path, [this](ProgressKind kind, const QString& text, int value) {
            if (kind != ProgressKind::Percent)
                reports.emplace_back(kind, text);
            // The hook is optional, and calling an empty std::function would throw into the
            // running export.
            if (onProgress)
                onProgress(kind, value);
        });
    }
    // Joins with a line feed and keeps each text's own ending, so a report that ends in a line
    // break is followed by a second one.
    QString Reports() const
    {
        QStringList texts;
        for (const auto& [kind, text] : reports)
            texts << text;
        return texts.join("\n");
    }

    // Texts in the order they came. The list is not cleared between runs, so a message exported
    // twice holds the reports of both.
    std::vector<std::tuple<ProgressKind, QString>> reports;
    std::function<void(ProgressKind, int)> onProgress;
    // Returned by WritePrologue as it is: empty lets the run go on, anything else fails it.
    QString prologueError;

protected:
    // Fixed values that show up again in the results: the month in the file name
    // 12-34_123_3_ZBIOR1.xml, and all three in the run's row as 3, 2010 and U1.
    void TakeFilters() override
    {
        month = "3";
        year = "2010";
        contractNumber = "U1";
    }
    // Takes the single row of test_reports for this run under the mark named "raport", then
    // selects what is unsent. The filter on wyslana is what makes a following run continue where
    // the last one ended. The order by n keeps the units of a group together, since the group is n
    // / 3.
    std::optional<db::Statement> SelectUnits(const ExportParameters&) override
    {
        MarkRun("raport", 1);
        return db::Statement(R"sql(SELECT n, grupa FROM test_units WHERE NOT wyslana ORDER BY n)sql");
    }
    QString WritePrologue() override { return prologueError; }
    // Returns the unit's errors; an empty string keeps the unit, any text drops it from the file
    // and leaves it unmarked. The argument is not the key, so names, faults and lookups go through
    // UnitKey.
    QString WriteUnit(int unit) override
    {
        // The caller puts UnitName in front of this text, which is why the report for unit 1 reads
        // "Jednostka 1" and then "Jednostka 1 jest błędna.".
        if (faulty_.contains(UnitKey(unit)))
            return QString("Jednostka %1 jest błędna.\r\n").arg(UnitKey(unit));
        QString errors;
        // Missing required values do not stop the writing: Write adds them to errors, and the unit
        // is judged once by the whole text.
        for (const int row : RowsOf("kody", unit))
            Tags().Write(Element("pozycja"), RowRef(Batch("kody"), row), errors);
        // Compares the group read for the batch with the one from the selection. For unit 4 both
        // must be 1; a difference means that a batch's rows were handed to the wrong unit.
        for (const int row : RowsOf("grupy", unit))
            if (Batch("grupy").Text(row, "grupa") != UnitRow(unit)["grupa"])
                errors += QString("Jednostka %1 z cudzej grupy.\r\n").arg(UnitKey(unit));
        return errors;
    }
    QString UnitName(int unit) const override { return QString("Jednostka %1").arg(UnitKey(unit)); }

private:
    std::set<int> faulty_;
};

} // namespace

// Gives each test its settings, its two tables, five unsent units and an empty folder. The tables
// are created without a check for existing ones, so the database must not hold them when a test
// starts.
class Exporter : public DatabaseTest {
protected:
    // The provider code has a slash on purpose: the header must carry it as 12/34, while the file
    // name, where a slash would begin a folder, has 12-34.
    Exporter()
    {
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
        WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "12/34");
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "123");
        db::Execute(
            "CREATE TABLE test_units (n integer PRIMARY KEY, grupa integer, kod text, wyslana boolean, nr integer)");
        db::Execute(
            "CREATE TABLE test_reports (id integer PRIMARY KEY, nr integer); INSERT INTO test_reports VALUES (1, NULL)");
        AddUnits(5);
    }

    // Replaces all units by count new ones, unsent and with no run number. Integer division makes
    // the groups: for 5 the keys 0 1 2 fall in group 0 and 3 4 in group 1. The mark in
    // test_reports is left as it was; StartAgain clears that too.
    static void AddUnits(int count)
    {
        db::Execute("DELETE FROM test_units");
        db::Execute("INSERT INTO test_units SELECT n, n / 3, 'A', false FROM generate_series(0, :0::integer - 1) n",
                    count);
    }

    QString Folder() const { return folder.path() + "/"; }
    // Sorted by name so that the result can be compared with a literal list. Folders are left out,
    // which matters where a test puts a folder in the place of a file.
    QStringList Files(const QString& pattern = "*") const
    {
        return QDir(folder.path()).entryList({pattern}, QDir::Files, QDir::Name);
    }
    // The keys of the marked units in order, such as "0 2 3 4". With none marked the aggregate is
    // null, which the tests see as an empty string.
    static QString Marks()
    {
        return RowsText("SELECT string_agg(n::text, ' ' ORDER BY n) FROM test_units WHERE wyslana");
    }
    // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. A file that cannot be opened thus fails the test, yet the
    // function still goes on to parse.
    static XmlElement Read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return ParseXml(file.readAll());
    }
    /// "0 1 2 | 3 4": the units of the file, group by group.
    static QString Units(const XmlElement& message)
    {
        // Works for both layouts: a grupa yields its units joined by blanks, while a pozycja
        // directly under the root counts as a group of its own, giving "0 | 1 | 3". Other
        // children, such as the provider element, are passed over.
        QStringList groups;
        for (const XmlElement& group : message.children) {
            QStringList units;
            for (const XmlElement& unit : group.children)
                if (unit.name == u"pozycja")
                    units << unit.Attribute("nr");
            if (group.name == u"grupa")
                groups << units.join(' ');
            else if (group.name == u"pozycja")
                groups << group.Attribute("nr");
        }
        return groups.join(" | ");
    }

    /// Every kept file holds exactly what is marked with its run's number, and what is marked without a file is
    /// journalled to be undone. Once `settled`, no file is half written, no run is left unfinished and the journal
    /// is empty.
    void ExpectFilesAndMarksAgree(const QString& context, bool settled) const
    {
        SCOPED_TRACE(context.toStdString());
        QSet<int> withFile;
        // Matches final names only; a file still being written ends in .part and so does not count
        // as kept.
        for (const QString& name : Files("*.xml")) {
            const XmlElement message = Read(Folder() + name);
            const int run = message.Attribute("nr-gen").toInt();
            withFile << run;
            // The marks know nothing of groups, so the group separators are dropped first: "0 2 |
            // 3 4" is compared with "0 2 3 4".
            EXPECT_EQ(
                Units(message).replace(" | ", " "),
                RowsText("SELECT string_agg(n::text, ' ' ORDER BY n) FROM test_units WHERE wyslana AND nr = :0", run))
                << name;
            EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = :0", run), "Z") << name;
        }
        // Looks from the other side, starting from the marks: it gathers the run numbers found in
        // either table, so a report marked by a run that sent no unit is caught as well.
        for (const int run : db::Column<int>("SELECT DISTINCT nr FROM test_units WHERE wyslana UNION "
                                             "SELECT nr FROM test_reports WHERE nr IS NOT NULL")) {
            // A journal entry is enough here because the next run undoes marks from it. A mark
            // with neither file nor entry would hide its unit from later exports without its
            // having been sent.
            EXPECT_TRUE(withFile.contains(run) ||
                        db::Exists("SELECT FROM ps_eksporty_znaczniki WHERE nr_eksportu = :0", run))
                << "The marks of run " << run << " have no file and nothing to undo them.";
        }
        if (settled) {
            EXPECT_EQ(Files("*.part"), QStringList());
            EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty_znaczniki"), "0");
            EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty_przebiegi"), "0");
            // A run that was cut off stands at T, as the test with the killed station shows; Z and
            // B are the two states in which a run has ended.
            EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty WHERE status NOT IN ('Z', 'B')"), "0");
        }
    }

    /// Runs the next export, without faults, and expects it to send all that is still unsent.
    void ExpectTheNextRunSendsTheRest(const QString& context)
    {
        // This message has no faulty units, so a unit that an earlier message refused is sent now,
        // and afterwards the marked units must equal all units of the table.
        NumberedMessage next;
        QString path = Folder();
        EXPECT_TRUE(next.Export(path)) << context.toStdString() << next.Reports().toStdString();
        ExpectFilesAndMarksAgree(context + ", the next run", true);
        EXPECT_EQ(Marks(), RowsText("SELECT string_agg(n::text, ' ' ORDER BY n) FROM test_units"))
            << context.toStdString();
        // The report must bear the number of a run that also sent units; a number left from an
        // undone run would find no partner in the join.
        EXPECT_TRUE(db::Exists("SELECT FROM test_reports r JOIN test_units u ON u.nr = r.nr")) << context.toStdString();
    }

    // Takes the state back to the one before the first run, so that the next run is number 1 again
    // and its file 12-34_123_3_ZBIOR1.xml. The loops over cases depend on both. The files must go
    // too, since a name already taken would get a suffix.
    void StartAgain(int units = 5)
    {
        db::Execute("DELETE FROM ps_eksporty; DELETE FROM ps_eksporty_znaczniki; DELETE FROM ps_eksporty_przebiegi");
        db::Execute("UPDATE test_reports SET nr = NULL");
        AddUnits(units);
        for (const QString& name : Files())
            QFile::remove(Folder() + name);
    }

    QTemporaryDir folder;
};

TEST_F(Exporter, WritesTheHeaderTheKeptUnitsInTheirGroupsAndTheRunsRow)
{
    NumberedMessage message({1});
    QString path = Folder();
    ASSERT_TRUE(message.Export(path)) << message.Reports();

    EXPECT_EQ(path, Folder() + "12-34_123_3_ZBIOR1.xml");
    EXPECT_EQ(Files(), QStringList{"12-34_123_3_ZBIOR1.xml"});
    const XmlElement komunikat = Read(path);
    EXPECT_EQ(komunikat.name, "komunikat");
    // The header as name and value pairs: the month is not among them, and nr-gen is the run's
    // number, by which the other helpers tie a file to its marks.
    const std::pair<const char*, const char*> attributes[] = {
        {"typ", "ZBIOR"},    {"wersja", "3"},        {"id-odb", "07"}, {"id-inst-odb", ""},
        {"id-nad", "12/34"}, {"id-inst-nad", "123"}, {"nr-gen", "1"},
    };
    for (const auto& [name, value] : attributes)
        EXPECT_EQ(komunikat.Attribute(name), value) << name;
    // The 15 characters compared are just the fixed text "Tavrel wersja: "; the version after it
    // is left open so that the test does not depend on the build.
    EXPECT_EQ(komunikat.Attribute("info-aplik-nad").left(15), "Tavrel wersja: ");
    const XmlElement* provider = komunikat.Child("swiadczeniodawca");
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->Attribute("typ-id-swd") + provider->Attribute("id-swd") + provider->Attribute("id-inst"),
              "X12/34123");
    // A group is opened once for its units, across batches, and the dropped unit leaves no trace.
    EXPECT_EQ(Units(komunikat), "0 2 | 3 4");
    // Unit 1 is missing from the marks as it is from the file, so it stays available to a later
    // run.
    EXPECT_EQ(Marks(), "0 2 3 4");
    EXPECT_EQ(RowsText("SELECT nr FROM test_reports"), "1");
    EXPECT_EQ(RowsText("SELECT nr_eksportu, status, komunikat_typ, komunikat_wersja, potw_status, nazwa_pliku, miesiac,"
                       " umowa_rok, umowa_nr FROM ps_eksporty"),
              "1|Z|ZBIOR|3|N|12-34_123_3_ZBIOR1.xml|3|2010|U1");
    // One text for one refused unit. Percentages were reported as well but are not kept in this
    // list.
    ASSERT_EQ(message.reports.size(), 1u);
    EXPECT_EQ(std::get<1>(message.reports[0]), "Jednostka 1\r\nJednostka 1 jest błędna.\r\n");
    EXPECT_EQ(message.Outcome().status, 'Z');
    EXPECT_EQ(message.Outcome().text, "Jednostka 1\r\nJednostka 1 jest błędna.\r\n");

    // The next run draws the next number, and a name that is taken gets a suffix.
    QFile(Folder() + "12-34_123_3_ZBIOR2.xml").open(QIODevice::WriteOnly);
    // The last export left the file's full name in path, so the folder has to be set again before
    // a new name can be formed.
    path = Folder();
    ASSERT_TRUE(NumberedMessage().Export(path));
    EXPECT_EQ(QFileInfo(path).fileName(), "12-34_123_3_ZBIOR2_1.xml");
    // Unit 1 was the only one left unsent, and this message does not refuse it.
    EXPECT_EQ(Units(Read(path)), "1");
}

TEST_F(Exporter, WritesTheVersionAsItIsLoggedCutsTheSubVersionAndFailsAnIncompleteHeader)
{
    // The payer's acknowledgement finds the run by the version that the file and the run's row both hold.
    ExportFormat dotted = Zbior();
    // The trailing zero is the point: a version passed through a number would come out as 1, and
    // the file and the row would no longer match the format.
    dotted.version = "1.0";
    NumberedMessage message({}, Kept(dotted));
    QString path = Folder();
    ASSERT_TRUE(message.Export(path));
    EXPECT_EQ(Read(path).Attribute("wersja"), "1.0");
    EXPECT_EQ(RowsText("SELECT komunikat_wersja FROM ps_eksporty"), "1.0");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The format's subVersion is 1.25 and the file holds 1.2. The raw bytes are searched because
    // the attribute is looked for with its prefix.
    EXPECT_TRUE(file.readAll().contains(R"(nfz:wersja="1.2")"));

    WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "");
    WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "");
    // The first export marked all five units; without new ones this run would have nothing to
    // send.
    AddUnits(5);
    NumberedMessage incomplete;
    path = Folder() + "x.xml";
    EXPECT_FALSE(incomplete.Export(path));
    EXPECT_EQ(path, Folder() + "x.xml");
    // The four lines come as one report, so the header gathers what is missing rather than
    // stopping at the first gap. Each of the two settings is missed twice, once for the sender and
    // once for the provider element.
    const QString missing = "Nie podano identyfikatora podmiotu (instytucji) nadawcy komunikatu (parametr "
                            "SYSTEM.KOD_SWIADCZENIODAWCY)\r\n"
                            "Nie podano identyfikatora systemu informatycznego nadawcy komunikatu (parametr "
                            "SYSTEM.ID_INSTALACJI)\r\n"
                            "Nie podano identyfikatora świadczeniodawcy\r\n"
                            "Nie podano identyfikatora instalacji systemu informatycznego świadczeniodawcy\r\n";
    ASSERT_EQ(incomplete.reports.size(), 1u);
    EXPECT_EQ(std::get<1>(incomplete.reports[0]), missing);
    EXPECT_EQ(incomplete.Outcome().status, 'B');
    EXPECT_EQ(incomplete.Outcome().text, missing);
    EXPECT_EQ(Files().size(), 1);
    // The failed run keeps its row and its number 2, in contrast to the refusals of the next test,
    // which leave no row.
    EXPECT_EQ(RowsText("SELECT nr_eksportu, status FROM ps_eksporty ORDER BY 1"), "1|Z; 2|B");
}

// What the run's row cannot hold is refused before the run, in Polish: no row, no file, no mark.
TEST_F(Exporter, RefusesBeforeTheRunATextTooLongForTheRunsRow)
{
    class Contracted : public NumberedMessage {
    public:
        Contracted(const ExportFormat& format, QString contract) : NumberedMessage({}, format), contract_(contract) {}

    protected:
        void TakeFilters() override
        {
            // The base sets the contract to U1, so it has to run first; the other way round it
            // would overwrite the long number under test.
            NumberedMessage::TakeFilters();
            contractNumber = contract_;
        }

    private:
        QString contract_;
    };
    struct Case {
        const char* type;
        const char* version;
        QString contract;
        QString refusal;
    };
    // In each case one value is a single character over its limit: type 6 against 5, version 9
    // against 8, contract 25 against 24. The other values fit, so the refusal must name the right
    // one.
    const Case cases[] = {
        {"ZBIORY", "3", "U1",
         R"(Typ komunikatu "ZBIORY" jest za długi dla rejestru eksportów (długość 6, dozwolona 5).)"},
        {"ZBIOR", "1.2.3.4.5", "U1",
         R"(Wersja komunikatu "1.2.3.4.5" jest za długa dla rejestru eksportów (długość 9, dozwolona 8).)"},
        {"ZBIOR", "3", QString(25, u'7'),
         QString(R"(Numer umowy "%1" jest za długi dla rejestru eksportów (długość 25, dozwolona 24).)")
             .arg(QString(25, u'7'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        ExportFormat format = Zbior();
        format.type = c.type;
        format.version = c.version;
        Contracted message(Kept(format), c.contract);
        QString path = Folder();
        EXPECT_FALSE(message.Export(path));
        EXPECT_EQ(message.Reports(), "Nie można rozpocząć eksportu. " + c.refusal);
        EXPECT_EQ(message.Outcome().status, 'B');
        // A refused export leaves the caller's path as it was, still the bare folder.
        EXPECT_EQ(path, Folder());
        EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty"), "0");
        EXPECT_EQ(Files(), QStringList());
        EXPECT_EQ(Marks(), "");
    }
    // A file name is measured without its folder.
    QString path = Folder() + QString(240, u'a') + ".xml";
    // 240 letters and ".xml" make 244 characters, within the 254 allowed, though the whole path
    // may well be longer. Further down, 251 and 4 make 255, one too many.
    NumberedMessage named;
    ASSERT_TRUE(named.Export(path)) << named.Reports();
    path = Folder() + QString(251, u'a') + ".xml";
    NumberedMessage tooLong;
    EXPECT_FALSE(tooLong.Export(path));
    EXPECT_TRUE(tooLong.Reports().startsWith("Nie można rozpocząć eksportu. Nazwa pliku \"aaa")) << tooLong.Reports();
    EXPECT_TRUE(tooLong.Reports().endsWith("(długość 255, dozwolona 254).")) << tooLong.Reports();
}

// A file that the run's row calls sent is on the disk, under its name, before the row says so.
TEST_F(Exporter, TheKeptFileAndItsNameAreOnTheDiskBeforeTheRunIsDone)
{
    NumberedMessage message;
    QString path = Folder();
    QStringList onTheDisk;
    // Takes the list of disk events at the moment the status update is sent. Looking after Export
    // returned could not tell whether the file was synced before the update or after it.
    const Subscription trace = db::StatementTrace().Subscribe([&](const db::Statement& statement) {
        if (statement.text.contains("UPDATE ps_eksporty SET status"))
            onTheDisk = disk_events::Taken();
    });
    disk_events::Start();
    ASSERT_TRUE(message.Export(path)) << message.Reports();
    // The canonical path resolves symbolic links in the temporary folder's name, so the comparison
    // does not hang on how that folder was reached.
    const QString folder = QDir(Folder()).canonicalPath();
    const QString file = folder + "/" + QFileInfo(path).fileName();
    const QStringList ours = onTheDisk.filter(QRegularExpression("^sync " + QRegularExpression::escape(folder)));
    // The order matters: first the content of the .part file, then the folder, whose sync makes
    // the entry under the final name last. Without the second one a power loss could leave a row
    // at Z and no file of that name.
    EXPECT_EQ(ours, (QStringList{"sync " + file + ".part", "sync " + folder})) << onTheDisk.join('\n');
}

TEST_F(Exporter, ALimitEndsTheFileAndAStopBeforeTheRunKeepsNothing)
{
    ExportFormat limited = Zbior();
    limited.limit = 3;
    db::Execute("DELETE FROM test_units");
    db::Execute("INSERT INTO test_units SELECT n, n / 3, 'A', false FROM unnest('{0,1,2,4,6,8}'::integer[]) n");
    NumberedMessage message({1}, Kept(limited));
    QString path = Folder();
    ASSERT_TRUE(message.Export(path));
    // The limit of 3 counts kept units, not tried ones: 0 is kept, 1 refused, 2 and 4 kept, and
    // the file ends there. Units 6 and 8 remain unsent, and 4 / 3 = 1 puts unit 4 in a second
    // group.
    EXPECT_EQ(Units(Read(path)), "0 2 | 4");
    EXPECT_EQ(Marks(), "0 2 4");

    NumberedMessage cancelled;
    cancelled.Cancel();
    path = Folder();
    // A stop asked for before the run is no failure: Export returns true, the outcome is A, and
    // the row is stored as Z with A in potw_status.
    ASSERT_TRUE(cancelled.Export(path));
    EXPECT_EQ(cancelled.Outcome().status, 'A');
    EXPECT_EQ(Files().size(), 1);
    EXPECT_EQ(Marks(), "0 2 4");
    EXPECT_EQ(RowsText("SELECT status, potw_status FROM ps_eksporty WHERE nr_eksportu = 2"), "Z|A");
    // The request was for that run alone.
    path = Folder();
    ASSERT_TRUE(cancelled.Export(path));
    // The same object sends the rest, unit 1 included, since it refuses none and has no limit.
    EXPECT_EQ(Marks(), "0 1 2 4 6 8");
}

TEST_F(Exporter, ACheckWritesNothingAnywhereAndAPrologueCanFailTheRun)
{
    NumberedMessage message({0, 1, 2, 3, 4});
    QString path = Folder();
    // With all five units refused the run still succeeds and its row keeps the file name it would
    // have used, but no file stays on disk.
    ASSERT_TRUE(message.Export(path));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(RowsText("SELECT status, nazwa_pliku FROM ps_eksporty"), "Z|12-34_123_3_ZBIOR1.xml");

    NumberedMessage checked({3});
    // Returns the texts that a run would have reported, here for unit 3 alone.
    EXPECT_EQ(checked.CheckOnly({}), "Jednostka 3\r\nJednostka 3 jest błędna.\r\n");
    EXPECT_EQ(checked.Outcome().status, 'A');
    // The check takes the number 2 without storing a row, so the next real run gets 2 again, as
    // the last line of the test shows.
    EXPECT_EQ(checked.GetExportNo(), 2);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(Marks(), "");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty"), "1");

    // A prologue's errors fail the run: nothing is kept or marked, and the caller is told.
    NumberedMessage refused;
    refused.prologueError = "Brak danych pacjentów.\r\n";
    path = Folder();
    EXPECT_FALSE(refused.Export(path));
    EXPECT_EQ(refused.Outcome().status, 'B');
    EXPECT_EQ(refused.Outcome().text, "Brak danych pacjentów.\r\n");
    EXPECT_EQ(refused.Reports(), "Brak danych pacjentów.\r\n");
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(Marks(), "");
    EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = 2"), "B");
}

TEST_F(Exporter, ValidationDropsWhatTheSchemaForbids)
{
    const QString schema = Folder() + "zbior.xsd";
    WriteMessageSchema(schema, "pozycja", R"(<xs:attribute name="nr" type="xs:integer"/>
        <xs:attribute name="kod"><xs:simpleType><xs:restriction base="xs:string">
          <xs:enumeration value="A"/></xs:restriction></xs:simpleType></xs:attribute>)");
    WriteSetting("TEST.XSD", 'X', schema);
    ExportFormat ungrouped = Zbior();
    ungrouped.groups.clear();
    ungrouped.messageSchema = {"TEST.XSD"};
    // The schema allows only the code A, so unit 2 passes the message's own checks and fails at
    // the schema.
    db::Execute("UPDATE test_units SET kod = 'Z' WHERE n = 2");

    NumberedMessage message({}, Kept(ungrouped));
    message.SetValidateXml(true);
    QString path = Folder();
    ASSERT_TRUE(message.Export(path));
    EXPECT_EQ(Units(Read(path)), "0 | 1 | 3 | 4");
    ASSERT_EQ(message.reports.size(), 1u);
    EXPECT_TRUE(std::get<1>(message.reports[0]).startsWith("Jednostka 2\r\n\r\nBłąd walidacji formatu pliku\r\n"));
    // The report quotes the refused element, so the user can find the value at fault.
    EXPECT_TRUE(std::get<1>(message.reports[0]).contains(R"(kod="Z")")) << std::get<1>(message.reports[0]);

    // In groups, a batch that spans two of them: the faulty units leave it, in the order of the units, and the rest
    // of each group stays in it.
    const QString grouped = Folder() + "grupy.xsd";
    {
        // The inner block closes the file, and with that flushes it, before an export loads the
        // schema from disk.
        QFile file(grouped);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://swd.tavrel.invalid/xml/swd-platnik/1"
           xmlns="http://swd.tavrel.invalid/xml/swd-platnik/1" elementFormDefault="qualified">
  <xs:element name="komunikat"><xs:complexType><xs:sequence>
    <xs:element name="swiadczeniodawca"><xs:complexType><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
    <xs:element name="grupa" maxOccurs="unbounded"><xs:complexType>
      <xs:sequence><xs:element name="pozycja" maxOccurs="unbounded"><xs:complexType>
        <xs:attribute name="nr" type="xs:integer"/>
        <xs:attribute name="kod"><xs:simpleType><xs:restriction base="xs:string">
          <xs:enumeration value="A"/></xs:restriction></xs:simpleType></xs:attribute>
      </xs:complexType></xs:element></xs:sequence>
      <xs:attribute name="nr" type="xs:integer"/>
    </xs:complexType></xs:element>
  </xs:sequence><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
</xs:schema>)");
    }
    ExportFormat inGroups = Zbior();
    inGroups.messageSchema = {"TEST.XSD"};
    WriteSetting("TEST.XSD", 'X', grouped);
    // Seven units give groups 0 1 2, 3 4 5 and 6, and batches 0 1, 2 3, 4 5 and 6. The batch 2 3
    // spans two groups and loses its first unit; the batch 4 5 loses its last.
    AddUnits(7);
    db::Execute("UPDATE test_units SET kod = 'Z' WHERE n IN (2, 5)");
    // Unit 0 is refused by the message and units 2 and 5 by the schema, so both kinds of refusal
    // meet in one file and their reports must still come in unit order.
    NumberedMessage groupedMessage({0}, Kept(inGroups));
    groupedMessage.SetValidateXml(true);
    path = Folder() + "grupy.xml";
    ASSERT_TRUE(groupedMessage.Export(path)) << groupedMessage.Reports();
    EXPECT_EQ(Units(Read(path)), "1 | 3 4 | 6");
    EXPECT_EQ(Marks(), "1 3 4 6");
    ASSERT_EQ(groupedMessage.reports.size(), 3u) << groupedMessage.Reports();
    EXPECT_EQ(std::get<1>(groupedMessage.reports[0]), "Jednostka 0\r\nJednostka 0 jest błędna.\r\n");
    EXPECT_TRUE(std::get<1>(groupedMessage.reports[1]).startsWith("Jednostka 2\r\n\r\nBłąd walidacji formatu pliku"));
    EXPECT_TRUE(std::get<1>(groupedMessage.reports[2]).startsWith("Jednostka 5\r\n\r\nBłąd walidacji formatu pliku"));
    db::Execute("UPDATE test_units SET wyslana = false");

    WriteSetting("TEST.XSD", 'X', Folder() + "brak.xsd");
    AddUnits(5);
    NumberedMessage unschemed({}, Kept(ungrouped));
    unschemed.SetValidateXml(true);
    path = Folder() + "b.xml";
    // With a schema that cannot be loaded no unit can be validated, so each of the five is refused
    // with a report and no file is left, yet the run itself counts as done.
    ASSERT_TRUE(unschemed.Export(path));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(unschemed.reports.size(), 5u);
    EXPECT_TRUE(std::get<1>(unschemed.reports[0]).contains("Nie można załadować plików XSD."));
}

// A format's own header entry may name its root: the file closes that element, and the units pass the schema of it.
TEST_F(Exporter, AHeaderUnderARootOfItsOwnIsClosedByThatName)
{
    const QString schema = Folder() + "zestaw.xsd";
    WriteFile(schema, R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://swd.tavrel.invalid/xml/swd-platnik/1"
           xmlns="http://swd.tavrel.invalid/xml/swd-platnik/1" elementFormDefault="qualified">
  <xs:element name="zestaw"><xs:complexType><xs:sequence>
    <xs:element name="pozycja" maxOccurs="unbounded"><xs:complexType>
      <xs:attribute name="nr" type="xs:integer"/>
      <xs:attribute name="kod"><xs:simpleType><xs:restriction base="xs:string">
        <xs:enumeration value="A"/></xs:restriction></xs:simpleType></xs:attribute>
    </xs:complexType></xs:element>
  </xs:sequence><xs:attribute name="typ" type="xs:string"/><xs:attribute name="nr-gen" type="xs:integer"/>
  </xs:complexType></xs:element>
</xs:schema>)");
    WriteSetting("TEST.XSD", 'X', schema);
    ExportFormat own = Zbior();
    own.groups.clear();
    // The schema above allows nothing but pozycja elements under the root, so the header must not
    // bring a provider element with it.
    own.header = HeaderKind::Short;
    own.messageSchema = {"TEST.XSD"};
    own.elements = own.elements.With({{"zestaw",
                                       {TRN_Eksporty::HeaderAttribute("xmlns"), TRN_Eksporty::HeaderAttribute("typ"),
                                        TRN_Eksporty::HeaderAttribute("nr-gen")},
                                       "komunikat"}});

    // The schema refuses the code of unit 2 alone.
    db::Execute("UPDATE test_units SET kod = 'Z' WHERE n = 2");
    // The second pass shows that the root's own name does not depend on validation, and that unit
    // 2 is kept when nobody checks its code.
    for (const bool validate : {true, false}) {
        SCOPED_TRACE(validate ? "validated" : "not validated");
        // The validated pass marked four units; they have to be free again for the second.
        db::Execute("UPDATE test_units SET wyslana = false");
        NumberedMessage message({}, Kept(own));
        message.SetValidateXml(validate);
        QString path = Folder() + (validate ? "walidowany.xml" : "zestaw.xml");
        ASSERT_TRUE(message.Export(path)) << message.Reports();
        EXPECT_EQ(message.reports.size(), validate ? 1u : 0u) << message.Reports();
        if (validate) {
            EXPECT_TRUE(message.Reports().startsWith("Jednostka 2\r\n\r\nBłąd walidacji formatu pliku\r\n"))
                << message.Reports();
        }
        const QByteArray text = ReadFile(path);
        // The end tag is looked for in the raw text because the parsed tree gives just the name of
        // the root, not how the file ends.
        EXPECT_TRUE(text.trimmed().endsWith("</zestaw>")) << text.right(80).toStdString();
        const XmlElement root = Read(path);
        EXPECT_EQ(root.name, "zestaw");
        EXPECT_EQ(root.Attribute("typ"), "ZBIOR");
        EXPECT_EQ(Units(root), validate ? "0 | 1 | 3 | 4" : "0 | 1 | 2 | 3 | 4");
    }
}

// After each way a run can end, the file on disk and the marks in the database agree, the run's row says what
// happened, and the next run sends what is still unsent.
TEST_F(Exporter, TheFileAndTheMarksAgreeWhateverHappens)
{
    // Takes the file's final name while the run is still writing its .part file. Taken before the
    // run, the name would merely lead to a suffix; taken now, it makes the closing rename fail.
    const auto takeTheName = [&](NumberedMessage& message) {
        message.onProgress = [&](ProgressKind kind, int percent) {
            if (kind == ProgressKind::Percent && percent >= 60) {
                QFile taken(Folder() + "12-34_123_3_ZBIOR1.xml");
                // Progress is reported several times past 60 percent, so the foreign file is
                // written once and then left alone.
                if (!taken.exists() && taken.open(QIODevice::WriteOnly))
                    taken.write("obcy");
            }
        };
    };
    // An empty reported text is contained in any string, so a case without one makes no demand on
    // the reports.
    struct Case {
        const char* name;
        std::function<void(NumberedMessage&)> prepare;
        bool succeeds;
        const char* status;
        const char* reported = "";
    };
    const Case cases[] = {
        {"a bad unit", [](NumberedMessage&) {}, true, "Z", "Jednostka 1 jest błędna."},
        {"a full disk",
         [](NumberedMessage& message) {
             message.onProgress = [](ProgressKind kind, int percent) {
                 if (kind == ProgressKind::Percent && percent >= 60) {
                     // Lowers the soft limit to one byte, so further writes fail as on a full
                     // disk. The hard limit stays open, which is what lets the test raise the soft
                     // one again.
                     const rlimit small{1, RLIM_INFINITY};
                     setrlimit(RLIMIT_FSIZE, &small);
                 }
             };
         },
         false, "B", "Eksport komunikatu ZBIOR: Nie można zapisać pliku"},
        {"a taken file name", takeTheName, false, "B", "Eksport komunikatu ZBIOR: Nie można nadać plikowi nazwy"},
        {"a stop",
         [](NumberedMessage& message) {
             // A stop in the middle keeps what was written so far: the run ends as Z with a file,
             // and the units not reached stay unsent.
             message.onProgress = [&message](ProgressKind kind, int percent) {
                 if (kind == ProgressKind::Percent && percent >= 50)
                     message.Cancel();
             };
         },
         true, "Z"},
        {"a failed undo",
         [&](NumberedMessage& message) {
             // The trigger refuses just the change from sent to unsent, so marking works and
             // undoing does not. The run's marks then stay behind with their journal entry, and
             // the next run can undo them once the trigger is dropped.
             db::Execute(R"(
                 CREATE FUNCTION test_refuse() RETURNS trigger LANGUAGE plpgsql AS
                 $$ BEGIN RAISE EXCEPTION 'Cofnięcie zablokowane'; END $$;
                 CREATE TRIGGER test_refuse BEFORE UPDATE ON test_units FOR EACH ROW
                 WHEN (OLD.wyslana AND NOT NEW.wyslana) EXECUTE FUNCTION test_refuse())");
             // The undo happens only in a run that fails, so the file name is taken as well to
             // bring that about.
             takeTheName(message);
         },
         false, "B", "Nie udało się wycofać oznaczeń eksportu nr 1: Cofnięcie zablokowane"},
    };
    // By default this signal ends the process when a write exceeds the file size limit; ignored,
    // the write returns an error that the export can report.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        StartAgain();
        // Unit 1 is refused in each case, so that even a successful run leaves something for the
        // next one to send.
        NumberedMessage message({1});
        c.prepare(message);
        QString path = Folder();
        const bool done = message.Export(path);
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        // Lifted directly after the export, since the checks below and the next run write files
        // too.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_EQ(done, c.succeeds) << c.name << message.Reports().toStdString();
        EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = 1"), c.status) << c.name;
        EXPECT_EQ(QString(QChar::fromLatin1(message.Outcome().status)), c.status) << c.name;
        EXPECT_TRUE(message.Reports().contains(c.reported)) << c.name << message.Reports().toStdString();
        // The foreign file would otherwise be read as an export by the check that follows. Its
        // content is compared because a successful run leaves its own file under the same name.
        if (QFile taken(Folder() + "12-34_123_3_ZBIOR1.xml");
            taken.open(QIODevice::ReadOnly) && taken.readAll() == "obcy")
            taken.remove();
        // Not settled yet: a run whose undo failed may leave its journal for the next run to work
        // off.
        ExpectFilesAndMarksAgree(c.name, false);
        db::Execute("DROP TRIGGER IF EXISTS test_refuse ON test_units");
        ExpectTheNextRunSendsTheRest(c.name);
    }

    // A connection cut before each statement of a run, the last status write included; in a run of five batches the
    // batches are read over two sessions of their own, in one of three the reads after a batch's first over one, and
    // the cut falls on whichever session sends that statement.
    for (const int units : {5, 9}) {
        // Makes one undisturbed run to learn how many statements it sends and over how many
        // sessions; this count then bounds the loop of cuts.
        const int statements = [&] {
            StartAgain(units);
            StatementCounter counter;
            std::set<int> sessions;
            const Subscription trace = db::StatementTrace().Subscribe(
                [&](const db::Statement&) { sessions.insert(db::DefaultConnection().SessionId()); });
            QString path = Folder();
            NumberedMessage().Export(path);
            // The desk's own session is one of them: nine units make five batches and bring two
            // more, five units make three batches and bring one.
            EXPECT_EQ(sessions.size(), units > 6 ? 3u : 2u);
            return counter.Count();
        }();
        // Guards the loop below: if the counter missed the statements, the loop would pass without
        // having cut anything.
        ASSERT_GT(statements, 15);
        for (int cutAt = 1; cutAt <= statements; ++cutAt) {
            StartAgain(units);
            const QString name = QString("%1 units, a cut before statement %2").arg(units).arg(cutAt);
            NumberedMessage message;
            QString path = Folder();
            bool done = false;
            {
                // The block ends the cutting before the checks send their own statements. HasCut
                // shows that the run did reach the chosen statement.
                CutBeforeStatement cut(cutAt);
                done = message.Export(path);
                EXPECT_TRUE(cut.HasCut()) << name.toStdString();
            }
            const QString status = RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = 1");
            // A finished run must say Z. A failed one has either no row, when the cut came before
            // the row was stored, or a row at B; any other state, such as T, fails here.
            EXPECT_EQ(status, done               ? "Z"
                              : status.isEmpty() ? ""
                                                 : "B")
                << name.toStdString() << message.Reports().toStdString();
            EXPECT_EQ(QFile::exists(Folder() + "12-34_123_3_ZBIOR1.xml"), done) << name.toStdString();
            ExpectFilesAndMarksAgree(name, false);
            ExpectTheNextRunSendsTheRest(name);
        }
    }
}

// The reply to each statement of a run in turn is lost after the server did it: the desk may reconnect at once, or
// not for a moment. The run's reads go over its own session here, so that the reply lost is always the one chosen.
TEST_F(Exporter, AReplyLostToAnyStatementLeavesTheFileAndTheMarksAgreeing)
{
    static const ExportFormat& oneSession = []() -> const ExportFormat& {
        // The threshold of 100 lies far above the five units, so no further session is opened for
        // reading and statement number lostAt is the same one in each round.
        ExportFormat format = Zbior();
        format.unitsForASecondSession = 100;
        return Kept(std::move(format));
    }();
    const int statements = WarmStatementCount([&] { StartAgain(); },
                                              [&] {
                                                  QString path = Folder();
                                                  EXPECT_TRUE(NumberedMessage({}, oneSession).Export(path));
                                              });
    ASSERT_GT(statements, 15);
    for (const LoseReply::After after : {LoseReply::After::Reconnects, LoseReply::After::RefusesOnce}) {
        for (int lostAt = 1; lostAt <= statements; ++lostAt) {
            StartAgain();
            const QString name = QString("the reply to statement %1 lost%2")
                                     .arg(lostAt)
                                     .arg(after == LoseReply::After::RefusesOnce ? ", the server unreachable" : "");
            NumberedMessage message({}, oneSession);
            QString path = Folder();
            bool done = false;
            {
                // Counts down on its own copy: with lostAt 3 the calls give 2, 1 and 0, so the
                // third statement is the first to match. It goes on matching after that.
                LoseReply lost([left = lostAt](const db::Statement&) mutable { return --left <= 0; }, after);
                done = message.Export(path);
                EXPECT_TRUE(lost.HasLost()) << name.toStdString();
            }
            // What the caller is told must fit the disk even when the server did the work and its
            // reply was lost: the file exists exactly when Export returned true.
            EXPECT_EQ(QFile::exists(Folder() + "12-34_123_3_ZBIOR1.xml"), done)
                << name.toStdString() << message.Reports().toStdString();
            ExpectFilesAndMarksAgree(name, false);
            ExpectTheNextRunSendsTheRest(name);
        }
    }
}

TEST_F(Exporter, AStationKilledInsideABatchIsUndoneByTheNextRun)
{
    // Six units make the batches 0 1, 2 3 and 4 5, so a stop at 50 percent falls after the first
    // batch, with work still ahead.
    AddUnits(6);
    int signal[2];
    ASSERT_EQ(pipe(signal), 0);
    // Output still in the buffers would be copied by the fork and could be printed by both
    // processes.
    std::fflush(nullptr);
    const pid_t station = fork();
    ASSERT_GE(station, 0);
    if (station == 0) {
        close(signal[0]);
        Guarded([&] {
            // The child works at a station of its own rather than over the connection it
            // inherited, which the parent goes on using.
            database.AtAnotherStation([&] {
                NumberedMessage message;
                // Inside the second batch, the first one marked: here the station is ended.
                message.onProgress = [&](ProgressKind kind, int percent) {
                    if (kind == ProgressKind::Percent && percent >= 50) {
                        // One byte tells the parent that the point is reached; pause then holds
                        // the child inside the export until it is killed.
                        [[maybe_unused]] const auto written = write(signal[1], "x", 1);
                        pause();
                    }
                };
                QString path = Folder();
                message.Export(path);
            });
        });
        // Reached only if the child was not held. It leaves without destructors, which would
        // otherwise remove the folder that the parent still uses.
        _exit(1);
    }
    // With its own write end closed, the parent's read returns 0 if the child dies early, instead
    // of waiting forever.
    close(signal[1]);
    char byte = 0;
    ASSERT_EQ(read(signal[0], &byte, 1), 1);
    close(signal[0]);
    // The first batch's marks follow it while the second is written.
    for (int wait = 0; wait < 100 && Marks() != "0 1"; ++wait)
        usleep(50'000);
    kill(station, SIGKILL);
    waitpid(station, nullptr, 0);
    // The server notices a killed client with a delay. Until its session is gone the run counts as
    // alive, so the test waits up to 100 times 0.1 s. The session is told by pid and start time
    // together, since a pid can be used again.
    for (int wait = 0; wait < 100 && db::Exists(R"(SELECT FROM pg_stat_activity a JOIN ps_eksporty_przebiegi p
                                                       ON a.pid = p.sesja AND a.backend_start = p.sesja_od)");
         ++wait)
        usleep(100'000);

    // What a killed station leaves: a half-written file, the marks of the first batch and a row at
    // T.
    EXPECT_EQ(Files(), QStringList{"12-34_123_3_ZBIOR1.xml.part"});
    EXPECT_EQ(Marks(), "0 1");
    EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty"), "T");

    NumberedMessage next;
    QString path = Folder();
    ASSERT_TRUE(next.Export(path)) << next.Reports();
    EXPECT_TRUE(next.Reports().contains("Wycofano oznaczenia przerwanego eksportu nr 1.")) << next.Reports();
    EXPECT_EQ(Files(), QStringList{"12-34_123_3_ZBIOR2.xml"});
    EXPECT_EQ(Units(Read(path)), "0 1 2 | 3 4 5");
    // All six units bear number 2, so units 0 and 1 were first undone and then sent again, not
    // left with the number of the dead run.
    EXPECT_EQ(RowsText("SELECT string_agg(DISTINCT nr::text, ' ') FROM test_units"), "2");
    EXPECT_EQ(RowsText("SELECT nr_eksportu, status FROM ps_eksporty ORDER BY 1"), "1|B; 2|Z");
}

// The files of a run undone as abandoned are removed only once that undo is stored. One that cannot be removed keeps
// the run's entry, and the next run of the type removes it.
TEST_F(Exporter, AnAbandonedRunsFileThatCannotBeRemovedIsRemovedByTheNextRun)
{
    // Run 1 marked units 0 and 1 and named its file; its station is gone.
    const QString file = Folder() + "12-34_123_3_ZBIOR1.xml";
    db::Execute("INSERT INTO ps_eksporty (nr_eksportu, status, komunikat_typ) VALUES (1, 'T', 'ZBIOR')");
    // No server process has the pid 0, so the run's session cannot be found and the run counts as
    // abandoned.
    db::Execute("INSERT INTO ps_eksporty_przebiegi (nr_eksportu, plik, sesja, sesja_od) VALUES (1, :0, 0, now())",
                file);
    db::Execute("UPDATE test_units SET wyslana = true, nr = 1 WHERE n IN (0, 1)");
    // The two arrays run in parallel: the first key goes with the first set of earlier values,
    // which the undo writes back.
    db::Execute(R"(INSERT INTO ps_eksporty_znaczniki (nr_eksportu, znacznik, klucze, poprzednie)
                   VALUES (1, 'test_units', '{0,1}', ARRAY['{"wyslana": false, "nr": null}',
                                                           '{"wyslana": false, "nr": null}']::jsonb[]))");
    // In the place of its file a folder that is not empty, which nobody removes as a file, root neither.
    ASSERT_TRUE(QDir(Folder()).mkpath("12-34_123_3_ZBIOR1.xml/w_srodku"));

    NumberedMessage refused;
    QString path = Folder();
    // The new run is refused while the old file stands. No row of its own is stored, so the later
    // run still becomes number 2.
    EXPECT_FALSE(refused.Export(path));
    EXPECT_TRUE(refused.Reports().contains("Nie udało się usunąć pliku: " + file)) << refused.Reports();
    // The undo of the marks is kept although the file could not be removed, and the entry of run 1
    // stays with its session emptied so that the removal is tried again.
    EXPECT_EQ(Marks(), "");
    EXPECT_EQ(RowsText("SELECT nr_eksportu, status FROM ps_eksporty ORDER BY 1"), "1|B");
    EXPECT_EQ(RowsText("SELECT nr_eksportu, sesja FROM ps_eksporty_przebiegi"), "1|");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_eksporty_znaczniki"), "0");

    // Now it is the file that its station left.
    ASSERT_TRUE(QDir(file).removeRecursively());
    // Creates an empty file and closes it at once; its content does not matter, as it is only to
    // be removed.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    NumberedMessage next;
    path = Folder();
    ASSERT_TRUE(next.Export(path)) << next.Reports();
    EXPECT_EQ(Files(), QStringList{"12-34_123_3_ZBIOR2.xml"});
    EXPECT_EQ(Units(Read(path)), "0 1 2 | 3 4");
    EXPECT_EQ(RowsText("SELECT nr_eksportu, status FROM ps_eksporty ORDER BY 1"), "1|B; 2|Z");
    ExpectFilesAndMarksAgree("the next run", true);
}

TEST_F(Exporter, ALaterVersionReplacesOnlyWhatChanged)
{
    // Replaces the read named kody and the element pozycja; the groups, the read grupy and the
    // element grupa come over from the earlier version.
    ExportFormat later = Zbior().Replacing(
        {{"kody", R"sql(SELECT n, kod, n * 10 AS waga FROM test_units WHERE n = ANY(:0))sql", "n"}},
        {{"pozycja", {{"nr", 0, R, "", "numeru pozycji", "n"}, {"waga", 0, R, "", "wagi pozycji", "waga"}}}});
    later.subVersion = "1.26";
    NumberedMessage message({}, Kept(later));
    QString path = Folder();
    ASSERT_TRUE(message.Export(path));
    const XmlElement komunikat = Read(path);
    EXPECT_EQ(komunikat.Attribute("wersja"), "3");
    EXPECT_EQ(Units(komunikat), "0 1 2 | 3 4");
    // The last child is group 1 and its first unit is 3, so waga is 3 * 10 = 30. The kod attribute
    // is gone from the new element and adds nothing to the text.
    const XmlElement& first = komunikat.children.back().children.front();
    EXPECT_EQ(first.Attribute("waga") + first.Attribute("kod"), "30");
    // The text is built from the label in the description, so a replaced element brings its own
    // wording along.
    EXPECT_EQ(message.MissingValueMsg("pozycja", "waga"), "Nie podano wagi pozycji\r\n");
    EXPECT_EQ(message.MissingValueMsg("grupa", "nr"), "Nie podano numeru grupy\r\n");
}

// A user who may not see another's session in full still sees that it is there.
TEST_F(Exporter, ARunGoesOnWhileAnotherUserStartsTheNextOne)
{
    // Roles belong to the whole server and not to one database, so an earlier test run may have
    // left this one behind; that error is swallowed.
    db::Execute(R"(DO $$ BEGIN CREATE ROLE test_eksport LOGIN IN ROLE tavrel_users;
                   EXCEPTION WHEN duplicate_object THEN NULL; END $$)");
    NumberedMessage first;
    QString next;
    first.onProgress = [&](ProgressKind kind, int percent) {
        // Starts the second run once. The flag is the text next, which stops being empty because a
        // bar is added to it even when there are no reports.
        if (kind != ProgressKind::Percent || percent < 50 || !next.isEmpty())
            return;
        database.AtAnotherStation(
            [&] {
                // Refuses all units, so it looks for abandoned runs like any other export but
                // marks no unit that the first run still has to send.
                NumberedMessage nothingKept({0, 1, 2, 3, 4});
                QString path = Folder();
                EXPECT_TRUE(nothingKept.Export(path)) << nothingKept.Reports().toStdString();
                next = nothingKept.Reports() + "|";
            },
            "test_eksport");
    };
    QString path = Folder();
    ASSERT_TRUE(first.Export(path)) << first.Reports();
    // Had the second run taken the first for abandoned, it would have undone its marks and said so
    // in this text.
    EXPECT_FALSE(next.contains("Wycofano")) << next;
    EXPECT_EQ(Units(Read(path)), "0 1 2 | 3 4");
    EXPECT_EQ(Marks(), "0 1 2 3 4");
    EXPECT_EQ(RowsText("SELECT nr_eksportu, status FROM ps_eksporty ORDER BY 1"), "1|Z; 2|Z");
}

TEST_F(Exporter, ATextMessageIsWrittenInItsCodePage)
{
    ExportFormat text = Zbior();
    text.header = HeaderKind::None;
    text.output = {ExportOutput::Kind::Text, CodePage::Windows1250};
    text.fileExtension = ".txt";
    text.groups.clear();
    class Lines : public NumberedMessage {
    public:
        using NumberedMessage::NumberedMessage;

    protected:
        QString WriteUnit(int unit) override
        {
            // "Pozycja 0 zażółć" has 16 characters and is filled up to 20, so the comparison also
            // shows that trailing blanks survive.
            AddLine(QString("Pozycja %1 zażółć").arg(UnitKey(unit)).leftJustified(20, u' '));
            return {};
        }
    };
    Lines message({}, Kept(text));
    QString path = Folder();
    ASSERT_TRUE(message.Export(path));
    EXPECT_EQ(QFileInfo(path).fileName(), "12-34_123_3_ZBIOR1.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString expected;
    for (int n = 0; n < 5; ++n)
        expected += QString("Pozycja %1 zażółć").arg(n).leftJustified(20, u' ') + "\r\n";
    // Compares bytes, since the Polish letters take one byte each in this code page and two in
    // UTF-8.
    EXPECT_EQ(file.readAll(), Encode(expected, CodePage::Windows1250));
    EXPECT_EQ(Marks(), "0 1 2 3 4");
}

TEST_F(Exporter, FiltersComeBackUnderTheExportsId)
{
    {
        TExpFilters filters(7);
        filters.Add("MIESIAC", "Miesiąc")->SetValue(3);
        filters.AddWithDefault("OD", "Od", QDate(2011, 3, 5));
        filters.AddWithDefault("PUSTY", "Pusty", Variant::Null());
        // A filter without a code and one with a null value are both left out by Save, which is
        // why just two rows are found below.
        filters.Add("", "nic");
        filters.Save();
    }
    EXPECT_EQ(RowsText("SELECT kod, wartosc FROM ekspmng_params ORDER BY kod"), "MIESIAC|3; OD|2011-03-05");
    TExpFilters again(7);
    again.AddWithDefault("MIESIAC", "Miesiąc", 1);
    again.Add("PUSTY", "Pusty");
    // The stored 3 wins over the default of 1.
    EXPECT_EQ(again.GetValue("MIESIAC").AsInt(), 3);
    EXPECT_EQ(again.GetValue("PUSTY"), "");
    EXPECT_TRUE(again.GetValue("BRAK").IsNull());
    EXPECT_EQ(again.Find("BRAK"), nullptr);

    int changes = 0;
    again.onChange = [&](const QString&, const Variant&) { ++changes; };
    again.LockChanges();
    // The change made under the lock is not announced, and neither is the second "y", which
    // changes nothing; that leaves one call.
    again.Find("PUSTY")->ControlChanged("x");
    again.UnlockChanges();
    again.Find("PUSTY")->ControlChanged("y");
    again.Find("PUSTY")->ControlChanged("y");
    EXPECT_EQ(changes, 1);
    again.Find("MIESIAC")->SetValue(Variant::Null());
    again.Save();
    // A null falls back to the filter's default, so the month is stored as 1. The row for OD has
    // gone, since this set of filters has no such code.
    EXPECT_EQ(RowsText("SELECT kod, wartosc FROM ekspmng_params ORDER BY kod"), "MIESIAC|1; PUSTY|y");
    EXPECT_TRUE(TExpFilters(-1).Add("MIESIAC", "Miesiąc")->GetValue() == "");
}

TEST_F(Exporter, AFormatThatIsItsDescriptionAloneNeedsNoClass)
{
    // Of the units from 1 on, code A selects 1 and 4, and the null code brings in 3. So three are
    // announced, two are sent and unit 3 is refused.
    db::Execute("UPDATE test_units SET kod = 'B' WHERE n = 2; UPDATE test_units SET kod = NULL WHERE n = 3");
    // Builds a new exporter for each call, so no filter value or report carries over from one run
    // to the next.
    const auto run = [&](const QString& code, QString& path) {
        DescribedBy<TRN_Eksporty, List> exporter(7);
        exporter.GetFilters().Find("MIESIAC")->SetValue(3);
        exporter.GetFilters().Find("KOD")->SetValue(code);
        QStringList reports;
        EXPECT_TRUE(exporter.Execute(path, [&](ProgressKind kind, const QString& text, int) {
            if (kind != ProgressKind::Percent)
                reports << text;
        }));
        return reports.join("\n");
    };

    QString path = Folder();
    EXPECT_EQ(run("A", path), "Liczba pozycji do wyeksportowania: 3\n"
                              "Nie podano kodu pozycji\r\n\n"
                              "Liczba pozycji wyeksportowanych poprawnie: 2\n"
                              "Liczba pozycji, które nie zostały wyeksportowane: 1");
    // Neither the file's name nor the run's row carries the month that the panel shows.
    EXPECT_EQ(path, Folder() + "12-34_123_LISTA1.xml");
    const XmlElement komunikat = Read(path);
    EXPECT_EQ(Units(komunikat), "1 | 4");
    EXPECT_EQ(komunikat.children.back().Attribute("kod"), "A");
    EXPECT_EQ(RowsText("SELECT status, komunikat_typ, nazwa_pliku, miesiac, umowa_rok, umowa_nr FROM ps_eksporty"),
              "Z|LISTA|12-34_123_LISTA1.xml|||");
    EXPECT_EQ(Marks(), "");

    path = Folder();
    // No unit has the code C, so the null one alone is selected and then refused; once it is
    // deleted nothing is selected and the message changes. Neither run adds a file.
    EXPECT_EQ(run("C", path), "Liczba pozycji do wyeksportowania: 1\n"
                              "Nie podano kodu pozycji\r\n\n"
                              "Liczba pozycji wyeksportowanych poprawnie: 0\n"
                              "Liczba pozycji, które nie zostały wyeksportowane: 1");
    db::Execute("DELETE FROM test_units WHERE kod IS NULL");
    EXPECT_EQ(run("C", path), "Brak pozycji do eksportu");
    EXPECT_EQ(Files(), QStringList{"12-34_123_LISTA1.xml"});
}

TEST_F(Exporter, FiltersSaveWhatThisDeskChangedAndRefuseWhatAnotherChangedFirst)
{
    db::Execute("INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (7, 'NR_UMOWY', 'U1')");
    const auto stored = [] { return RowsText("SELECT kod, wartosc FROM ekspmng_params ORDER BY kod"); };
    const auto atTheOtherDesk = [this](const char* sql) { database.AtAnotherStation([&] { db::Execute(sql); }); };
    TExpFilters filters(7);
    filters.AddWithDefault("MIESIAC", "Miesiąc", 12);
    filters.Add("NR_UMOWY", "Nr umowy");
    filters.Add("PUSTY", "Pusty");

    // Meanwhile the other desk stores a month, which this desk's default gives way to.
    atTheOtherDesk("INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (7, 'MIESIAC', '5')");
    filters.Find("NR_UMOWY")->ControlChanged("U2");
    // Writes the contract that was changed here. The month is just an untouched default, so the 5
    // from the other desk stays instead of 12.
    filters.Save();
    EXPECT_EQ(stored(), "MIESIAC|5; NR_UMOWY|U2");

    // Undone with the transaction around it, the change is still to be saved.
    filters.Find("NR_UMOWY")->ControlChanged("U3");
    {
        // The transaction is not committed, so leaving the block rolls the save back. The filters
        // must then still count U3 as unsaved, or the next Save would skip it.
        db::Transaction around;
        filters.Save();
    }
    EXPECT_EQ(stored(), "MIESIAC|5; NR_UMOWY|U2");
    filters.Save();
    EXPECT_EQ(stored(), "MIESIAC|5; NR_UMOWY|U3");

    // A value that the other desk changed, or stored where this desk read none, is not overwritten.
    for (const auto& [sql, code] :
         {std::pair{"UPDATE ekspmng_params SET wartosc = 'U9' WHERE kod = 'NR_UMOWY'", "NR_UMOWY"},
          {"INSERT INTO ekspmng_params VALUES (7, 'PUSTY', 'z')", "PUSTY"}}) {
        atTheOtherDesk(sql);
        const QString before = stored();
        filters.Find(code)->ControlChanged("nowa");
        // The save is refused as a whole and the stored rows stay exactly as the other desk left
        // them.
        EXPECT_THROW(filters.Save(), RecordChangedError) << code;
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(Exporter, AnElementTakesItsValuesThroughOneCheckedEntry)
{
    // The entry for kod names no column, so its value has to be handed over at the call, while nr
    // and cena are taken from the row.
    const ElementSpec element{"pozycja",
                              {{"nr", 0, R, "", "numeru pozycji", "n"},
                               {"cena", 0, Need::Optional, "", nullptr, "cena", ValueKind::Number, 2},
                               {"kod", 0, R, "", "kodu pozycji"}}};
    const RowSet rows(db::Rows("SELECT 7 AS n, 12.345 AS cena"), "n");
    TSAXXMLWriter writer;
    const ElementWriter tags(writer);
    QString errors;
    tags.Write(element, {RowRef(rows, 0), {"K1"}}, errors);
    // The number is rounded to the two places of its description, 12.345 to 12.35, and attributes
    // come in the order of the description.
    EXPECT_EQ(writer.GetXML().trimmed(), R"(<pozycja nr="7" cena="12.35" kod="K1"/>)");
    tags.Write(element, {RowRef(rows, 0), {""}}, errors);
    EXPECT_EQ(errors, "Nie podano kodu pozycji\r\n");
    // A wrong number of extra values is an error in the calling code and throws, whereas an empty
    // required value is an error in the data and is added to the text.
    EXPECT_THROW(tags.Write(element, {RowRef(rows, 0), {"K1", "nadmiar"}}, errors), Error);
    EXPECT_THROW(tags.Write(element, {RowRef(rows, 0), {}}, errors), Error);
}

TEST_F(DatabaseTest, EveryExportTypeHasItsNumberAndItsDefault)
{
    EXPECT_EQ(GetExportTypeCode(3), "DEKL");
    EXPECT_EQ(GetExportTypeCode(12, "?"), "?");
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", 'X', "");
    const std::unique_ptr<IRN_Eksporty> byDefault = CreateExporter("DEKL", "DEFAULT", -1);
    EXPECT_EQ(byDefault->GetVersion() + ";" + byDefault->GetSubVersion(), "4;1.4");
    // The macro checks only the type of the exception, so the inner block compares the message
    // first and then throws it on.
    EXPECT_THROW(
        {
            try {
                CreateExporter("DEKL", "9;9.9", -1);
            } catch (const Error& error) {
                EXPECT_EQ(error.Message(), "Eksport komunikatu DEKL w wersji 9;9.9 nie jest dostępny.");
                throw;
            }
        },
        Error);
}

namespace {

class RefusingValidator : public PayerRecordValidator {
public:
    std::vector<PayerFinding> Validate(const PayerValidationRecord&) override
    {
        throw Error("Brak słownika produktów");
    }
};

} // namespace

TEST(PayerValidation, CountsByTheCalendarAndTellsWhyItCouldNotJudge)
{
    // Counts borders crossed, not time passed: one day apart, 31 January and 1 February give one
    // month, as 31 December and 1 January give one year.
    EXPECT_EQ(TRN_WalidOper::MonthsBetween({2010, 2, 1}, {2010, 1, 31}), 1);
    EXPECT_EQ(TRN_WalidOper::YearsBetween({2010, 1, 1}, {2009, 12, 31}), 1);
    // The time of day is dropped: 15:30 on 2 January 1970 gives one full day, 24 * 3600 = 86400
    // seconds.
    EXPECT_EQ(TRN_WalidOper::DateTimeToUnix(QDateTime(QDate(1970, 1, 2), QTime(15, 30))), 86400);
    // Has to come before the refusing validator is installed, which would turn this empty result
    // into an error text.
    EXPECT_EQ(TRN_WalidOper::Validate({}), "");
    RefusingValidator refusing;
    const Outside<PayerRecordValidator> installed(refusing);
    // The exception does not reach the caller; its message comes back as a finding, so a record
    // that could not be judged does not pass for one without errors.
    EXPECT_EQ(TRN_WalidOper::Validate({}), "Błąd walidacji: Brak słownika produktów");
}
