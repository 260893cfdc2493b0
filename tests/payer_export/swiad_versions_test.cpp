/*
 * Exports visits as the SWIAD message in its several versions and checks three results: the XML
 * written, the reports told on the way, and the marks left in the tables. A test shapes its rows
 * by SQL, calls Export, then parses the text and reads it with Path and Attribute. Runs within a
 * test share one database, so a test that sends the same visit again calls Unmark in between.
 * SwiadOf2011 adds a contract of the new settlement model and two visits, one that can be sent and
 * one that is refused.
 */
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/logic/framework/export_journal.h"
#include "payer_export/logic/swiad/swiad_versions.h"
#include "payer_export/swiad_fixture.h"
#include "settlement/logic/visit_reporting.h"

namespace {

/// A run of one version of the services message for March.
struct VersionRun {
    // What Execute returned. It tells nothing of how many visits were sent, so the tests also look
    // for the count in the reports.
    bool done = false;
    // Goes into Execute as the folder to write to and comes back as the path of the file written.
    QString path;
    // The texts told during the run, one per line and without the percentages. The tests print
    // them when an assertion fails, since they say why a visit was refused.
    QString reports;
    // The raw bytes of the file, empty if it could not be opened.
    QByteArray text;
};

} // namespace

// Adds to the export fixture what a comparison of versions needs: a visit acceptable to the later
// ones, a run that gathers its results, a way to send the same visit twice, and lookups in the
// parsed message that survive a missing element.
class SwiadVersions : public SwiadExport {
protected:
    /// A visit as the later versions want it: its service named by its own id, with the dictionary's version.
    int AddLaterVisit(const QString& surname, const QString& pesel)
    {
        const int visit = AddVisit(surname, pesel);
        // Setting id_ps to the visit's own id is what lets a test expect the visit's id as
        // id-swiad of the service.
        db::Execute("UPDATE opieka SET id_ps = id_opi, kod_swiadcz_wersja = '1' WHERE id_opi = :0", visit);
        return visit;
    }

    // Runs the exporter the factory gives for the version, written as "version;subversion" or
    // "DEFAULT". It asserts nothing itself: a failed or refused run still comes back with its
    // reports, so the caller can test for a refusal as well as for success.
    VersionRun Export(const QString& version)
    {
        const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("SWIAD", version, 1);
        // The visits of these tests begin on 5 March, so the month filter has to be 3 for them to
        // be chosen.
        exporter->GetFilters().Find("MIESIAC")->SetValue(3);
        VersionRun run{.path = Folder()};
        QStringList reports;
        // The callback runs while Execute is working and writes to the local list by reference, so
        // the list has to outlive the call. Percentages are left out because they would bury the
        // messages the tests search for.
        run.done = exporter->Execute(run.path, [&](ProgressKind kind, const QString& text, int) {
            if (kind != ProgressKind::Percent)
                reports << text;
        });
        run.reports = reports.join("\n");
        // Opened only after Execute, when run.path names the file and no longer the folder.
        if (QFile file(run.path); file.open(QIODevice::ReadOnly))
            run.text = file.readAll();
        return run;
    }

    /// What a run marked goes back, so that the next version sends the same visit.
    static void Unmark()
    {
        // Has no WHERE, so it resets each visit and, below, each position. It leaves alone the
        // status of entitlement documents and decisions and the archived copies of positions; a
        // test that needs those as they were has to restore them itself.
        db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 0, eksp_nr_wersji_rozl = 0, status_eksp = NULL, "
                    "nr_generacji = NULL");
        db::Execute("UPDATE ps_rozliczenia SET nr_generacji = NULL, nr_wersji_eksp = NULL");
    }

    // Walks down one child name at a time and returns null as soon as a step is missing; the
    // remaining names are then skipped. An empty path gives the starting element. The result
    // points into the tree passed in, so the parsed message must be kept as long as the pointer is
    // used.
    static const XmlElement* Path(const XmlElement& from, const QStringList& path)
    {
        const XmlElement* at = &from;
        for (const QString& child : path)
            if (at)
                at = at->Child(child);
        return at;
    }
    // A missing element gives a text such as "<zestaw-swiadczen/pacjent missing>" in place of a
    // value. A comparison then fails showing the path that was not found, and the test goes on
    // without dereferencing null.
    static QString Attribute(const XmlElement& from, const QStringList& path, const QString& attribute)
    {
        const XmlElement* element = Path(from, path);
        return element ? element->Attribute(attribute) : "<" + path.join("/") + " missing>";
    }
};

