/*
 * Takes sets of services through grouping, sending to the payer and importing the answer, and
 * checks what is stored after each step. GroupRequest() stores a set with its input, phase-0 copy
 * and output; an export picks the stored sets by their dates and message version;
 * ImportGroupingResults() matches the answer by set and version. The local engine is replaced by a
 * scripted one where a test needs known groups. The message header is shared state that these
 * calls read, so the fixture loads a full one before each test.
 */
#include "grouper/logic/context.h"
#include "grouper/logic/engine.h"
#include "grouper/logic/grouping_run.h"
#include "grouper/logic/messages.h"
#include "grouper/logic/xml_texts.h"
#include "support/database.h"
#include "support/expectations.h"

using namespace TJGPAnalizaXML;
using testing::HasSubstr;
using testing::Not;

namespace {

/// Finds the groups it was told to, for every service; remembers the discharge reason it was given.
class ScriptedEngine : public JgpEngine {
public:
    std::vector<TJGP_Jgp> groups;
    QString reason;

    void RunLocalGrouping(TJGP_Zestaw& set) override
    {
        reason = set.PrzyczynaGlowna;
        for (TJGP_Swiadczenie& service : set.Swiadczenia)
            service.Grupy.insert(service.Grupy.end(), groups.begin(), groups.end());
    }
};

// Status is unknown and StatusLokalny is "+" as long as only the local engine has found the group.
// The payer's answer with the same code is what later turns the status to "+".
const TJGP_Jgp kA01{.NrWersjiGrupera = "5.6.12", .NrWersjiGruperaLokalny = "5.6.12", .TypGrupera = "SZP",
                    .KodGrupy = "A01", .ProdJedn = "5.51.01.0001001", .Taryfa = "120", .Katalog = "1a",
                    .Status = "?", .StatusLokalny = "+"};

QString Header(const QString& version)
{
    return "<konfiguracja><komunikat wersja-jgp='" + version +
           "' id-odb='00' id-inst-odb='1' id-nad='1' id-inst-nad='1'/></konfiguracja>";
}

// The procedures can be replaced, which changes the content of the set while its id stays 7001.
// The version 3 written here is the sender's own; the stored version starts at 1 regardless.
QString Request(const QString& procedures = "<procedura kod='89.00' typ-kodu='5' data-wyk='2012-03-01'/>")
{
    return R"(<komunikat id-odb="00" id-nad="1">
      <zestaw-swiadczen id-zest-swiad="7001" nr-wersji="3">
        <dane-zestawu nr-wersji-grupera="5.6.12">
          <hospitalizacja tryb="1">
            <przyjecie tryb="2" data="2012-03-01"/>
            <wypis tryb="2" data="2012-03-04" przyczyna-glowna="I21"/>
          </hospitalizacja>
          <pacjent><pacjent-stat plec="K" data-urodz="1970-01-01" imiona="Anna" nazwisko="Nowak" pesel="70010112345"/></pacjent>
          <swiadczenie id-swiad="1" kod-nfz-res8="4000" kod-swiad="S1" data-od="2012-03-01" data-do="2012-03-04">
            <przyczyna glowna="I21"/>)" +
           procedures + R"(
          </swiadczenie>
        </dane-zestawu>
      </zestaw-swiadczen>
    </komunikat>)";
}

// Sender and receiver are swapped against the request, as the answer travels back. The version has
// to be the stored one, or the answer is passed over.
QString Answer(const QString& version, const QString& content)
{
    return R"(<komunikat id-odb="1" id-nad="0"><zestaw-swiadczen id-inst="1" id-zest-swiad="7001" nr-wersji=")" +
           version + "\">" + content + "</zestaw-swiadczen></komunikat>";
}

const QString kPayerA01 = R"(<dane-zestawu><swiadczenie id-swiad="1">
    <jgp nr-wersji-grupera="5.6.12" kod-grupy="A01" prod-jedn="5.51.01.0001001" taryfa="120"/>
  </swiadczenie></dane-zestawu>)";

class Grouping : public DatabaseTest {
protected:
    // The header gives all five values of the context, so whatever an earlier test changed or
    // cleared is overwritten.
    Grouping() { ReadMessageHeader(Header("1.5")); }

