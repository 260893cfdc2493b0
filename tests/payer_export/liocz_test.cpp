/*
 * Exports the waiting lists of one month into LIOCZ files, as statistics or as lists of persons,
 * in several versions of the message. A test builds queues, statistics and entries with the Add
 * methods, runs Export for March and reads the result through Lists. It then checks the marks left
 * on kolejka, kolejka_stat and plan_przyjecie, which show what counts as reported. A queue that
 * cannot be reported is left out with a message while the run itself succeeds, so a true result
 * alone does not mean that a file exists. The last test needs no database and checks how the month
 * is proposed.
 */
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/logic/liocz/liocz_exporter.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

XmlElement ReadXml(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return ParseXml(file.readAll());
}

// Returns pointers into `parent`, in the order of the file. The parent has to stay alive and
// unchanged while they are used.
std::vector<const XmlElement*> ChildrenNamed(const XmlElement& parent, const QString& name)
{
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : parent.children)
        if (child.name == name)
            found.push_back(&child);
    return found;
}

} // namespace

/// Working year 2011, the payer's installation; an operator, and queues of a cell or a procedure.
class LioczExport : public DatabaseTest {
protected:
    LioczExport()
    {
        AppCtxGeneral().SetWorkYear(2011);
        SetPayerInstallation();
        // The operator 501 is the one AddEntry names on each entry. The file builds his name from
        // the surname and the first name, "Lis Anna", and not from nazwa, which reads "Anna Lis".
        // Kowalski's house number 12/3 is there to be split into house and flat.
        db::Execute(R"(
            INSERT INTO dbap_uzytkownicy (kod, nazwa, nazwisko, imiona) VALUES (501, 'Anna Lis', 'Lis', 'Anna');
            INSERT INTO pacjent (nazwisko, imiona, imie_1, pesel, plec, data_ur, miasto, nr_domu, kod_poczt, telefon)
            VALUES ('Kowalski', 'Jan', 'Jan', '44051401458', 'M', '1944-05-14', 'Łódź', '12/3', '90-001', '600100200'),
                   ('Nowak', 'Ewa', 'Ewa', '02070803628', 'K', '2002-07-08', 'Łódź', '5', '90-002', NULL);
        )");
    }

    int AddQueue(const QString& name, const char* kind = "K", const char* procedure = "")
    {
        // An empty procedure is stored as NULL, which makes the queue one of the cell alone. All
        // queues share the code 0701 and the cell 001, so tests tell them apart by id, name or
        // procedure.
        return db::Scalar<int>(R"(
            INSERT INTO kolejka (nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_kom_ext, kod_proc, czy_eksport)
            VALUES (:0, :1, '0701', '001', nullif(:2, ''), 'T') RETURNING id_kolejki)",
                               name, kind, procedure);
    }
    void AddStatistics(int queue, int stable, int urgent)
    {
        // The two dates differ on purpose: version 3;1.2 gives 2011-03-30 as data-oceny and 5;1.5
        // gives 2011-03-31. The waits differ too, so that a test can see which column was used: 40
        // is the rzecz-czas-oczek of the stable part and 45 its szac-czas-oczek.
        db::Execute(R"(
            INSERT INTO kolejka_stat (id_kolejki, dt_oceny, dt_dok_oceny, lb_oczek_sta, lb_oczek_pil,
                                      rz_sr_czas_ocz_sta, rz_sr_czas_ocz_pil, sz_sr_czas_ocz_sta, sz_sr_czas_ocz_pil)
            VALUES (:0, '2011-03-31', '2011-03-30', :1, :2, 40, 10, 45, 12))",
                    queue, stable, urgent);
    }
    /// An entry of March's first day with its reason of removal and when it was removed.
    int AddEntry(int queue, const char* patient, const char* reason = "0", const char* removed = "",
                 const char* category = "S")
    {
        // The defaults make an active entry: reason 0 and no date of removal, since the empty
        // string becomes NULL. Its status is 1 and status_ost stays empty, which means that it has
        // not been reported yet. Category S comes out as 1 in the file.
        return db::Scalar<int>(R"(
            INSERT INTO plan_przyjecie (id_kolejki, kol_nr_poz, id_pac, dt_rozp, data_na, kat_medyczna, kod_ch,
                                        powod_dezakt, data_dezakt, uzy_modyf, data_modyf, status)
            SELECT :0, (SELECT count(*) + 1 FROM plan_przyjecie), id_pac, '2011-03-01 09:00',
                   '2011-06-01', :4, 'H25', :2, nullif(:3, '')::timestamp, 501, '2011-03-01 09:00', '1'
              FROM pacjent WHERE nazwisko = :1 RETURNING id_plan_przyj)",
                               queue, patient, reason, removed, category);
    }

    /// Runs LIOCZ in the version for March with the data type (0 statistics, 1 persons).
    bool Export(const QString& version = "DEFAULT", int dataType = 0)
    {
        const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter(ExportTypeOfActivity(2814), version, -1);
        // Both filters are set on every run, so no test here depends on the month proposed for
        // today.
        exporter->GetFilters().Find("MIESIAC")->SetValue(3);
        exporter->GetFilters().Find("TYP_DANYCH")->SetValue(dataType);
        reports.clear();
        // Has to be the folder again before each run, because Execute leaves the name of the
        // written file in it.
        path = folder.path() + "/";
        const bool done = exporter->Execute(path, [this](ProgressKind kind, const QString& text, int) {
            if (kind != ProgressKind::Percent)
                reports << text;
        });
        outcome = exporter->Outcome();
        return done;
    }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
    /// The lists of the file's report.
    std::vector<XmlElement> Lists() const
    {
        // Parses the file anew at each call and returns copies. The message is local, so the
        // pointers from ChildrenNamed would not survive the return.
        const XmlElement message = ReadXml(path);
        const XmlElement* report = message.Child("spraw-l-oczek");
        EXPECT_TRUE(report);
        std::vector<XmlElement> lists;
        for (const XmlElement* list : ChildrenNamed(*report, "lista-oczek"))
            lists.push_back(*list);
        return lists;
    }

    QTemporaryDir folder;
    QString path;
    QStringList reports;
    ExportOutcome outcome;
};