// Sends one and the same visit in three versions and checks in each a few attributes that matter
// there. The table holds only those values, so a new version needs one more row and not a new
// test.
TEST_F(SwiadVersions, OneVisitInEachVersion)
{
    const int visit = AddLaterVisit("Kowalski", "44051401458");
    // Grouped: its units come from the grouper's tariff.
    db::Execute("UPDATE ps_rozliczenia SET nr_wersji_grupera = '1', taryfa = 1.2, krotnosc = 2, waga_efekt = 1.5, "
                "nr_wersji = 3, spec_rozl = 'ZD'");
    const QStringList episode = {"zestaw-swiadczen", "dane-zestawu"};
    const QStringList position = episode + QStringList{"swiadczenie", "pozycja-rozl", "dane-poz-rozl"};
    struct Case {
        const char* version;
        // Searched for in the raw text and not in the parsed tree, so the order of the two
        // attributes and the single space between them count. The leading space keeps the first
        // wersja from matching the end of a prefixed name.
        const char* header;
        // Path from the root, attribute and expected value, each compared by Attribute.
        std::vector<std::tuple<QStringList, QString, QString>> values;
    };
    const std::vector<Case> cases = {
        {"3;1.3",
         R"( wersja="3" nfz:wersja="1.3")",
         {{episode, "charakter", "0"},
          {position, "lb-jedn-rozlicz", "3.6"},
          {position, "taryfa", "1.2"},
          {position, "specj-rozlicz", "ZD"}}},
        {"4;1.4",
         R"( wersja="4" nfz:wersja="1.4")",
         {{episode + QStringList{"swiadczenie", "personel-real"}, "typ", "1"},
          {episode + QStringList{"swiadczenie", "personel-real"}, "wartosc", "5425740"},
          {episode + QStringList{"swiadczenie"}, "id-swiad", QString::number(visit)}}},
        {"5;1.5",
         R"( wersja="5" nfz:wersja="1.5")",
         {{episode, "swiad-ratuj-zycie", "N"},
          {episode, "charakter", "0"},
          {episode + QStringList{"swiadczenie"}, "usun", "N"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Without this the second and third version would meet a visit already marked by the run
        // before. It also empties nr_wersji_eksp, so the value checked for 5;1.5 can only come
        // from that run.
        Unmark();
        const VersionRun run = Export(c.version);
        // An ASSERT leaves the whole test function, so a failed run in one version also stops the
        // versions after it. The EXPECT checks below let the loop go on.
        ASSERT_TRUE(run.done) << run.reports;
        ASSERT_TRUE(run.reports.contains("Liczba zestawów świadczeń wyeksportowanych poprawnie: 1")) << run.reports;
        EXPECT_TRUE(run.text.contains(c.header)) << run.text.left(600).toStdString();
        const XmlElement message = ParseXml(run.text);
        for (const auto& [path, attribute, value] : c.values)
            EXPECT_EQ(Attribute(message, path, attribute), value) << path.join("/") << " " << attribute;
        // The receiving institution's id is on the root element up to 4;1.4 and gone in 5;1.5. The
        // cases before this one check that it is there.
        if (QString(c.version) == u"5;1.5") {
            EXPECT_FALSE(message.HasAttribute("id-inst-odb"));
            // What was exported is the version sent.
            EXPECT_EQ(RowsText("SELECT nr_wersji, nr_wersji_eksp FROM ps_rozliczenia"), "3|3");
        } else {
            EXPECT_TRUE(message.HasAttribute("id-inst-odb"));
        }
    }
}

// A position settled on the basis AL points to a document of the patient. The message must carry
// that document under the patient's entitlement, and the position must refer to it by the same id.
// The second half takes the document away and expects a refusal.
TEST_F(SwiadVersions, AVisitOnAnotherEntitlementNamesItsDocument)
{
    const int visit = AddLaterVisit("Kowalski", "44051401458");
    const int patient = db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit);
    // The address is filled in because the message is expected to write it for this patient; the
    // four parts are compared below as one text.
    db::Execute("UPDATE pacjent SET asz_miasto = 'Siennica', asz_nr_domu = '7', asz_nr_lokalu = '2', "
                "asz_kod_poczt = '05-332', asz_kod_teryt = '1412052' WHERE id_pac = :0",
                patient);
    // The issuing doctor is given as the id 601, but the message has to name him by his licence
    // number, which the check on npwz expects as 5425740.
    const int document = db::Scalar<int>(R"(
        INSERT INTO pac_dokum_upraw (id_pac, r_upraw, nazwa, nr_dokum, podmiot_wyst, id_lekarza, dt_wyst)
        VALUES (:0, 'AL', 'Zaświadczenie o ubezwłasnowolnieniu', 'Z/1', 'MOPS Siennica', 601, '2010-02-01')
        RETURNING id_dok)",
                                         patient);
    // The basis and the document are set together: the same basis with an empty id_dok is what the
    // second half shows being refused.
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = 'AL', id_dok = :0", document);

    const VersionRun run = Export("5;1.5");
    ASSERT_TRUE(run.done);
    ASSERT_TRUE(run.reports.contains("wyeksportowanych poprawnie: 1")) << run.reports;
    const XmlElement message = ParseXml(run.text);
    const QStringList patientPart = {"zestaw-swiadczen", "dane-zestawu", "pacjent"};
    const QString id = QString::number(document);
    EXPECT_EQ(Attribute(message, patientPart + QStringList{"uprawnienie"}, "id-upraw"), id);
    EXPECT_EQ(Attribute(message, patientPart + QStringList{"uprawnienie"}, "tytul-uprawn"), "AL");
    EXPECT_EQ(Attribute(message, patientPart + QStringList{"uprawnienie", "dokument", "dokum-inne-upraw"}, "nazwa"),
              "Zaświadczenie o ubezwłasnowolnieniu");
    EXPECT_EQ(Attribute(message, patientPart + QStringList{"uprawnienie", "dokument", "dokum-inne-upraw"}, "npwz"),
              "5425740");
    const QStringList address = patientPart + QStringList{"dane-osob", "adres"};
    // Joined by bars so that one comparison covers the four attributes and a failure shows them
    // side by side.
    EXPECT_EQ(Attribute(message, address, "teryt") + "|" + Attribute(message, address, "nr-domu") + "|" +
                  Attribute(message, address, "nr-lok") + "|" + Attribute(message, address, "miejscowosc"),
              "1412052|7|2|Siennica");
    // The position carries the same id-upraw as the patient's entitlement, which ties the two
    // parts of the message together.
    EXPECT_EQ(Attribute(message, {"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "pozycja-rozl", "dane-poz-rozl"},
                        "id-upraw"),
              id);
    // Sending the visit also marks its document, not just the visit and its positions.
    EXPECT_EQ(RowsText("SELECT status FROM pac_dokum_upraw"), "E");

    // Without its document the basis refuses the visit, and nothing is marked.
    Unmark();
    // Unmark does not touch this table, so the document's status from the first run is put back by
    // hand.
    db::Execute("UPDATE pac_dokum_upraw SET status = 'A'");
    db::Execute("UPDATE ps_rozliczenia SET id_dok = NULL");
    const VersionRun refused = Export("5;1.5");
    EXPECT_TRUE(refused.reports.contains("Brak dokumentu uprawniającego dla podstawy ubezpieczenia: AL."))
        << refused.reports;
    // RowsText gives a null as an empty text. Unmark had cleared the status, so an empty result
    // shows that the refused run did not set it again.
    EXPECT_EQ(RowsText("SELECT status_eksp FROM opieka_eksport"), "");
}

// Turns the visit into a stay by r_wizyty = 'H' and gives it a register entry, a discharge, a
// dysfunction and two causes. The message must then be of type S and hold a hospitalizacja part in
// which the rows of these tables are nested.
TEST_F(SwiadVersions, AStayIsDischargedWithItsCauses)
{
    const int visit = AddLaterVisit("Kowalski", "44051401458");
    // ON CONFLICT DO NOTHING lets the test run whether or not the dictionary already holds these
    // two diagnoses.
    db::Execute(R"(
        INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ICD10', 'I10', 'Nadciśnienie'),
                                                                 ('ICD10', 'E11', 'Cukrzyca') ON CONFLICT DO NOTHING;
        INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nr_ksiegi) VALUES ('KG1', 'GLO', '12');
    )");
    // The stay runs from 5 to 8 March. The admission date expected below is the visit's own
    // beginning, which is not changed here.
    db::Execute("UPDATE opieka SET r_wizyty = 'H', tryb_przyj_skier = '2', dt_do = '2010-03-08 12:00' "
                "WHERE id_opi = :0",
                visit);
    db::Execute("INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr, tryb_wypisu, reh_gmfcs) "
                "VALUES (:0, 'KG1', 2010, 15, '1', 3)",
                visit);
    db::Execute("INSERT INTO dysfunkcje (id_opi, rodzaj, typ_oceny, stopien) VALUES (:0, 'R1', '1', 2)", visit);
    // znacz_chor decides where a cause goes: the ZAS row becomes the attribute przyczyna-glowna of
    // the discharge, the WS1 row a child element przyczyny-wsp.
    db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor) VALUES (:0, 'ROWYP', 'I10', 'ZAS'), "
                "(:0, 'ROWYP', 'E11', 'WS1')",
                visit);

    const VersionRun run = Export("5;1.5");
    ASSERT_TRUE(run.done);
    ASSERT_TRUE(run.reports.contains("wyeksportowanych poprawnie: 1")) << run.reports;
    const XmlElement message = ParseXml(run.text);
    EXPECT_EQ(Attribute(message, {"zestaw-swiadczen"}, "typ"), "S");
    const QStringList stay = {"zestaw-swiadczen", "dane-zestawu", "hospitalizacja"};
    EXPECT_EQ(Attribute(message, stay + QStringList{"ksiega"}, "nr"), "12");
    EXPECT_EQ(Attribute(message, stay + QStringList{"przyjecie"}, "data"), "2010-03-05");
    const XmlElement* discharge = Path(message, stay + QStringList{"wypis"});
    // Stops here when the discharge is missing, because the lines below dereference the pointer.
    ASSERT_TRUE(discharge);
    EXPECT_EQ(discharge->Attribute("tryb"), "1");
    EXPECT_EQ(discharge->Attribute("przyczyna-glowna"), "I10");
    QStringList causes;
    // Lists each child of the discharge and not just the one looked for, so an extra or repeated
    // element fails the comparison too.
    for (const XmlElement& child : discharge->children)
        causes << child.name + "=" + child.Attribute("przyczyna-wsp");
    EXPECT_EQ(causes.join(","), "przyczyny-wsp=E11");
    // The stationary rehabilitation is part of the admission.
    const QStringList rehabilitation = stay + QStringList{"przyjecie", "reh-stac"};
    EXPECT_EQ(Attribute(message, rehabilitation + QStringList{"ocena"}, "gmfcs"), "3");
    EXPECT_EQ(Attribute(message, rehabilitation + QStringList{"ocena-pb", "dysfunkcja"}, "stopien"), "2");
    // One above the upper limit of the range 1-4. CheckOnly gives the complaints as text without
    // writing a file, and it reports on this visit although the run above has already sent and
    // marked it.
    db::Execute("UPDATE dysfunkcje SET stopien = 5");
    EXPECT_TRUE(CreateExporter("SWIAD", "5;1.5", 1)
                    ->CheckOnly({visit, 0})
                    .contains("Stopień dysfunckji musi być liczbą z zakresu 1-4"));
}