    // Dereferences the first row without a check, so a set 7001 must have been stored before this
    // is called. Each call reads the table afresh.
    db::Row Set() const { return *db::FirstRow(R"(SELECT * FROM jgp_zestaw WHERE id_opi = 7001)"); }
    QString Text(const char* column) const { return StoredXml(Set()[column]); }
    // Counts stored texts that none of the four columns of a set refers to. A result of 0 shows
    // that replaced copies were deleted and not left behind. A null column does no harm, as it
    // simply matches nothing.
    int Orphans() const
    {
        return db::Scalar<int>(R"(
            SELECT count(*) FROM jgp_xml x WHERE NOT EXISTS (SELECT 1 FROM jgp_zestaw z
             WHERE x.id IN (z.xml_wej, z.xml_faza_0, z.xml_odp, z.xml_wyj)))");
    }
    /// The requests that an export would write, "?" for a set whose copy cannot be read.
    QStringList Requests(int mode = NotSent, const db::Statement& restriction = {}, const QString& installation = {})
    {
        QStringList requests;
        for (const db::Row& set : db::Run(SelectGroupingRequests(installation, mode, restriction)))
            requests << GroupingRequestXml(set["xml"].AsString()).value_or("?");
        return requests;
    }

    ScriptedEngine engine;
};

} // namespace

TEST_F(Grouping, ASetIsGroupedSentAndAnswered)
{
    engine.groups = {kA01};
    // The scripted engine is in use until this object goes out of scope at the end of the test.
    const Outside<JgpEngine> installed(engine);
    ASSERT_EQ(GroupRequest(Request()).error, "");
    EXPECT_EQ(GetSetState("1", 7001), Stored | HasOutput);
    EXPECT_EQ(Set()["status"].AsInt(), 5);
    EXPECT_EQ(Set()["nr_wersji"].AsInt(), 1);
    EXPECT_THAT(Text("xml_wyj").toStdString(), HasSubstr(R"(kod-grupy="A01")"));
    EXPECT_THAT(Text("xml_wyj").toStdString(), Not(HasSubstr("problem")));
    EXPECT_EQ(engine.reason, "I21");

    const QStringList requests = Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_THAT(requests[0].toStdString(), HasSubstr(R"(<zestaw-swiadczen id-zest-swiad="7001")"));
    // The request goes out from the phase-0 copy, which must not carry the patient's name or
    // number.
    for (const char* personal : {"Nowak", "Anna", "70010112345"})
        EXPECT_THAT(requests[0].toStdString(), Not(HasSubstr(personal)));
    // Stands in for the export, which marks the set as sent. With dt_wys filled in, the set is no
    // longer among the unsent ones.
    db::Execute(R"(UPDATE jgp_zestaw SET dt_wys = now(), status = 7)");
    EXPECT_EQ(Requests(), QStringList());

    ImportRun imported;
    // The answer names version 1, the one stored, so it is loaded and the set is grouped again
    // with the payer's groups. The status goes from 7 to 15.
    ASSERT_TRUE(ImportGroupingResults(Answer("1", kPayerA01), imported).Ok());
    EXPECT_EQ(std::pair(imported.loaded, imported.total), std::pair(1, 1));
    EXPECT_EQ(GetSetState("1", 7001), 15);
    EXPECT_EQ(Set()["status"].AsInt(), 15);
    EXPECT_THAT(Text("xml_wyj").toStdString(), HasSubstr(R"(status="+")"));
    EXPECT_EQ(Orphans(), 0);

    // A changed set starts again as a new version, without the answer and the dates.
    ASSERT_TRUE(GroupRequest(Request("<procedura kod='89.00' data-wyk='2012-03-01'/>"
                                     "<procedura kod='88.01' data-wyk='2012-03-02'/>"))
                    .Ok());
    const db::Row changed = Set();
    EXPECT_EQ(changed["nr_wersji"].AsInt(), 2);
    EXPECT_TRUE(changed["dt_wys"].IsNull() && changed["dt_odp"].IsNull() && changed["xml_odp"].IsNull());
    EXPECT_EQ(changed["status"].AsInt(), 5);
    EXPECT_EQ(Orphans(), 0);

    // An answer for the old version is passed over.
    ImportRun late;
    ASSERT_TRUE(ImportGroupingResults(Answer("1", kPayerA01), late).Ok());
    EXPECT_EQ(late.loaded, 0);
}