TEST_F(LioczExport, AQueueWithStatisticsIsSentAndMarkedTheOtherIsReported)
{
    const int counted = AddQueue("Poradnia okulistyczna");
    const int uncounted = AddQueue("Poradnia kardiologiczna");
    // Only the first queue gets statistics. The second has none for March, which is the reason it
    // is reported as left out.
    AddStatistics(counted, 7, 2);
    ASSERT_TRUE(Export()) << reports.join("\n").toStdString();

    // The 3 before LIOCZ is the month chosen in Export.
    EXPECT_EQ(QFileInfo(path).fileName(), "070001_INST1_3_LIOCZ1.xml");
    const XmlElement message = ReadXml(path);
    // The default version is 3;1.2, split over two attributes: 3 in wersja and 1.2 in nfz:wersja.
    // The second is looked for in the raw text with its prefix.
    EXPECT_EQ(message.Attribute("wersja"), "3");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(R"(nfz:wersja="1.2")"));
    EXPECT_EQ(message.Child("spraw-l-oczek")->Attribute("miesiac"), "03");
    EXPECT_EQ(message.Child("spraw-l-oczek")->Attribute("rok"), "2011");
    const std::vector<XmlElement> lists = Lists();
    ASSERT_EQ(lists.size(), 1u);
    // A statistics list carries the letter S from 3;1.2 on, and from 2010 no estimated wait.
    EXPECT_EQ(lists[0].Attribute("zakres-danych"), "S");
    EXPECT_EQ(lists[0].Attribute("id-kom-org"), "001");
    EXPECT_EQ(lists[0].Attribute("data-oceny"), "2011-03-30");
    EXPECT_EQ(lists[0].Attribute("usun"), "N");
    // One part for each category, the stable one first with 7 waiting, then the urgent one with 2.
    const auto parts = ChildrenNamed(*lists[0].Child("stat-listy-oczek"), "podzbior-ocz");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->Attribute("kod-kateg"), "1");
    EXPECT_EQ(parts[0]->Attribute("lb-oczekuj"), "7");
    EXPECT_EQ(parts[0]->Attribute("rzecz-czas-oczek"), "40");
    EXPECT_FALSE(parts[0]->HasAttribute("szac-czas-oczek"));
    EXPECT_EQ(parts[1]->Attribute("lb-oczekuj"), "2");

    // The statistics row goes from N to W and takes the number of the file.
    EXPECT_EQ(RowsText("SELECT status, nr_generacji FROM kolejka_stat"), "W|1");
    // RowsText parts columns with "|" and rows with "; ", and an empty column gives nothing
    // between the bars. The queue left out therefore shows as its id and two bars: it got neither
    // a generation number nor a version.
    EXPECT_EQ(RowsText("SELECT id_kolejki, nr_generacji, eksp_nr_wersji FROM kolejka ORDER BY 1"),
              QString("%1|1|1; %2||").arg(counted).arg(uncounted));
    EXPECT_TRUE(reports.join("\n").contains(QString("Id. tech. kolejki: %1 Nazwa kolejki: Poradnia kardiologiczna\r\n"
                                                    "Identyfikator komórki organizacyjnej: 001")
                                                .arg(uncounted)));
    EXPECT_TRUE(reports.join("\n").contains("Brak statystyk dla miesiąca sprawozdawczego."));
    EXPECT_TRUE(reports.contains("Liczba kolejek wyeksportowanych poprawnie: 1"));
    EXPECT_TRUE(reports.contains("Liczba kolejek, które nie zostały wyeksportowane: 1"));
    EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty"), "Z");

    // The 2;1.1 letters are the other way round, and its categories carry the estimated wait.
    db::Execute("UPDATE kolejka_stat SET status = 'N'");
    // The first run left the statistics at W, so they are put back to N before the same month is
    // sent in another version.
    ASSERT_TRUE(Export("2;1.1"));
    ASSERT_EQ(Lists().size(), 1u);
    EXPECT_EQ(Lists()[0].Attribute("zakres-danych"), "W");
    EXPECT_EQ(Lists()[0].Child("stat-listy-oczek")->children[0].Attribute("szac-czas-oczek"), "45");
    EXPECT_EQ(Lists()[0].Child("stat-listy-oczek")->children[0].Attribute("lb-oczekuj-od"), "0");
}