// A visit with r_wizyty = 'R' takes its call from ksiega_rat_med. Checked are the times, the
// choice between the two ways a call can end, and the team, for which each member is named by the
// number he has.
TEST_F(SwiadVersions, ARescueCallNamesItsTeam)
{
    const int visit = AddLaterVisit("Kowalski", "44051401458");
    // The second member is entered without a licence number, so the message has to fall back on
    // his PESEL. That is why the expected team is "1:5425740,2:44051401458": type 1 with a licence
    // number, type 2 with a PESEL.
    db::Execute(R"(
        INSERT INTO lekarz (id_lekarza, nazwisko, imie, pesel, r_personelu) VALUES (602, 'Sowa', 'Ewa', '44051401458', '22');
        UPDATE opieka SET r_wizyty = 'R';
    )");
    // Both an end at 10:00 and a handover at 09:50 are recorded. With rat_tryb_zakoncz = '3' only
    // the handover may be written, so the row must hold both times for the check below to mean
    // anything.
    db::Execute(R"(
        INSERT INTO ksiega_rat_med (id_opi, ks_rat_rok, ks_rat_nr, rat_przycz_wyjazdu, rat_nr_powiadomienia,
                                    rat_kod_zespolu, rat_dt_powiadomienia, rat_dt_przekaz_dysp, rat_dt_wyjazdu,
                                    rat_dt_przybycia, rat_dt_zakoncz, rat_dt_przekaz_opieki, rat_tryb_zakoncz,
                                    rat_personel_1, rat_personel_2)
        VALUES (:0, 2010, 4, 'N', 'P/7', 'Z1', '2010-03-05 09:00', '2010-03-05 09:02', '2010-03-05 09:04',
                '2010-03-05 09:20', '2010-03-05 10:00', '2010-03-05 09:50', '3', 601, 602))",
                visit);
    const VersionRun run = Export("5;1.5");
    ASSERT_TRUE(run.reports.contains("wyeksportowanych poprawnie: 1")) << run.reports;
    const XmlElement message = ParseXml(run.text);
    const XmlElement* rescue = Path(message, {"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "ratownictwo"});
    ASSERT_TRUE(rescue);
    // Handed over to an emergency ward: the handover ends it.
    EXPECT_EQ(rescue->Attribute("oddzial-ratunkowy-przek"), "2010-03-05T09:50:00");
    EXPECT_FALSE(rescue->HasAttribute("zakonczenie-czynnosci"));
    EXPECT_EQ(rescue->Attribute("wyjazd"), "2010-03-05T09:04:00");
    QStringList team;
    // Every child of the element is taken as a team member, in the order written, so the
    // comparison also fixes the order of the team.
    for (const XmlElement& member : rescue->children)
        team << member.Attribute("typ") + ":" + member.Attribute("wartosc");
    EXPECT_EQ(team.join(","), "1:5425740,2:44051401458");

    db::Execute("UPDATE ksiega_rat_med SET rat_personel_2 = NULL");
    // Counts the complaint instead of searching for it: it speaks of both members in one sentence
    // and must appear once, not once for each.
    EXPECT_EQ(CreateExporter("SWIAD", "5;1.5", 1)
                  ->CheckOnly({visit, 0})
                  .count("Nie podano czł. zespołu ratunkowego nr 1 lub nr 2"),
              1);
}

// The second visit was ordered inside the institution by the first, which had itself been referred
// from outside. 3;1.2 writes the visit's own referral; 3;1.3 follows id_opi_skier and writes the
// referral of the ordering visit.
TEST_F(SwiadVersions, AContinuedVisitIsReferredAsTheVisitItContinues)
{
    const int ordering = AddLaterVisit("Kowalski", "44051401458");
    const int visit = AddLaterVisit("Nowak", "02070803628");
    const int first = db::Scalar<int>("INSERT INTO instytucja (nazwa) VALUES ('Szpital Powiatowy') RETURNING id_inst");
    const int own = db::Scalar<int>("INSERT INTO instytucja (nazwa) VALUES ('Przychodnia Rejonowa') RETURNING id_inst");
    // Placeholders are bound by number and not by their place in the text: :0 is the visit and :1
    // the institution, although :1 stands first. czy_eksport = false keeps this visit out of the
    // run, so the message holds one episode and the count of 1 below is right.
    db::Execute("UPDATE opieka SET dt_skier = '2010-02-20', id_inst_kier = :1, czy_eksport = false WHERE id_opi = :0",
                ordering, first);
    // typ_zlec and id_opi_skier make this a continuation. Its own date and institution differ from
    // those of the ordering visit, so the result shows which of the two referrals was taken.
    db::Execute("UPDATE opieka SET czy_skierowanie = true, typ_zlec = 'I', dt_skier = '2010-03-01', id_inst_kier = :1, "
                "id_opi_skier = :2 WHERE id_opi = :0",
                visit, own, ordering);
    for (const auto& [version, expected] :
         {std::pair{"3;1.2", "2010-03-01|Przychodnia Rejonowa"}, std::pair{"3;1.3", "2010-02-20|Szpital Powiatowy"}}) {
        SCOPED_TRACE(version);
        Unmark();
        const VersionRun run = Export(version);
        ASSERT_TRUE(run.reports.contains("wyeksportowanych poprawnie: 1")) << run.reports;
        const XmlElement message = ParseXml(run.text);
        const QStringList order = {"zestaw-swiadczen", "dane-zestawu", "zlecenie"};
        EXPECT_EQ(Attribute(message, order, "data") + "|" +
                      Attribute(message, order + QStringList{"instyt-zlec"}, "nazwa"),
                  expected);
    }
}

/// The common setting of 2011: branch 07, provider 070001, installation INST1, the namespaces set, and the contract
/// U2 of the new settlement model with a unit that needs an ICD-9 procedure.
class SwiadOf2011 : public SwiadVersions {
protected:
    // Runs anew before each test of the class. The year and the settings come first, then the
    // contract with its package and plan, then the visits, which are created in 2010 and moved to
    // the new year and contract by the updates that follow.
    SwiadOf2011()
    {
        AppCtxGeneral().SetWorkYear(2011);
        WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "070001");
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "INST1");
        WriteSetting("SYSTEM.NFZExpImp\\NS_KOMUNIKATU", 'X', "http://swiad.test.invalid/komunikat");
        WriteSetting("SYSTEM.NFZExpImp\\NS_NFZ", 'X', "http://swiad.test.invalid/nfz");
        // Two units are put into package 15: the first is marked as a treatment scheme, the second
        // as needing an ICD-9 procedure. generate_series gives the plan one row for each month
        // from 1 to 12, so March is covered.
        db::Execute(R"(
            INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, kod_res_7, miesiac_od, miesiac_do)
            VALUES ('POR1', '0001', 2011, '001', 1, 12);
            INSERT INTO ps_umowy (umowa_rok, umowa_nr, model_rozl) VALUES (2011, 'U2', 1);
            INSERT INTO ps_pakiety (rok, id_pakietu) VALUES (2011, 15);
            INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, nazwa, icd9, schem_lecz)
            VALUES (2011, '5.01.00.0000001', 'Porada', NULL, 'T'), (2011, '5.01.00.0000002', 'Zabieg', 'T', NULL);
            INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_efekt)
            VALUES (2011, 15, '5.01.00.0000001', 1), (2011, 15, '5.01.00.0000002', 1);
            INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                      umowa_liczba, umowa_cena, okres_rozl, schemat_rozl)
            SELECT 2011, 'U2', 'P1', '02.1100.001.02', 1, m, 15, 10, 10, 'R', 'PLNR' FROM generate_series(1, 12) m;
        )");
        good = AddLaterVisit("Kowalski", "44051401458");
        faulty = AddLaterVisit("Nowak", "02070803628");
        // Visits are created with dates in March 2010; a year is added to keep day and hour, so
        // they fall on 5 March 2011. The positions get their dates, year and contract separately
        // below.
        db::Execute(R"(UPDATE opieka SET dt_od = dt_od + interval '1 year', dt_do = dt_do + interval '1 year',
                                         data_wprow = data_wprow + interval '1 year')");
        db::Execute(R"(UPDATE ps_rozliczenia SET umowa_rok = 2011, umowa_nr = 'U2', data_od = data_od + 1,
                              data_do = data_do + 1, rok_rozl = 2011)");
        db::Execute("UPDATE ps_rozliczenia SET data_od = '2011-03-05', data_do = '2011-03-05'");
        // The visit has no ICD-9 procedure, so this unit is what makes it fail. The other visit
        // stays on its unit and can be sent.
        db::Execute("UPDATE ps_rozliczenia SET kod_jedn = '5.01.00.0000002' WHERE id_opi = :0", faulty);
        // The good visit's unit is a treatment scheme: its drug's data.
        db::Execute(R"(UPDATE ps_rozliczenia SET id_schematu = '77', typ_param = 'M', chem_masa = 70, dawka = 1.5,
                              podane_do_domu = 'N' WHERE id_opi = :0)",
                    good);
    }

    // Id of the visit that passes the checks and is sent. Created first, so it also comes first
    // where rows are ordered by id_opi.
    int good = 0;
    // Id of the visit that is refused for its missing ICD-9 procedure. The tests use it to show
    // that a refusal leaves no export status and does not stop the other visit.
    int faulty = 0;
};