TEST_F(Grouping, AnUnchangedSetKeepsItsRegistration)
{
    engine.groups = {kA01};
    const Outside<JgpEngine> installed(engine);
    ASSERT_TRUE(GroupRequest(Request()).Ok());
    // Read before the second run, so the two rows can be compared. The xml columns hold ids of
    // stored texts: equal ids mean that the same copy was kept.
    const db::Row first = Set();
    ASSERT_TRUE(GroupRequest(Request()).Ok());
    const db::Row second = Set();
    EXPECT_EQ(second["nr_wersji"].AsInt(), 1);
    EXPECT_EQ(second["xml_wej"], first["xml_wej"]);
    EXPECT_EQ(second["xml_faza_0"], first["xml_faza_0"]);
    // The output is written anew on each run and carries its own number, now 2, while the set
    // itself stays at version 1.
    EXPECT_NE(second["xml_wyj"], first["xml_wyj"]);
    EXPECT_EQ(second["status"].AsInt(), 5);
    EXPECT_THAT(Text("xml_wyj").toStdString(), HasSubstr(R"(nr-wersji="2")"));
    EXPECT_EQ(Orphans(), 0);

    // The patient's name is not in the phase-0 copy, so a new name changes the input but not the copy.
    QString renamed = Request();
    renamed.replace("Nowak", "Kowalska");
    ASSERT_TRUE(GroupRequest(renamed).Ok());
    EXPECT_EQ(Set()["nr_wersji"].AsInt(), 1);
    EXPECT_EQ(Set()["xml_faza_0"], first["xml_faza_0"]);
    EXPECT_NE(Set()["xml_wej"], first["xml_wej"]);
    // With the input changed but the phase-0 copy equal, the set ends at status 15, where the
    // fully unchanged one above stayed at 5.
    EXPECT_EQ(Set()["status"].AsInt(), 15);
    EXPECT_EQ(Orphans(), 0);
}

TEST_F(Grouping, WithoutAnEngineTheLocalGrouperReportsAProblem)
{
    // The missing engine is no failure of the request: the code is 0, and the problem is told
    // inside the output.
    ASSERT_EQ(GroupRequest(Request()).code, 0);
    const QString output = Text("xml_wyj");
    EXPECT_EQ(output.count("<problem"), 1);
    EXPECT_THAT(output.toStdString(), HasSubstr(R"(gruper="L")"));
    EXPECT_THAT(output.toStdString(), HasSubstr("Lokalny grouper JGP nie jest dostępny."));

    // Every run therefore regroups the set, which keeps its phase-0 copy and so its version.
    ASSERT_TRUE(GroupRequest(Request()).Ok());
    EXPECT_EQ(Set()["nr_wersji"].AsInt(), 1);
    EXPECT_EQ(Set()["status"].AsInt(), 15);

    EXPECT_EQ(Requests().size(), 1);

    // The payer's groups are offered all the same.
    ImportRun imported;
    ASSERT_TRUE(ImportGroupingResults(Answer("1", kPayerA01), imported).Ok());
    EXPECT_THAT(Text("xml_wyj").toStdString(), HasSubstr(R"(kod-grupy="A01")"));
}

TEST_F(Grouping, ASetOfAnotherMessageVersionIsRefusedAndLaterSent)
{
    ReadMessageHeader(Header("1.4"));
    ASSERT_TRUE(GroupRequest(Request()).Ok());
    ReadMessageHeader(Header("1.5"));
    // The set was grouped under 1.4, so the export under 1.5 passes it over silently. Only
    // RefuseOtherVersions() tells the user about it.
    EXPECT_EQ(Requests(), QStringList());
    EXPECT_EQ(RefuseOtherVersions("", NotSent, {}),
              QStringList{"Nie mozna wysłać JGP (7001/1). Niepoprawna wersja komunikatu: 1.4 (1.5)."});
    // The first call stored the refusal as the set's answer, so the second finds nothing left to
    // refuse.
    EXPECT_EQ(RefuseOtherVersions("", NotSent, {}), QStringList());
    EXPECT_EQ(Set()["status"].AsInt(), 15);
    EXPECT_THAT(Text("xml_odp").toStdString(),
                HasSubstr("Nie mozna wysłać JGP. Niepoprawna wersja komunikatu: 1.4 (1.5)."));

    // Grouped again under the version in force, with an equal phase-0 copy, the set is sent after all.
    ASSERT_TRUE(GroupRequest(Request()).Ok());
    EXPECT_TRUE(Set()["dt_wys"].IsNull());
    EXPECT_EQ(Requests().size(), 1);
}

TEST_F(Grouping, TheResultsRegroupASetUnderItsOwnMessageVersion)
{
    const Outside<JgpEngine> installed(engine);
    ASSERT_TRUE(GroupRequest(Request()).Ok());
    // The context moves to 1.0 between the grouping and the import. The set is regrouped under the
    // 1.5 it was stored with, and the context must be back at 1.0 afterwards, as the last
    // expectation checks.
    ReadMessageHeader(Header("1.0"));
    ImportRun imported;
    ASSERT_TRUE(ImportGroupingResults(Answer("1", kPayerA01), imported).Ok());
    EXPECT_EQ(engine.reason, "I21");
    EXPECT_EQ(GetMessageVersion(), "1.0");
}