TEST_F(LioczExport, ThePersonsListHoldsWhoWaitedAtTheMonthsEnd)
{
    // Four entries around the limits of March: one still waiting, one removed on April 1, one on
    // March 20 and one on February 20. The last was gone before the month began and must not
    // appear, which leaves three persons.
    const int queue = AddQueue("Poradnia okulistyczna");
    const int waiting = AddEntry(queue, "Kowalski");
    // Struck off on the first day after the month: still waiting at its end, without a removal of the month.
    const int struckOffNextDay = AddEntry(queue, "Nowak", "2", "2011-04-01");
    const int removedInMarch = AddEntry(queue, "Nowak", "2", "2011-03-20");
    AddEntry(queue, "Nowak", "2", "2011-02-20");
    // A change of date on March 2 gives the waiting person a second `termin`, whose reason is the
    // one in this row.
    db::Execute("INSERT INTO plan_przyj_hist (id_plan_przyj, id_kolejki, data_na, powod_zmiany, czy_zmiana_kol, "
                "uzy_modyf, m_modyf) VALUES (:0, :1, '2011-05-01', 'Zmiana terminu', '0', 501, '2011-03-02 10:00')",
                waiting, queue);
    ASSERT_TRUE(Export("DEFAULT", 1));
    ASSERT_EQ(Files().size(), 1) << reports.join("\n").toStdString();

    const std::vector<XmlElement> lists = Lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].Attribute("zakres-danych"), "S");
    const auto people = ChildrenNamed(*lists[0].Child("lista-osob"), "oczekujacy");
    ASSERT_EQ(people.size(), 3u);
    const XmlElement& first = *people[0];
    EXPECT_EQ(first.Child("ident-pacj")->Attribute("typ-id"), "P");
    EXPECT_EQ(first.Child("ident-pacj")->Attribute("id-osoby"), "44051401458");
    // The single field 12/3 is cut at the slash: 12 is the house and 3 the flat.
    EXPECT_EQ(first.Child("adres")->Attribute("nr-domu"), "12");
    EXPECT_EQ(first.Child("adres")->Attribute("nr-lok"), "3");
    EXPECT_EQ(first.Child("kontakt")->Attribute("nr-tel"), "600100200");
    const auto dates = ChildrenNamed(first, "termin");
    ASSERT_EQ(dates.size(), 2u);
    // The first date carries the moment of the enrolment, March 1 at 9:00, written with a T
    // between day and time.
    EXPECT_EQ(dates[0]->Attribute("mom-zapisu"), "2011-03-01T09:00:00");
    EXPECT_EQ(dates[0]->Attribute("operator"), "Lis Anna");
    EXPECT_EQ(dates[0]->Attribute("kateg"), "1");
    EXPECT_EQ(dates[1]->Attribute("przycz-zmiany"), "Zmiana terminu");
    EXPECT_FALSE(first.Child("skreslenie"));
    EXPECT_FALSE(people[1]->Child("kontakt"));
    // This removal falls on April 1, so the March file shows the person as still waiting.
    EXPECT_FALSE(people[1]->Child("skreslenie"));
    // Removed within the month: the person stays on the list, now with the day and the code of the
    // removal.
    EXPECT_EQ(people[2]->Child("skreslenie")->Attribute("data-skresl"), "2011-03-20");
    EXPECT_EQ(people[2]->Child("skreslenie")->Attribute("kod-skresl"), "2");
    // Every entry of the queue is reported in its status.
    EXPECT_EQ(RowsText("SELECT count(*) FROM plan_przyjecie WHERE status_ost = status"), "4");
    (void)struckOffNextDay;
    (void)removedInMarch;

    // An entry without its operator leaves the queue out, and nothing of it is marked.
    db::Execute("UPDATE plan_przyjecie SET status_ost = NULL, status = '2'");
    // The line above clears status_ost and moves every entry to status 2, so each has something
    // new to report. Just one of them then loses its operator.
    db::Execute("UPDATE plan_przyjecie SET uzy_modyf = NULL WHERE id_plan_przyj = :0", waiting);
    ASSERT_TRUE(Export("DEFAULT", 1));
    // The run succeeds without a new file; the one counted here is from the first run.
    EXPECT_EQ(Files().size(), 1);
    EXPECT_TRUE(reports.join("\n").contains(
        "Pacjent: Jan Kowalski PESEL:44051401458\r\nNie podano imienia i nazwiska osoby, która zapisała planowany "
        "termin\r\n"));
    // Three of the four entries had no error, yet none is marked: a queue is reported as a whole
    // or not at all.
    EXPECT_EQ(RowsText("SELECT count(*) FROM plan_przyjecie WHERE status_ost IS NOT NULL"), "0");
}