// With no version named, the year 2011 leads to 6;4.0. The run must write the good visit, report
// the faulty one and still finish as done.
TEST_F(SwiadOf2011, TheNewModelsVisitsOfMarchGoInTheLatestVersion)
{
    const std::unique_ptr<IRN_Eksporty> chosen = CreateExporter("SWIAD", "DEFAULT", 1);
    EXPECT_EQ(chosen->GetVersion() + ";" + chosen->GetSubVersion(), "6;4.0");
    // An empty callback is accepted, for callers who do not want the notices told.
    EXPECT_TRUE(chosen->CanExport({}));

    const VersionRun run = Export("DEFAULT");
    ASSERT_TRUE(run.done) << run.reports;
    EXPECT_EQ(QFileInfo(run.path).fileName(), "070001_INST1_3_SWIAD1.xml");
    EXPECT_TRUE(run.text.contains(R"( wersja="6" nfz:wersja="4.0")")) << run.text.left(600).toStdString();
    const XmlElement message = ParseXml(run.text);
    EXPECT_EQ(message.name, "komunikat");
    const auto episodes = Episodes(message);
    // Stops here if the number is not one, because the next line takes the first element.
    ASSERT_EQ(episodes.size(), 1u) << run.reports;
    EXPECT_EQ(episodes[0]->Attribute("id-zest-swiad"), QString::number(good));
    EXPECT_TRUE(run.reports.contains("Brak procedury ICD9.")) << run.reports;
    // Both visits have a row in opieka_eksport, but only the one sent has a status; the faulty one
    // ends with an empty value after the bar.
    EXPECT_EQ(RowsText("SELECT id_opi, status_eksp FROM opieka_eksport ORDER BY id_opi"),
              QString::number(good) + "|E; " + QString::number(faulty) + "|");
    // A service is its id and mark with its data inside.
    const QStringList service = {"zestaw-swiadczen", "dane-zestawu", "swiadczenie"};
    EXPECT_EQ(Attribute(message, service, "usun"), "N");
    EXPECT_EQ(Attribute(message, service + QStringList{"dane-swiadczenia"}, "kod-swiad"), "4.1");
    EXPECT_EQ(Attribute(message, service + QStringList{"dane-swiadczenia", "pozycja-rozl", "dane-poz-rozl"}, "miesiac"),
              "03");
}