TEST_F(Grouping, MessagesOfStrangersAndBrokenSetsAreRefused)
{
    // Three kinds of failure have their own codes: a sender that is not named gives 31, text that
    // is not valid XML gives 21, and a set without its required content gives 22.
    EXPECT_EQ(GroupRequest(R"(<komunikat id-odb="00"/>)").code, 31);
    EXPECT_EQ(GroupRequest("<komunikat").code, 21);
    EXPECT_EQ(GroupRequest(R"(<komunikat id-odb="00" id-nad="1"><zestaw-swiadczen/></komunikat>)").code, 22);
    ImportRun run;
    // The answer is addressed to 2, but the header names 1 as the sender of requests, so it
    // belongs to someone else.
    EXPECT_EQ(ImportGroupingResults(R"(<komunikat id-odb="2" id-nad="0"/>)", run).error,
              "Nazgodny nadawca lub odbiorca komunikatu.");
    // Ids are compared as numbers here: '05' in the header and "5" in the answer are the same
    // party. The message has no sets, which is allowed and gives a total of 0.
    ReadMessageHeader("<k><komunikat id-nad='05'/></k>");
    EXPECT_TRUE(ImportGroupingResults(R"(<komunikat id-odb="5" id-nad="0"/>)", run).Ok());
    EXPECT_EQ(run.total, 0);

    // A stored set whose copy cannot be read is chosen, and gives no request.
    ReadMessageHeader(Header("1.5"));
    db::Execute(R"(
        INSERT INTO jgp_xml (id, xml) VALUES (900, '<zestaw');
        INSERT INTO jgp_zestaw (id_inst, id_opi, wersja_komunikatu, xml_faza_0) VALUES ('1', 7002, '1.5', 900))");
    EXPECT_EQ(Requests(), QStringList{"?"});
}

TEST_F(Grouping, AnExportTakesTheUnsentOrTheUnansweredSetsOrOneSet)
{
    QString twoSets = Request();
    // Both positions are taken before anything is inserted. The first set is copied up to the
    // closing tag, given the id 7002 and put in just before that tag.
    const qsizetype start = twoSets.indexOf("<zestaw-swiadczen"), end = twoSets.indexOf("</komunikat>");
    QString second = twoSets.mid(start, end - start);
    twoSets.insert(end, second.replace(R"(id-zest-swiad="7001")", R"(id-zest-swiad="7002")"));
    ASSERT_TRUE(GroupRequest(twoSets).Ok());
    // Set 7001 now counts as sent but not answered, and 7002 as neither. NotSent therefore finds
    // one set and NotAnswered both.
    db::Execute(R"(UPDATE jgp_zestaw SET dt_wys = now(), status = 7 WHERE id_opi = 7001)");

    const QStringList unsent = Requests(NotSent);
    ASSERT_EQ(unsent.size(), 1);
    EXPECT_THAT(unsent[0].toStdString(), HasSubstr(R"(id-zest-swiad="7002")"));
    EXPECT_EQ(Requests(NotAnswered).size(), 2);
    // One set by its id, whatever its dates; a restriction narrows the others.
    EXPECT_EQ(Requests(7001, {}, "1").size(), 1);
    // The id alone is not enough: the set belongs to installation "1", so asking for "2" finds
    // nothing.
    EXPECT_EQ(Requests(7001, {}, "2").size(), 0);
    // A restriction is written against the alias j of the export's query and brings its own
    // parameters.
    EXPECT_EQ(Requests(NotAnswered, db::Statement(R"frag(j.id_opi = :0)frag", 7002)).size(), 1);
    EXPECT_EQ(Requests(NotAnswered, db::Statement(R"frag(j.id_opi = :0)frag", 9)), QStringList());
    EXPECT_EQ(Requests(-2), QStringList());
}

TEST_F(Grouping, TheContextTakesWhatTheHeaderGives)
{
    // A document without the message element is accepted and leaves the context as it was, here at
    // 1.5.
    ASSERT_TRUE(ReadMessageHeader("<konfiguracja><inne/></konfiguracja>").Ok());
    EXPECT_EQ(Context().WersjaJgp, "1.5");
    // Only the attributes that are present replace their values. IdInstOdb is not given, so it
    // keeps the "1" of the fixture's header.
    ASSERT_TRUE(ReadMessageHeader("<k><komunikat wersja-jgp='1.6' id-odb='07'/></k>").Ok());
    EXPECT_EQ(std::tuple(Context().WersjaJgp, Context().IdOdb, Context().IdInstOdb), std::tuple("1.6", "07", "1"));
    EXPECT_EQ(ReadMessageHeader("<k").error, "Błąd podczas odczytu danych w formacie xml.");

    QString error;
    // An empty IdInstOdb is tolerated, but an empty IdNad is not. With 0 as the first argument the
    // check passes even then.
    Context().IdInstOdb.clear();
    EXPECT_TRUE(CheckContext(1, error));
    Context().IdNad.clear();
    EXPECT_FALSE(CheckContext(1, error));
    EXPECT_EQ(error, "Kontekst nie został zainicjalizowany, nie podano parametrów eksportu.");
    EXPECT_TRUE(CheckContext(0, error));
}