// The file would hold no queue: none is kept.
TEST_F(LioczExport, AQueueWhoseMarksFailLeavesNoFile)
{
    // The statistics and the entry are both in order, so the refused update of plan_przyjecie is
    // the one thing that can stop this queue.
    const int queue = AddQueue("Poradnia okulistyczna");
    AddStatistics(queue, 7, 2);
    AddEntry(queue, "Kowalski");
    db::Execute(R"(
        CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE 'odmowa'; END$$;
        CREATE TRIGGER refuse BEFORE UPDATE ON plan_przyjecie FOR EACH ROW EXECUTE FUNCTION refuse();
    )");
    // The error stays with the queue and does not fail the run.
    ASSERT_TRUE(Export());
    EXPECT_EQ(Files(), QStringList());
    // The statistics are still at N and the queue has no number, so the queue can be sent again
    // once its marks can be written.
    EXPECT_EQ(RowsText("SELECT status, nr_generacji FROM kolejka_stat"), "N|");
    EXPECT_EQ(RowsText("SELECT nr_generacji FROM kolejka"), "");
    EXPECT_TRUE(reports.contains("Liczba kolejek, które nie zostały wyeksportowane: 1"));
}

TEST_F(LioczExport, AnEntryReportedInItsStatusIsLeftAsItIs)
{
    const int queue = AddQueue("Poradnia okulistyczna");
    AddStatistics(queue, 7, 2);
    const int changed = AddEntry(queue, "Kowalski");
    const int reported = AddEntry(queue, "Nowak");
    // Set before the trigger exists, so this update is not recorded in `touched`.
    db::Execute("UPDATE plan_przyjecie SET status_ost = status WHERE id_plan_przyj = :0", reported);
    db::Execute(R"(
        CREATE TABLE touched (id_plan_przyj integer);
        CREATE FUNCTION touch() RETURNS trigger LANGUAGE plpgsql AS
            $$BEGIN INSERT INTO touched VALUES (NEW.id_plan_przyj); RETURN NEW; END$$;
        CREATE TRIGGER touch BEFORE UPDATE ON plan_przyjecie FOR EACH ROW EXECUTE FUNCTION touch();
    )");
    ASSERT_TRUE(Export());
    ASSERT_EQ(Lists().size(), 1u);
    // Both are reported in their status, and only the one whose status was new to the payer was written.
    EXPECT_EQ(RowsText("SELECT count(*) FROM plan_przyjecie WHERE status_ost = status"), "2");
    // Leaves out entries whose status_ost already equals their status. An update that wrote the
    // same value again would fire the trigger and add the second id here.
    EXPECT_EQ(RowsText("SELECT id_plan_przyj FROM touched"), QString::number(changed));
}