// The EU document holds two addresses, a residence abroad and one in Poland. For a newborn marked
// by eksp_nn the older version writes both, and from 5;1.5 on the residence abroad is left out
// while the Polish address stays.
TEST_F(SwiadOf2011, ANewbornKnownByNoNumberGoesWithoutTheResidenceOfHisEuDocumentFrom515On)
{
    WriteSetting("SYSTEM.NFZEXP\\DANEOSOB_NOWORODEK", 'X', "1");
    const int patient = db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", good);
    // The os_adrw columns carry the address abroad and the os_adrt columns the one in Poland.
    // Different towns make it possible to tell in the result which of the two was written.
    const int document = db::Scalar<int>(R"(
        INSERT INTO dokument_ue (dok_rodzaj, form_nr, form_data_od, form_data_do, inst_ue_kraj, inst_ue_kod, os_nr_ewid,
                                 os_adrw_panstwo, os_adrw_miasto, os_adrw_nr, os_adrt_teryt, os_adrt_kodp,
                                 os_adrt_miejsc, os_adrt_nrd)
        VALUES ('E', 'EK/1', '2011-01-01', '2011-12-31', 'DE', 'AOK1', 'DE-123', 'DE', 'Berlin', '5', '1465011',
                '00-001', 'Warszawa', '1') RETURNING id_dok_ue)");
    db::Execute("INSERT INTO pac_dok_ue (id_pac, id_dok_ue) VALUES (:0, :1)", patient, document);
    db::Execute("UPDATE opieka SET eksp_nn = '1' WHERE id_opi = :0", good);
    // The position is settled on the EU document itself, so the document has to be inserted and
    // its id known before this line.
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = 'UE', dok_ue_podst_re = :0 WHERE id_opi = :1", document,
                good);
    for (const auto& [version, expected] : {std::pair{"4;1.4", "NN adres:Berlin adres-w-polsce:Warszawa"},
                                            {"5;1.5", "NN adres-w-polsce:Warszawa"},
                                            {"5;2.0", "NN adres-w-polsce:Warszawa"},
                                            {"6;3.0", "NN adres-w-polsce:Warszawa"},
                                            {"6;4.0", "NN adres-w-polsce:Warszawa"}}) {
        SCOPED_TRACE(version);
        Unmark();
        const VersionRun run = Export(version);
        const XmlElement message = ParseXml(run.text);
        const XmlElement* part = nullptr;
        // The episode is found by its id and not taken as the first, so the result does not depend
        // on whether the second visit is in the message or where it stands.
        for (const XmlElement* episode : Episodes(message))
            if (episode->Attribute("id-zest-swiad") == QString::number(good))
                part = Path(*episode, {"dane-zestawu", "pacjent"});
        ASSERT_TRUE(part) << run.reports.toStdString();
        // Begins with the kind of identifier, NN for this newborn, followed by one "element:town"
        // for each address in the order written, for example "NN adres:Berlin
        // adres-w-polsce:Warszawa".
        QStringList told{Attribute(*part, {"ident-pacj"}, "typ-id")};
        if (const XmlElement* personal = part->Child("dane-osob"))
            for (const XmlElement& address : personal->children)
                told << address.name + ":" + address.Attribute("miejscowosc");
        EXPECT_EQ(told.join(" "), expected);
    }
}

// Positions can come from another installation, where ids are counted separately, so an id is
// meaningful only together with nr_inst_rum. Here a foreign id equals the id of a local position,
// and the lists of the local one must not slip into the message.
TEST_F(SwiadOf2011, APositionOfAnotherInstallationSendsItsOwnListsOnly)
{
    // Recorded at INST2, where its id names the faulty visit's position here.
    const int other = db::Scalar<int>("SELECT id_rozliczenia FROM ps_rozliczenia WHERE id_opi = :0", faulty);
    // The entries of a list are separated by a bar and the fields of an entry by a caret:
    // "1^AB12|4^CD34" is two consents, written as zgoda-plat(1,AB12) and zgoda-plat(4,CD34). Again
    // :0 is the good visit and :1 the id of the other position.
    db::Execute(R"(UPDATE ps_rozliczenia SET nr_inst_rum = 'INST2', id_rozliczenia_ps = :1,
                          sygn_pisma_zgody = '1^AB12|4^CD34', dokumenty_dod = 'P1^D77^2', fakt_zak = '5260250995^FV/1^3'
                    WHERE id_opi = :0)",
                good, other);
    // Values that must not be found in the output. If the lists were looked up by the bare id,
    // ZZ99 or X would appear in the result.
    db::Execute("UPDATE ps_rozliczenia SET sygn_pisma_zgody = '9^ZZ99', dokumenty_dod = 'X^X^1', fakt_zak = '1^X^1' "
                "WHERE id_rozliczenia = :0",
                other);
    const VersionRun run = Export("6;4.0");
    ASSERT_TRUE(run.done) << run.reports;
    const XmlElement message = ParseXml(run.text);
    const XmlElement* data = Path(message, {"zestaw-swiadczen", "dane-zestawu", "swiadczenie", "dane-swiadczenia",
                                            "pozycja-rozl", "dane-poz-rozl"});
    ASSERT_TRUE(data) << run.reports;
    // Flattens two levels into "name(values)". An inner element gets a leading space, which
    // together with the joining space makes two. So the double space before faktura-zakup in the
    // expected text means that the invoice lies inside chemioterapia, and dokument likewise inside
    // dod-dok, which has no attributes of its own.
    QStringList written;
    for (const XmlElement& child : data->children) {
        QStringList values;
        for (const auto& [name, value] : child.attributes)
            values << value;
        written << child.name + "(" + values.join(",") + ")";
        for (const XmlElement& inner : child.children) {
            QStringList innerValues;
            for (const auto& [name, value] : inner.attributes)
                innerValues << value;
            written << " " + inner.name + "(" + innerValues.join(",") + ")";
        }
    }
    EXPECT_EQ(written.join(" "), "zgoda-plat(1,AB12) zgoda-plat(4,CD34) chemioterapia(77,M,70.0000,N,1.5)  "
                                 "faktura-zakup(5260250995,FV/1,3) dod-dok()  dokument(P1,D77,2)");
}

// Covers the factory: each listed version must give an exporter that reports the same two numbers,
// a setting can choose what DEFAULT means, and an unknown version ends in an error.
TEST_F(SwiadExport, EachVersionIsListedAndTheDefaultFollowsTheYear)
{
    for (const char* version : {"3;1.2", "3;1.3", "4;1.4", "5;1.5", "5;2.0", "6;3.0", "6;4.0"}) {
        const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("SWIAD", version, 1);
        EXPECT_EQ(exporter->GetVersion() + ";" + exporter->GetSubVersion(), version);
    }
    // With this setting present DEFAULT gives the version named in it, here 4;1.4.
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD", 'X', "4;1.4");
    EXPECT_EQ(CreateExporter("SWIAD", "DEFAULT", 1)->GetSubVersion(), "1.4");
    QString told;
    // CanExport says yes and still tells a notice: 5;2.0 sends only visits under contracts of the
    // new model. The callback keeps the last text told.
    EXPECT_TRUE(
        CreateExporter("SWIAD", "5;2.0", 1)->CanExport([&](ProgressKind, const QString& text, int) { told = text; }));
    EXPECT_EQ(told, "Eksport w wersji 5;2.0 spowoduje wysyłkę TYLKO świadczeń dla umów z nowym modelem rozliczeń.");
    try {
        CreateExporter("SWIAD", "6;5.0", 1);
        // Reached only if the factory did not throw; the test would otherwise pass without having
        // seen the error.
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "Eksport komunikatu SWIAD w wersji 6;5.0 nie jest dostępny.");
    }
}

// The position rests on basis N and points to a decision of a commune. The decision becomes the
// patient's entitlement, its id is the id-upraw, and the commune is named as the paying body by
// kod_gminy and not by the text in organ.
TEST_F(SwiadOf2011, ACommunesDecisionIsNamedByItsCode)
{
    const int patient = db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", good);
    const int decision = db::Scalar<int>(R"(
        INSERT INTO decyzja (id_pac, numer, dt_od, dt_do, organ, kod_gminy, status)
        VALUES (:0, 'D/5', '2011-03-01', '2011-05-31', 'Wójt Gminy Siennica', '1412052', 'A') RETURNING id_dec)",
                                         patient);
    // The basis and the decision belong together. The update is limited to the good visit; the
    // faulty one is refused in any case, so the count below stays 1.
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = 'N', id_dec = :1 WHERE id_opi = :0", good, decision);
    // Not insured, the patient is named with his address.
    db::Execute("UPDATE pacjent SET asz_miasto = 'Siennica', asz_nr_domu = '7', asz_kod_poczt = '05-332', "
                "asz_kod_teryt = '1412052' WHERE id_pac = :0",
                patient);
    const VersionRun run = Export("6;4.0");
    ASSERT_TRUE(run.reports.contains("wyeksportowanych poprawnie: 1")) << run.reports;
    const XmlElement message = ParseXml(run.text);
    const QStringList entitlement = {"zestaw-swiadczen", "dane-zestawu", "pacjent", "uprawnienie"};
    EXPECT_EQ(Attribute(message, entitlement, "id-upraw"), QString::number(decision));
    EXPECT_EQ(Attribute(message, entitlement + QStringList{"podmiot-fin", "gmina"}, "teryt"), "1412052");
    const XmlElement* document = Path(message, entitlement + QStringList{"dokument", "decyzja"});
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Attribute("numer") + "|" + document->Attribute("data-od"), "D/5|2011-03-01");
    // The row does have an end date, 31 May, but in this version the message must not carry it.
    EXPECT_FALSE(document->HasAttribute("data-do"));
    // As with entitlement documents, a decision that was sent gets the status E.
    EXPECT_EQ(RowsText("SELECT status FROM decyzja"), "E");
}