TEST_F(LioczExport, ProcedureQueuesAndTheVersionsFrom413)
{
    // Both queues get statistics, so whether the procedure's queue goes depends on the payer's
    // list alone.
    const int cell = AddQueue("Poradnia okulistyczna");
    const int procedure = AddQueue("Zaćma", "P", "30002");
    AddStatistics(cell, 7, 2);
    AddStatistics(procedure, 3, 1);
    // From 2011 a procedure's queue goes on its own only when the payer lists the procedure so.
    ASSERT_TRUE(Export("4;1.3"));
    // One list, the cell's: procedure 30002 is not yet in ps_sl_kol_proc_ext. The row inserted
    // next is valid from 2011-01-01 and makes it two.
    EXPECT_EQ(Lists().size(), 1u);
    db::Execute("INSERT INTO ps_sl_kol_proc_ext (kod_kol_proc, dt_od, zakres_spraw) VALUES ('30002', '2011-01-01', "
                "'O')");
    db::Execute("UPDATE kolejka_stat SET status = 'N'");
    ASSERT_TRUE(Export("4;1.3"));
    const std::vector<XmlElement> lists = Lists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].Attribute("kod-proc"), "30002");
    // Three attributes in this version; the count would show a fourth, such as the estimated wait
    // of 2;1.1.
    EXPECT_EQ(lists[1].Child("stat-listy-oczek")->children[0].attributes.size(), 3u);
    EXPECT_FALSE(ReadXml(path).HasAttribute("id-inst-odb"));
    // From 4;1.3 the address names the country: Poland for a Polish commune.
    AddEntry(cell, "Kowalski");
    db::Execute("UPDATE pacjent SET asz_kod_teryt = '1061011'");
    ASSERT_TRUE(Export("4;1.3", 1));
    // The procedure's queue has no entries and still gets its list in the persons' file.
    ASSERT_EQ(Lists().size(), 2u);
    EXPECT_EQ(Lists()[0].Child("lista-osob")->children[0].Child("adres")->Attribute("panstwo"), "PL");

    // In 2010 the rule does not apply: the payer's list is emptied and the procedure's queue still
    // goes on its own. The statistics move back a year with the working year, from 2011-03-31 to
    // 2010-03-31.
    AppCtxGeneral().SetWorkYear(2010);
    db::Execute("DELETE FROM ps_sl_kol_proc_ext");
    db::Execute("UPDATE kolejka_stat SET dt_oceny = dt_oceny - interval '1 year'");
    ASSERT_TRUE(Export("4;1.3", 1));
    EXPECT_EQ(Lists().size(), 2u);
}

TEST_F(LioczExport, TheDataTypeIsTheStatisticsUnlessChosenAnd515HoldsItWhateverWasStored)
{
    // An empty first value means that nothing is stored. The version 3;1.2 takes over a stored 1,
    // while 5;1.5 gives 0 in both cases.
    for (const auto& [stored, version, expected] :
         {std::tuple{"", "3;1.2", "0"}, {"1", "3;1.2", "1"}, {"", "5;1.5", "0"}, {"1", "5;1.5", "0"}}) {
        // Cleared in each round, or the value stored in the round before would still be found
        // under export 7.
        db::Execute("DELETE FROM ekspmng_params");
        if (*stored)
            db::Execute("INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (7, 'TYP_DANYCH', :0)", stored);
        // The last argument is the id under which the parameters are stored; it has to match the 7
        // of the insert for the stored value to be found.
        EXPECT_EQ(CreateExporter("LIOCZ", version, 7)->GetFilters().GetValue("TYP_DANYCH").AsString(), expected)
            << version << " with " << stored;
    }
}