// Goes through the ways a patient can be identified and entitled: by a settled position, by the
// visit's own insurer, by an EU document or by PESEL. Validity is judged on the first day of the
// visit, 5 March 2010, so documents starting on 1 and 6 March fall on either side of it.
TEST_F(SwiadVersions, ThePatientIsNamedAndEntitledByHisBasisOnTheVisitsFirstDay)
{
    // Visits without settled positions go too.
    WriteSetting("SYSTEM.NFZExpImp\\EkspBezRozliczen", 'X', "1");
    const int visit = AddLaterVisit("Kowalski", "44051401458");
    const int patient = db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit);
    db::Execute("UPDATE pacjent SET asz_miasto = 'Siennica', asz_nr_domu = '7', asz_kod_poczt = '05-332', "
                "asz_kod_teryt = '1412052' WHERE id_pac = :0",
                patient);
    // Creates a document valid from the given day to the end of 2010, links it to the patient and
    // returns its id as text, ready to be put into the expected result.
    const auto euDocument = [&](const char* from) {
        const int document = db::Scalar<int>(R"(
            INSERT INTO dokument_ue (dok_rodzaj, form_nr, form_data_od, form_data_do, inst_ue_kraj, inst_ue_kod,
                                     os_nr_ewid, os_adrw_panstwo, os_adrw_miasto, os_adrw_nr, os_adrt_teryt,
                                     os_adrt_kodp, os_adrt_miejsc, os_adrt_nrd)
            VALUES ('E', 'EK/1', :0, '2010-12-31', 'DE', 'AOK1', 'DE-123', 'DE', 'Berlin', '5', '1465011', '00-001',
                    'Warszawa', '1') RETURNING id_dok_ue)",
                                             from);
        db::Execute("INSERT INTO pac_dok_ue (id_pac, id_dok_ue) VALUES (:0, :1)", patient, document);
        return QString::number(document);
    };
    struct Case {
        const char* name;
        // Changes the common starting state for one case and returns the id of the document it
        // made, or an empty text if there is none.
        std::function<QString()> setUp;
        /// ident-pacj typ-id:id-osoby, pacjent-stat, the address, each uprawnienie tytul-uprawn:nfz:id-upraw.
        QString expected;
    };
    // Takes the position out of the export and sets the insurer on the visit itself, so the
    // entitlement has to come from the visit.
    const auto unsettled = [](const char* insurer) {
        db::Execute("UPDATE ps_rozliczenia SET czy_eksport = '0'");
        db::Execute("UPDATE opieka SET ubezp_pac = :0", insurer);
    };
    const std::vector<Case> cases = {
        {"an EU document valid on the first day", [&] { return euDocument("2010-03-01"); },
         "R:DE-123 stat DE/Berlin U:17"},
        {"an EU document valid only from the next day", [&] { return euDocument("2010-03-06"); }, "P:44051401458 U:17"},
        {"settled on an EU document not valid on the first day",
         [&] {
             // The document starts a day too late, yet the position names it as its basis, so it
             // is used all the same. Identified by nr_pac_ue, the patient goes as PAC-9 and not by
             // the number DE-123 of the document.
             const QString document = euDocument("2010-03-06");
             db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = 'UE', dok_ue_podst_re = :0", document);
             db::Execute("UPDATE pacjent SET nr_pac_ue = 'PAC-9'");
             return document;
         },
         "R:PAC-9 stat DE/Berlin UE:{doc}"},
        {"not settled, insured in the EU",
         [&] {
             unsettled("099");
             return euDocument("2010-03-01");
         },
         "R:DE-123 stat DE/Berlin UE:{doc}"},
        {"not settled, insured in a branch, with an EU document",
         [&] {
             unsettled("07");
             return euDocument("2010-03-01");
         },
         "R:DE-123 stat DE/Berlin U:1"},
        {"not settled, insured by the register", [&] { return unsettled("07"), QString(); }, "P:44051401458 U:1"},
        {"not settled, insured nowhere by the register",
         [&] {
             // Both the visit's insurer 07 and the register's 00 matter here: the entitlement is
             // the same U:1 as in the case before, but the patient is now written with his address
             // in Poland.
             unsettled("07");
             db::Execute("UPDATE pacjent SET kod_kasa_ch = '00'");
             return QString();
         },
         "P:44051401458 PL/Siennica U:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unmark();
        // From here to the call of setUp each case is brought back to the same state, so the cases
        // do not depend on their order. The position lets go of the document first, then the link
        // and the document itself are deleted, so no row is left naming a document that is gone.
        db::Execute("UPDATE ps_rozliczenia SET czy_eksport = '1', podst_ubezp = 'U', dok_ue_podst_re = NULL");
        db::Execute("DELETE FROM pac_dok_ue; DELETE FROM dokument_ue");
        db::Execute("UPDATE opieka SET ubezp_pac = '07'");
        db::Execute("UPDATE pacjent SET kod_kasa_ch = '07', nr_pac_ue = NULL");
        const QString document = c.setUp();
        const VersionRun run = Export("5;1.5");
        ASSERT_TRUE(run.reports.contains("wyeksportowanych poprawnie: 1")) << run.reports.toStdString();
        const XmlElement message = ParseXml(run.text);
        const XmlElement* part = Path(message, {"zestaw-swiadczen", "dane-zestawu", "pacjent"});
        ASSERT_TRUE(part);
        QStringList told;
        // Follows the order of the elements in the message, so the expected text fixes that order
        // too. A dane-osob without an address adds nothing to the result.
        for (const XmlElement& child : part->children) {
            if (child.name == u"ident-pacj")
                told << child.Attribute("typ-id") + ":" + child.Attribute("id-osoby");
            else if (child.name == u"pacjent-stat")
                told << "stat";
            else if (const XmlElement* address = child.Child("adres"); child.name == u"dane-osob" && address)
                told << address->Attribute("panstwo") + "/" + address->Attribute("miejscowosc");
            else if (child.name == u"uprawnienie")
                told << child.Attribute("tytul-uprawn") + ":" + child.Attribute("id-upraw");
        }
        // The ids are known only at run time, so the table says {doc} and the id is filled in
        // here. A copy is made because replace changes the text it is called on and the case is
        // const.
        EXPECT_EQ(told.join(" "), QString(c.expected).replace("{doc}", document));
    }
}

// A visit that is insured nowhere and whose position has no basis can still be entitled by its own
// title, provided that it began before 2009 and its position was sent and not taken back.
// CheckOnly is enough to see this, so no file is written.
TEST_F(SwiadVersions, AVisitOfBefore2009IsEntitledByItsTitleOnlyThroughAPositionSentOnNoBasis)
{
    const int visit = AddLaterVisit("Kowalski", "44051401458");
    const int position = db::Scalar<int>("SELECT id_rozliczenia FROM ps_rozliczenia WHERE id_opi = :0", visit);
    // Insured nowhere, on the basis of a foreigner.
    db::Execute("UPDATE opieka SET ubezp_pac = '00', uprawnienie_po = 'CU', dt_od = '2008-12-30 10:00', "
                "dt_do = '2008-12-30 10:15'");
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = NULL, kod_kasa_ch = NULL");
    struct Case {
        const char* name;
        const char* status;
        // Status of a correction that points to the position, or null for no correction. P cancels
        // the position and N does not yet: W with P is not entitled, W with N is.
        const char* correction;
        const char* start;
        bool entitled;
    };
    const std::vector<Case> cases = {
        {"sent", "W", nullptr, "2008-12-30", true},
        {"confirmed", "P", nullptr, "2008-12-30", true},
        {"new", "N", nullptr, "2008-12-30", false},
        {"taken back by a confirmed correction", "W", "P", "2008-12-30", false},
        {"with a correction not yet confirmed", "W", "N", "2008-12-30", true},
        {"of 2009", "W", nullptr, "2009-01-02", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The correction of the case before has to go first: the next update sets the status of
        // all positions and would change the correction as well. For the same reason the new
        // correction is inserted after that update and keeps its own status.
        db::Execute("DELETE FROM ps_rozliczenia WHERE fl_korekta = 'T'");
        db::Execute("UPDATE ps_rozliczenia SET status_potw = :0", c.status);
        // The placeholder :0 is used twice, so both ends of the visit fall on the same day, from
        // 10:00 to 10:15.
        db::Execute(
            "UPDATE opieka SET dt_od = CAST(:0 AS date) + time '10:00', dt_do = CAST(:0 AS date) + time '10:15'",
            c.start);
        if (c.correction)
            db::Execute(R"(
                INSERT INTO ps_rozliczenia (id_opi, umowa_nr, umowa_rok, miesiac, kod_pozycji, fl_korekta, id_rozl_kor,
                                            status_potw, czy_eksport)
                VALUES (:0, 'U1', 2010, 3, 'P1', 'T', :1, :2, '0'))",
                        visit, position, c.correction);
        const QString refused = CreateExporter("SWIAD", "4;1.4", 1)->CheckOnly({visit, 0});
        // Looks for the complaint about insurance only. Other complaints about the visit may be in
        // the text and do not affect the result.
        EXPECT_EQ(!refused.contains("Brak danych dotyczących ubezpieczenia"), c.entitled) << refused.toStdString();
    }
}

// A position is archived in the version that was sent, with the run's number, next to older copies
// already there. The second half applies and undoes a journal entry directly, to show that an undo
// removes just the copies that entry made.
TEST_F(SwiadOf2011, EachPositionSentIsArchivedInTheVersionSentAndAnUndoneRunTakesBackOnlyItsCopies)
{
    const auto positionOf = [](int visit) {
        return db::Scalar<int>("SELECT id_rozliczenia FROM ps_rozliczenia WHERE id_opi = :0", visit);
    };
    // The good visit's position was archived in its first version before it was edited.
    TRNFun::ArchiveSettlementPosition(positionOf(good));
    db::Execute("UPDATE ps_rozliczenia SET nr_wersji = 2 WHERE id_opi = :0", good);
    const VersionRun run = Export("5;2.0");
    ASSERT_TRUE(run.reports.contains("wyeksportowanych poprawnie: 1")) << run.reports.toStdString();
    const QString episodeVersion = RowsText("SELECT akt_nr_wersji FROM opieka_eksport WHERE id_opi = :0", good);
    // Two rows for the good position, for example "5|1||; 5|2|7|2" if its id is 5 and the run's
    // number 7. The faulty visit was not sent, so it has no copy.
    EXPECT_EQ(RowsText("SELECT id_rozliczenia, nr_wersji, nr_generacji, nr_wersji_eksp FROM ps_rozliczenia_arch "
                       "ORDER BY nr_wersji"),
              QString("%1|1||; %1|2|%2|2").arg(positionOf(good)).arg(episodeVersion));

    // A run undone deletes the copies it made and leaves those that were there.
    const ExportFormat& format = TEksportSWIAD_5_2_0::Description();
    // Moves both positions on to version 3, so the copies made next differ from the two that
    // exist.
    db::Execute("UPDATE ps_rozliczenia SET nr_wersji = 3");
    // The number 99 stands for the run and ties the Undo below to this call. Two positions are
    // archived, so 2 copies become 4, and after the undo the 2 earlier ones remain.
    ExportJournal::Apply(format, 99, {{"ps_rozliczenia_arch", {{positionOf(good), positionOf(faulty)}, {}}}});
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_rozliczenia_arch"), "4");
    ExportJournal::Undo(format, 99);
    EXPECT_EQ(RowsText("SELECT id_rozliczenia, nr_wersji FROM ps_rozliczenia_arch ORDER BY nr_wersji"),
              QString("%1|1; %1|2").arg(positionOf(good)));
}

// A visit can change between being chosen and being written. If it is withdrawn in between, the
// message carries its service with the mark for deletion and no data, and the run still counts it
// as exported.
TEST_F(SwiadOf2011, AVisitWithdrawnWhileTheFileIsWrittenGoesAsADeletedService)
{
    const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter("SWIAD", "6;3.0", 1);
    exporter->GetFilters().Find("MIESIAC")->SetValue(3);
    QString path = Folder();
    QStringList reports;
    // Execute is called here directly, not through Export, because the callback itself has to act:
    // the report of how many episodes are to be exported comes after the choice and before the
    // writing, which makes it the moment to withdraw the visit.
    ASSERT_TRUE(exporter->Execute(path, [&](ProgressKind, const QString& text, int) {
        reports << text;
        // Another desk withdraws the good visit once it was chosen.
        if (text.startsWith("Liczba zestawów świadczeń do wyeksportowania"))
            db::Execute("UPDATE opieka SET czy_aktualna = false WHERE id_opi = :0", good);
    })) << reports.join("\n").toStdString();
    ASSERT_TRUE(reports.join("\n").contains("wyeksportowanych poprawnie: 1")) << reports.join("\n").toStdString();
    const XmlElement message = Read(path);
    const XmlElement* service = Path(message, {"zestaw-swiadczen", "dane-zestawu", "swiadczenie"});
    ASSERT_TRUE(service);
    EXPECT_EQ(service->Attribute("id-swiad") + "|" + service->Attribute("usun"), QString::number(good) + "|T");
    EXPECT_TRUE(service->children.empty());
    // A service sent as deleted carries no position, so the position must not be marked with the
    // run's number.
    EXPECT_EQ(RowsText("SELECT nr_generacji FROM ps_rozliczenia WHERE id_opi = :0", good), "");
}

// A deleted position with status Z still counts as settled in 4;1.4 and no longer in 5;1.5. The
// difference shows in id-upraw, which is 17 when it comes from the position and 1 when it comes
// from the visit.
TEST_F(SwiadVersions, ADeletedPositionThatThePayerAcceptedIsSettledUntil515)
{
    AddLaterVisit("Kowalski", "44051401458");
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '1', status_potw = 'Z'");
    // Settled, the position entitles the patient by its fund; else the visit does by its own.
    for (const auto& [version, entitlement] : {std::pair{"4;1.4", "17"}, std::pair{"5;1.5", "1"}}) {
        SCOPED_TRACE(version);
        Unmark();
        const VersionRun run = Export(version);
        ASSERT_TRUE(run.reports.contains("wyeksportowanych poprawnie: 1")) << run.reports.toStdString();
        // The parsed message is a temporary. This works because Attribute returns its text by
        // value; a pointer from Path would be left dangling after this statement.
        EXPECT_EQ(
            Attribute(ParseXml(run.text), {"zestaw-swiadczen", "dane-zestawu", "pacjent", "uprawnienie"}, "id-upraw"),
            entitlement);
    }
}