TEST_F(LioczExport, In515ACellsQueueListsItsOtherQueuesEntries)
{
    // Three queues of one cell: the cell's own, which the payer's list names by 1100, one of
    // procedure 89001, which no list names, and a deleted one.
    const int cell = AddQueue("Poradnia okulistyczna");
    db::Execute("UPDATE kolejka SET kod_komorki = '1100' WHERE id_kolejki = :0", cell);
    db::Execute("INSERT INTO ps_sl_kol_komorki (kod_kol_komorki, dt_od, zakres_spraw) VALUES ('1100', '2011-01-01', "
                "'O')");
    // Another queue of the cell, created as the queue window creates them, whose procedure is not followed alone.
    const int other = AddQueue("Badanie dna oka", "P", "89001");
    // Gets neither statistics nor entries, so whatever the file says of it comes from the queue
    // being marked as deleted.
    const int deleted = AddQueue("Poradnia zamknięta");
    db::Execute("UPDATE kolejka SET czy_usuniete = 'T' WHERE id_kolejki = :0", deleted);
    AddStatistics(cell, 7, 2);
    AddStatistics(other, 1, 0);
    AddEntry(cell, "Kowalski");
    AddEntry(other, "Nowak");
    // In this test the entries hold the type and the number of the person's identifier themselves,
    // and these are the values looked for in the file.
    db::Execute("UPDATE plan_przyjecie SET pac_typ_id = 'P', pac_id_os = '44051401458' WHERE id_kolejki = :0", cell);
    db::Execute("UPDATE plan_przyjecie SET pac_typ_id = 'P', pac_id_os = '02070803628' WHERE id_kolejki = :0", other);
    ASSERT_TRUE(Export("5;1.5"));

    const std::vector<XmlElement> lists = Lists();
    // Two lists for three queues: the cell's and the deleted one's.
    ASSERT_EQ(lists.size(), 2u) << reports.join("\n").toStdString();
    EXPECT_EQ(lists[0].Attribute("kod-res-7"), "001");
    EXPECT_EQ(lists[0].Attribute("data-oceny"), "2011-03-31");
    const auto parts = ChildrenNamed(*lists[0].Child("stat-listy-oczek"), "podzbior-ocz");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->Attribute("lb-skreslonych-msc"), "0");
    const auto people = ChildrenNamed(*lists[0].Child("lista-osob"), "oczekujacy");
    // One person comes from the cell's own queue and the other from the procedure's, whose entry
    // is carried in the cell's list.
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0]->Child("ident-pacj")->Attribute("id-osoby"), "44051401458");
    EXPECT_EQ(people[1]->Child("ident-pacj")->Attribute("id-osoby"), "02070803628");
    EXPECT_EQ(people[1]->Child("lista")->Attribute("kategoria"), "1");
    // The date is the day of enrolment, March 1, and not the planned June 1.
    EXPECT_EQ(people[1]->Child("lista")->Child("lista-o")->Child("termin")->Attribute("data"), "2011-03-01");
    // The procedure's queue does not go on its own; the deleted queue goes empty.
    EXPECT_EQ(lists[1].Attribute("usun"), "T");
    // The last day of March, although this queue has no statistics row to take a date from.
    EXPECT_EQ(lists[1].Attribute("data-oceny"), "2011-03-31");
    EXPECT_TRUE(lists[1].children.empty());
    // The procedure's queue gets no generation number, even though its entry went out in the
    // cell's list.
    EXPECT_EQ(RowsText("SELECT id_kolejki FROM kolejka WHERE nr_generacji = 1 ORDER BY 1"),
              QString("%1; %2").arg(cell).arg(deleted));
}

TEST(LioczMonth, TheProposedMonthIsThePreviousOneButOnAMonthsLastDayAndInJanuary)
{
    // February 28 is the last day in 2011 and gives 2, but in the leap year 2012 a day is still to
    // come, so it gives 1. In January the month stays 1 and does not go back to December of the
    // year before.
    const std::pair<QDate, int> cases[] = {
        {{2011, 3, 15}, 2}, {{2011, 3, 31}, 3}, {{2011, 1, 20}, 1}, {{2011, 2, 28}, 2}, {{2012, 2, 28}, 1}};
    for (const auto& [today, month] : cases)
        EXPECT_EQ(TEksportLIOCZ_3_1_2::ProposedMonth(today), month) << today.toString().toStdString();
}
