/*
 * Runs whole exports of primary-care declarations against a test database and checks both the XML
 * file written and the marks left in the tables. The fixture sets up the payer, two doctors and a
 * closed March report; AddDeclaration then supplies declarations and Exporter builds an exporter
 * for the version named in the settings. RunExport writes into a temporary folder and returns the
 * reports, the errors and the path. Tests compare Marks() and PayerTexts() before and after, since
 * a run may touch only the declarations that it sent.
 */
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/dekl/dekl_exporter.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/message_run.h"
#include "payer_import/unsigned_declarations.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/message_schema.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

/// DEKL 4;1.4 in batches of one declaration.
const ExportFormat& OneByOne()
{
    // Built once, on first use, as a changed copy of the 4;1.4 format. Being static, it outlives
    // the exporters that are given a reference to it.
    static const ExportFormat format = [] {
        ExportFormat format = TEksportDEKL_4_1_4::Format414();
        format.batchSize = 1;
        return format;
    }();
    return format;
}

} // namespace

/// Working year 2011, branch 07, provider 070001; contract U1 holds list L, the other lists are not kept. Doctors 701
/// and 702, and the March report of list L, closed.
class DeklExport : public DatabaseTest {
protected:
    DeklExport()
    {
        AppCtxGeneral().SetWorkYear(2011);
        SetPayerInstallation();
        WriteSetting("ORGANIZACJA.POZ_UMOWA_NR_L", 'X', "U1");
        // Sets the other five lists to "0", so that U1 answers for list L alone unless a test says
        // otherwise.
        for (const char* list : {"P", "O", "S", "C", "H"})
            WriteSetting(QString("ORGANIZACJA.POZ_LA_") + list, 'X', "0");
        db::Execute(R"(
            INSERT INTO lekarz (id_lekarza, nazwisko, imie, nr_prawa_zawodu, pesel, r_personelu)
            VALUES (701, 'Lis', 'Anna', '5425740', '70010112345', '11'),
                   (702, 'Wrona', 'Jan', '1234567', '65020254321', '11');
            INSERT INTO jos (idk_jos, nazwa) VALUES ('POR1', 'Poradnia POZ');
            INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, kod_res_7) VALUES ('POR1', '070001001', 2011, '001');
        )");
        // The report begins with status 'E' and version 0. A run that sends it leaves W1 in
        // Marks(), while one that fails has to leave E0.
        report = db::Scalar<int>(R"(
            INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, lista_akt, nr_wersji, st_exp)
            VALUES ('D', 2011, 'U1', 3, 'L', 0, 'E') RETURNING lid_sprawozdania)");
    }

    /// A declaration of list L in force since February, of a new patient living at `house`; its id. The payer has
    /// said something of it.
    static int AddDeclaration(const QString& surname, int doctor, const QString& house = "5",
                              const QString& pesel = "44051401458")
    {
        // Surname, PESEL and house number are the parts that tests vary; birth date and sex stay
        // the same whatever PESEL is given. An empty house number makes a declaration that the
        // export refuses while its neighbours go through.
        const int patient = db::Scalar<int>(R"(
            INSERT INTO pacjent (nazwisko, imiona, imie_1, pesel, plec, data_ur, kod_poczt, miasto, ulica, nr_domu,
                                 kod_teryt)
            VALUES (:0, 'Jan', 'Jan', :1, 'M', '1944-05-14', '00-950', 'Warszawa', 'Długa', :2, '1465011')
            RETURNING id_pac)",
                                            surname, pesel, house);
        // The export status is left to the column's default, which Marks() shows as A until a run
        // changes it.
        const int declaration = db::Scalar<int>(R"(
            INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, id_pac_podop, nazwisko, imie, pesel, plec, d_urodz,
                                        id_pers, d_podpisania, idk_jos_zloz)
            VALUES ('070001', 'L', :0, :1, 'Jan', :2, 'M', '1944-05-14', :3, '2011-02-10', 'POR1')
            RETURNING lid_dekl)",
                                                patient, surname, pesel, doctor);
        // This row is the witness for PayerTexts(): once a run clears what the payer said of a
        // declaration, its id disappears from there.
        db::Execute("INSERT INTO ps_imp_tekst (r_obiektu, id_obiektu, opis) VALUES ('D', :0, 'Uwaga płatnika')",
                    declaration);
        return declaration;
    }

    static std::unique_ptr<IRN_Eksporty> Exporter(const QString& version)
    {
        // The version reaches the exporter only through this setting, so it has to be written
        // before the factory is called. An empty value gives 4;1.4.
        WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPDEKL", 'X', version);
        std::unique_ptr<IRN_Eksporty> exporter = CreateExporterForActivity(2813, -1);
        exporter->GetFilters().Find("NR_UMOWY")->SetValue("U1");
        // Contract and month have to match the report inserted by the constructor, or the run
        // finds nothing to export.
        exporter->GetFilters().Find("MIESIAC")->SetValue(3);
        // From 4;1.4 a message is of one list; before, the list is the contract's.
        exporter->GetFilters().Find("LIST_DEKL")->SetValue("L");
        return exporter;
    }

    /// "lid:st_exp ..." of every declaration, and the report's status and version.
    QString Marks() const
    {
        // Sorted by id, so that two results can be compared as plain text. For example "12:W 13:A
        // | W1" says that declaration 12 was sent, 13 was left alone and the report went out as
        // version 1.
        return RowsText("SELECT string_agg(lid_dekl || ':' || st_exp, ' ' ORDER BY lid_dekl) FROM poz_deklaracja") +
               " | " + RowsText("SELECT st_exp || nr_wersji FROM poz_sprawozdania WHERE lid_sprawozdania = :0", report);
    }
    static QString PayerTexts()
    {
        // One id for each remaining text, parted by single spaces, so two spaces mean that three
        // texts are left.
        return RowsText("SELECT string_agg(id_obiektu::text, ' ' ORDER BY id_obiektu) FROM ps_imp_tekst");
    }
    // Lists whatever lies in the folder, including a schema that a test has put there itself.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
    // Ends with a slash because file names are appended to it directly.
    QString Folder() const { return folder.path() + "/"; }

    int report = 0;
    // Removes the folder and its files when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(DeklExport, AListOfAMonthGoesGroupedByItsStaffAndMarksWhatItSent)
{
    const int first = AddDeclaration("Kowalski", 701);
    // Placed between two good declarations and with the same doctor as the first, so the run has
    // to drop it from the middle and still keep that doctor's group.
    const int homeless = AddDeclaration("Nowak", 701, "");
    const int third = AddDeclaration("Zając", 702);
    const QString schema = Folder() + "dekl.xsd";
    WriteDeclarationSchema(schema);
    WriteSetting("SYSTEM.NFZxsd\\DEKL", 'X', schema);

    const std::unique_ptr<IRN_Eksporty> exporter = Exporter("");
    ASSERT_EQ(exporter->GetVersion() + ";" + exporter->GetSubVersion(), "4;1.4");
    // Each declaration is checked inside its list's and its staff member's elements: else none would pass.
    exporter->SetValidateXml(true);
    const MessageRun run = RunExport(*exporter, Folder());
    ASSERT_TRUE(run.ok) << run.reports;
    EXPECT_EQ(QFileInfo(run.path).fileName(), QString("07R_070001_201103_L_%1.xml").arg(exporter->GetExportNo()));
    EXPECT_TRUE(run.errors.contains("Nie podano numeru domu w adresie zamieszkania")) << run.reports;
    EXPECT_TRUE(run.errors.contains(QString("Identyfikator deklaracji: %1").arg(homeless))) << run.reports;
    EXPECT_TRUE(run.reports.contains("Liczba deklaracji wyeksportowanych poprawnie: 2")) << run.reports;
    // The clerk hears when the declarations are being marked and when their file is being written, in that order.
    const qsizetype marking = run.reports.indexOf("Trwa aktualizacja deklaracji...");
    // A missing text has the position -1, which would come before anything and satisfy the
    // comparison of order below; hence this check first.
    EXPECT_GE(marking, 0) << run.reports;
    EXPECT_LT(marking, run.reports.indexOf("Trwa zapisywanie deklaracji...")) << run.reports;

    const XmlElement message = run.Message();
    EXPECT_FALSE(message.HasAttribute("id-inst-odb"));
    const XmlElement* reportElement = message.Child("spraw-rozlicz-dekl-poz");
    // The test has to stop here on a null pointer, because the lines below read through it.
    ASSERT_NE(reportElement, nullptr);
    // Compared as raw text, so that the nfz: prefix and the order of the attributes count as well.
    EXPECT_TRUE(run.Text().contains(R"(<spraw-rozlicz-dekl-poz nfz:id-inst="INST1" id-spraw="1")")) << run.Text();
    EXPECT_EQ(reportElement->Attribute("id-spraw"), "1");
    EXPECT_EQ(reportElement->Attribute("wersja"), "1");
    EXPECT_EQ(reportElement->Attribute("miesiac"), "03");
    ASSERT_EQ(reportElement->children.size(), 1u);
    const XmlElement& list = reportElement->children[0];
    EXPECT_EQ(list.name, "deklaracje");
    EXPECT_EQ(list.Attribute("typ-dekl"), "L");
    ASSERT_EQ(list.children.size(), 2u);
    // Gathers one entry for each staff element, licence number, PESEL and declaration ids, such as
    // "5425740/: 12". Nothing follows the slash although both doctors have a PESEL stored: the
    // licence number alone identifies them.
    QStringList staff;
    for (const XmlElement& member : list.children) {
        QStringList declarations;
        for (const XmlElement& declaration : member.children)
            declarations << declaration.Attribute("id-dekl");
        staff << member.Attribute("npwz") + "/" + member.Attribute("pesel") + ": " + declarations.join(' ');
    }
    EXPECT_EQ(staff, QStringList({QString("5425740/: %1").arg(first), QString("1234567/: %1").arg(third)}));
    const std::vector<const XmlElement*> declarations = AllOf(message, "dekl-poz");
    ASSERT_EQ(declarations.size(), 2u);
    EXPECT_EQ(declarations[0]->Attribute("data-zloz"), "2011-02-10");
    // The short code from kod_res_7 is written here, not the full 070001001 that version 5;1.5
    // uses.
    EXPECT_EQ(declarations[0]->Attribute("id-kom-org"), "001");
    EXPECT_EQ(declarations[0]->Child("pacjent-dekl")->Child("id-pacj-dekl")->Child("pesel")->Attribute("pesel"),
              "44051401458");
    EXPECT_EQ(declarations[0]->Child("pacjent-dekl")->Child("pacjent-stat"), nullptr);
    EXPECT_EQ(declarations[0]->Child("pacjent-dekl")->Child("adres")->Attribute("teryt"), "1465011");

    // The declaration left out is neither marked nor loses what the payer said of it.
    EXPECT_EQ(Marks(), QString("%1:W %2:A %3:W | W1").arg(first).arg(homeless).arg(third));
    EXPECT_EQ(PayerTexts(), QString::number(homeless));
    EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = :0", exporter->GetExportNo()), "Z");
}

TEST_F(DeklExport, TheMarksSignTheDeclarationsInTheirStatement)
{
    const int first = AddDeclaration("Kowalski", 701);
    const int third = AddDeclaration("Zając", 702);
    const std::unique_ptr<IRN_Eksporty> exporter = Exporter("");
    MessageRun run;
    // With row signatures switched off around the run, the user name expected below has to come
    // from the statement that marks the declarations. The result is declared outside because the
    // lambda only fills it in.
    WithoutRowSignatures([&] { run = RunExport(*exporter, Folder()); });
    ASSERT_TRUE(run.ok) << run.reports;
    // Joins status and signature for each declaration, so one that was marked but not signed would
    // read "W not signed" and fail.
    EXPECT_EQ(RowsText(R"sql(
        SELECT string_agg(st_exp || CASE WHEN uzy_mod = get_dbap_user() THEN ' signed' ELSE ' not signed' END, ', '
                          ORDER BY lid_dekl)
          FROM poz_deklaracja WHERE lid_dekl IN (:0, :1))sql",
                       first, third),
              "W signed, W signed");
}

TEST_F(DeklExport, AWholeReportThatCannotBeFinishedKeepsNothing)
{
    AddDeclaration("Kowalski", 701);
    const int second = AddDeclaration("Nowak", 701);
    AddDeclaration("Zając", 702);
    // Taken before either round. Both rounds have to end in this same state, so the second can
    // start without any cleaning up.
    const QString before = Marks();
    struct Case {
        const char* what;
        bool stop;
        const char* text;
    };
    for (const Case& c : {Case{"a failure after the first declaration was marked", false, "Zablokowana"},
                          Case{"a stop after the first declaration", true, "Eksport przerwany przez użytkownika"}}) {
        SCOPED_TRACE(c.what);
        // Repeated in each round: the function is replaced and the trigger of the previous round
        // dropped, so that the round with the stop meets no failure.
        db::Execute(R"(
            CREATE OR REPLACE FUNCTION test_block() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN RAISE EXCEPTION 'Zablokowana'; END $$;
            DROP TRIGGER IF EXISTS test_block ON poz_deklaracja)");
        // The trigger raises its error only at the second declaration. With batches of one, the
        // first has been marked by then, and that mark has to be undone. The id is pasted in
        // because a trigger's definition cannot take bound parameters.
        if (!c.stop)
            db::Execute(QString("CREATE TRIGGER test_block BEFORE UPDATE ON poz_deklaracja FOR EACH ROW "
                                "WHEN (OLD.lid_dekl = %1) EXECUTE FUNCTION test_block()")
                            .arg(second));
        // Created directly and not through the factory, as this is how the batch size of one is
        // passed in.
        TEksportDEKL_4_1_4 exporter(-1, OneByOne());
        exporter.GetFilters().Find("NR_UMOWY")->SetValue("U1");
        exporter.GetFilters().Find("MIESIAC")->SetValue(3);
        exporter.GetFilters().Find("LIST_DEKL")->SetValue("L");
        // Progress of 0 is let pass, because nothing has been done at that point. The first higher
        // figure comes after some work, and cancelling there tests that this work is undone.
        const MessageRun run = RunExport(exporter, Folder(), [&](int percent) {
            if (c.stop && percent > 0)
                exporter.Cancel();
        });
        EXPECT_TRUE(run.reports.contains(c.text)) << run.reports;
        // A stop by the user still counts as a run that went well, whereas the database error does
        // not. Neither leaves a file.
        EXPECT_EQ(run.ok, c.stop) << run.reports;
        EXPECT_EQ(Files(), QStringList());
        EXPECT_EQ(Marks(), before);
        // The run's own row outlives the undoing of the marks and tells the two endings apart, ZA
        // for the stop and BN for the failure.
        EXPECT_EQ(
            RowsText("SELECT status || potw_status FROM ps_eksporty WHERE nr_eksportu = :0", exporter.GetExportNo()),
            c.stop ? "ZA" : "BN");
        // Two spaces part three ids, so no declaration has lost its text, not even the one marked
        // for a while.
        EXPECT_EQ(PayerTexts().count(' '), 2);
    }
}

TEST_F(DeklExport, TheFirstVersionChecksItsFrameBeforeAnyDeclaration)
{
    const int declaration = AddDeclaration("Kowalski", 701);
    const QString schema = Folder() + "dekl.xsd";
    // The schema demands an attribute id-spraw, and the error of the refused run has to name it.
    WriteDeclarationSchema(schema, R"(<xs:attribute name="id-spraw" use="required"/>)");
    WriteSetting("SYSTEM.NFZxsd\\DEKL", 'X', schema);
    const QString before = Marks();

    // Whatever the validation option says.
    const std::unique_ptr<IRN_Eksporty> refused = Exporter("2;1.1");
    // SetValidateXml is not called on this exporter, unlike in the test of version 4;1.4, and the
    // message is checked all the same.
    const MessageRun failed = RunExport(*refused, Folder());
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.errors.contains("id-spraw")) << failed.reports;
    // Only the schema written by the test is there; the refused message has left no file.
    EXPECT_EQ(Files(), QStringList({"dekl.xsd"}));
    EXPECT_EQ(Marks(), before);
    EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty WHERE nr_eksportu = :0", refused->GetExportNo()), "B");

    // With no schema set there is nothing to check against, and the same declaration now goes
    // through. The refused run left the marks as they were, so nothing has to be reset.
    WriteSetting("SYSTEM.NFZxsd\\DEKL", 'X', "");
    const std::unique_ptr<IRN_Eksporty> exporter = Exporter("2;1.1");
    const MessageRun run = RunExport(*exporter, Folder());
    ASSERT_TRUE(run.ok) << run.reports;
    EXPECT_EQ(QFileInfo(run.path).fileName(), QString("07R_070001_201103_L_%1.xml").arg(exporter->GetExportNo()));
    EXPECT_TRUE(run.reports.contains("Eksportowane listy aktywne: Lekarze")) << run.reports;
    const XmlElement message = run.Message();
    const std::vector<const XmlElement*> declarations = AllOf(message, "dekl-poz");
    ASSERT_EQ(declarations.size(), 1u);
    EXPECT_EQ(declarations[0]->Attribute("id-dekl"), QString::number(declaration));
    // This version puts attributes on the list that are prefixed with nfz:, and it names the
    // doctor inside each declaration, where 4;1.4 groups the declarations under staff elements.
    EXPECT_TRUE(run.Text().contains(R"(typ-dekl="L" nfz:dekl-zsw="N" nfz:kapitacja="T">)")) << run.Text();
    const XmlElement* staff = declarations[0]->Child("personel-dekl");
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->Attribute("typ") + " " + staff->Attribute("wartosc"), "1 5425740");
    EXPECT_TRUE(run.Text().contains(R"(wersja="1" nfz:zakres-dekl="C">)")) << run.Text();
    EXPECT_EQ(Marks(), QString("%1:W | W1").arg(declaration));
    // This version leaves the payer's texts.
    EXPECT_EQ(PayerTexts(), QString::number(declaration));
}

TEST_F(DeklExport, AWholeReportTakesWhatWasInForceOnTheFirstDayAndMarksOnlyWhatItSent)
{
    const int withdrawnLater = AddDeclaration("Kowalski", 701);
    const int withdrawnFirst = AddDeclaration("Nowak", 701);
    const int signedLater = AddDeclaration("Zając", 702);
    const int homeless = AddDeclaration("Wilk", 702, "");
    // Withdrawn on 15 March, hence still in force on the 1st and sent.
    db::Execute("UPDATE poz_deklaracja SET st_deklar = '1', d_wycof = '2011-03-15' WHERE lid_dekl = :0",
                withdrawnLater);
    // Withdrawn on 1 March itself, which is enough to be left out: the day of withdrawal no longer
    // counts as in force.
    db::Execute("UPDATE poz_deklaracja SET st_deklar = '1', d_wycof = '2011-03-01' WHERE lid_dekl = :0",
                withdrawnFirst);
    // Signed on 2 March, one day too late for the March report.
    db::Execute("UPDATE poz_deklaracja SET d_podpisania = '2011-03-02' WHERE lid_dekl = :0", signedLater);

    const std::unique_ptr<IRN_Eksporty> exporter = Exporter("3;1.2");
    const MessageRun run = RunExport(*exporter, Folder());
    ASSERT_TRUE(run.ok) << run.reports;
    const XmlElement message = run.Message();
    const std::vector<const XmlElement*> declarations = AllOf(message, "dekl-poz");
    ASSERT_EQ(declarations.size(), 1u);
    EXPECT_EQ(declarations[0]->Attribute("id-dekl"), QString::number(withdrawnLater));
    // The message tells the payer of the withdrawal, although it came after the day that decided
    // on sending the declaration.
    EXPECT_TRUE(run.Text().contains(R"(nfz:data-wycof="2011-03-15")")) << run.Text();
    EXPECT_FALSE(run.Text().contains("nfz:zakres-dekl")) << run.Text();
    EXPECT_TRUE(run.errors.contains(QString("Identyfikator deklaracji: %1").arg(homeless))) << run.reports;
    // Two declarations were not in force and one was refused for its address, and these three keep
    // their A. The report is still marked as sent, on the strength of a single declaration.
    EXPECT_EQ(
        Marks(),
        QString("%1:W %2:A %3:A %4:A | W1").arg(withdrawnLater).arg(withdrawnFirst).arg(signedLater).arg(homeless));
    // The text of the sent declaration is gone, which sets this version apart from 2;1.1, where it
    // stays.
    EXPECT_EQ(PayerTexts(), QString("%1 %2 %3").arg(withdrawnFirst).arg(signedLater).arg(homeless));
}

TEST_F(DeklExport, APatientIsNamedByTheFirstIdentifierThatHeHas)
{
    // The unit has no codes of the payer's.
    db::Execute("DELETE FROM jos_kody_nfz");
    struct Case {
        const char* what;
        const char* version;
        // Goes into status_nr_pesel of the declaration and steers which identifier is looked for:
        // D for the newborn, U for the EU form, C for other insurance.
        const char* status;
        const char* pesel;
        /// Assignments to the patient's row; "ue" gives the declaration a confirmation of a form E.
        const char* set;
        /// "element attribute=value" of id-pacj-dekl's child, or the error.
        const char* expected;
    };
    // The cases marked D differ only in the passport: with it the newborn is named by the
    // guardian's document, without it the declaration is refused. The last case has a valid PESEL
    // and fails in version 5;1.5 on the unit alone, which 4;1.4 would write as "000".
    const Case cases[] = {
        {"a newborn with a guardian's passport", "4;1.4", "D", "", "nr_paszport = 'AB123'",
         "noworodek typ-id=T id-osoby=AB123"},
        {"a newborn with no guardian", "4;1.4", "D", "", "", "identyfikatora rodzica albo opiekuna dla noworodka"},
        {"an EU form", "4;1.4", "U", "", "ue", "posw-druku-e posw-druku-e=E-77"},
        {"other insurance missing", "4;1.4", "C", "", "", "Pacjent nie jest ubezpieczony"},
        {"no PESEL", "4;1.4", "", "", "", "Brak numeru PESEL pacjenta."},
        {"a unit without its technical id", "5;1.5", "", "44051401458", "", "identyfikatora technicznego"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the declaration added next as the only one, so an error or an element found
        // afterwards belongs to this case.
        db::Execute("DELETE FROM ps_imp_tekst; DELETE FROM poz_deklaracja");
        const int declaration = AddDeclaration("Kowalski", 701, "5", c.pesel);
        db::Execute("UPDATE poz_deklaracja SET status_nr_pesel = :1 WHERE lid_dekl = :0", declaration, c.status);
        // Compared through QString, since two plain character pointers would be compared by
        // address.
        if (c.set == QString("ue")) {
            const int document = db::Scalar<int>(
                "INSERT INTO dokument_ue (dok_rodzaj, form_nr) VALUES ('P', 'E-77') RETURNING id_dok_ue");
            db::Execute("UPDATE poz_deklaracja SET id_dok_ue = :1 WHERE lid_dekl = :0", declaration, document);
        } else if (*c.set) {
            // Reaches the patient through the declaration, as AddDeclaration returns only the
            // declaration's id. A case with an empty text changes nothing.
            db::Execute(QString("UPDATE pacjent p SET %1 FROM poz_deklaracja d "
                                "WHERE d.id_pac_podop = p.id_pac AND d.lid_dekl = :0")
                            .arg(c.set),
                        declaration);
        }
        // A round that sends its message raises the version, so each one is started from 0 again.
        db::Execute("UPDATE poz_sprawozdania SET nr_wersji = 0");
        const std::unique_ptr<IRN_Eksporty> exporter = Exporter(c.version);
        const MessageRun run = RunExport(*exporter, Folder());
        // If the only declaration is refused, there may be no file to read. An empty element then
        // stands in and yields no declarations.
        const XmlElement message = QFileInfo::exists(run.path) ? run.Message() : XmlElement();
        const std::vector<const XmlElement*> written = AllOf(message, "dekl-poz");
        // With nothing written, the expected text has to be found among the errors. A case meant
        // to succeed therefore fails here too, since its text names an element and not an error.
        if (written.empty()) {
            EXPECT_TRUE(run.errors.contains(c.expected)) << run.reports;
            continue;
        }
        // An empty unit code is the payer's "000".
        EXPECT_EQ(written[0]->Attribute("id-kom-org"), "000");
        // Takes the first child whatever its name, as that name is part of what is tested; at()
        // throws if there is none.
        const XmlElement& id = written[0]->Child("pacjent-dekl")->Child("id-pacj-dekl")->children.at(0);
        QStringList text{id.name};
        for (const auto& [name, value] : id.attributes)
            text << name + "=" + value;
        EXPECT_EQ(text.join(' '), c.expected);
        // The newborn and the EU form both carry this element, while the patient with an ordinary
        // PESEL in the first test has none.
        EXPECT_NE(written[0]->Child("pacjent-dekl")->Child("pacjent-stat"), nullptr);
    }
}

TEST_F(DeklExport, AReportMissingForTheListIsAnErrorOfTheRun)
{
    // Moves the only report to list P, while the exporter asks for list L.
    db::Execute("UPDATE poz_sprawozdania SET lista_akt = 'P'");
    AddDeclaration("Kowalski", 701);
    const std::unique_ptr<IRN_Eksporty> exporter = Exporter("4;1.4");
    const MessageRun run = RunExport(*exporter, Folder());
    EXPECT_FALSE(run.ok);
    // Compared whole, so the missing report has to be the only error, although a declaration of
    // list L is waiting.
    EXPECT_EQ(run.errors, "Brak sprawozdań do eksportu.");
    EXPECT_EQ(Files(), QStringList());
}

TEST_F(DeklExport, APupilIsOfThePayersCategoryOfHisKind)
{
    // Adds a closed report for list S, a school and three kinds of pupil. Kinds that already exist
    // get their extra code overwritten, so the cases do not depend on what the database held
    // before.
    db::Execute(R"(
        INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, lista_akt, nr_wersji, st_exp)
        VALUES ('D', 2011, 'U1', 3, 'S', 0, 'E');
        INSERT INTO ms_szkola (id_szkoly, nazwa, regon) VALUES (801, 'Szkoła Podstawowa nr 1', '012345678');
        INSERT INTO poz_typ_podop (typ_podop, nazwa, kod_dod) VALUES ('6', 'Uczeń', NULL), ('3B', 'Uczeń', '7'),
                                                                     ('12', 'Uczeń', NULL)
            ON CONFLICT (typ_podop) DO UPDATE SET kod_dod = excluded.kod_dod;
    )");
    struct Case {
        const char* kind;
        /// typ-szkoly-plat, or the error.
        const char* expected;
    };
    // Kind 3B has the extra code 7 and is sent as 7. Kind 6 has none and is sent as it stands, but
    // 12, also without one, is refused with an error naming the value.
    for (const Case& c : {Case{"6", "6"}, Case{"3B", "7"},
                          Case{"12", R"(kategorii podopiecznego dla medycyny szkolnej (Wartość: "12"))"}}) {
        SCOPED_TRACE(c.kind);
        db::Execute("DELETE FROM ps_imp_tekst; DELETE FROM poz_deklaracja");
        const int declaration = AddDeclaration("Kowalski", 701);
        // Turns the ordinary declaration into one of list S, with the school, its type and the
        // fluoride mark that the message has to show.
        db::Execute(R"(
            UPDATE poz_deklaracja SET typ_dekl = 'S', typ_podopiecz = :1, ms_id_szkoly = 801, ms_typ_szkoly = '00010',
                                      ms_czy_prof_fluor = '1'
             WHERE lid_dekl = :0)",
                    declaration, c.kind);
        const std::unique_ptr<IRN_Eksporty> exporter = Exporter("4;1.4");
        // Replaces the list L that Exporter has set.
        exporter->GetFilters().Find("LIST_DEKL")->SetValue("S");
        const MessageRun run = RunExport(*exporter, Folder());
        // A declaration that is refused does not make the run fail, even when it is the only one;
        // the lack of a file shows it.
        ASSERT_TRUE(run.ok) << run.reports;
        if (!QFileInfo::exists(run.path)) {
            EXPECT_TRUE(run.errors.contains(c.expected)) << run.reports;
            continue;
        }
        EXPECT_TRUE(run.Text().contains(
            QString(R"(<nfz:med-szkolna prof-fluor="T" typ-szkoly-plat="%1" regon="012345678" rodzaj-szkoly="00010"/>)")
                .arg(c.expected)))
            << run.Text();
        // Neither the address nor the kind as stored goes into a pupil's declaration.
        EXPECT_FALSE(run.Text().contains("<adres")) << run.Text();
        EXPECT_FALSE(run.Text().contains("typ-podopiecz")) << run.Text();
    }
}

TEST_F(DeklExport, AMonthsReportWaitsForItsDeadlineAndAFileIsNamedByItsLists)
{
    WriteSetting("ORGANIZACJA.POZ_TERMIN", 'X', "10");
    struct Case {
        const char* now;
        int month;
        int deadline;
    };
    // With the deadline on the 10th, the last minute of 9 March is in time and gives 0, but one
    // second into the 10th is late and gives 10. On 5 January the February report has its deadline
    // still ahead.
    for (const Case& c :
         {Case{"2011-03-09T23:59:00", 3, 0}, Case{"2011-03-10T00:00:01", 3, 10}, Case{"2011-01-05T08:00:00", 2, 0}}) {
        const FixedClock clock(QDateTime::fromString(c.now, Qt::ISODate));
        EXPECT_EQ(TEksportDEKL_base::GetDeadlineDay(2011, c.month), c.deadline) << c.now;
    }
    // February has no 30th: that day has always passed.
    WriteSetting("ORGANIZACJA.POZ_TERMIN", 'X', "30");
    EXPECT_EQ(TEksportDEKL_base::GetDeadlineDay(2011, 2), 30);
    WriteSetting("ORGANIZACJA.POZ_TERMIN", 'X', "10");
    {
        // Lasts only to the end of this block, so the runs that follow are not held to this hour.
        const FixedClock late(QDateTime(QDate(2011, 3, 10), QTime(0, 0, 1)));
        const std::unique_ptr<IRN_Eksporty> refused = Exporter("2;1.1");
        const MessageRun run = RunExport(*refused, Folder());
        EXPECT_FALSE(run.ok);
        EXPECT_TRUE(run.errors.startsWith("[Informacja] Sprawozdania dla umowy U1 za miesiąc 3 nie można "
                                          "wyeksportować, ponieważ po 10 dniu miesiąca"))
            << run.reports;
    }
    // With 0 there is no deadline. Under 10 the runs below would be refused, because March 2011 is
    // long past.
    WriteSetting("ORGANIZACJA.POZ_TERMIN", 'X', "0");

    AddDeclaration("Kowalski", 701);
    // Contract U1 is given list L, list P or both, and the part of the file name follows from
    // that: L, PS or PO.
    for (const auto& [lists, part] : {std::pair{"L", "L"}, std::pair{"P", "PS"}, std::pair{"LP", "PO"}}) {
        WriteSetting("ORGANIZACJA.POZ_UMOWA_NR_L", 'X', QString(lists).contains('L') ? "U1" : "U2");
        // One setting may hold several contracts parted by commas, and U1 has to be found in
        // "U2,u1" in spite of the small letter.
        WriteSetting("ORGANIZACJA.POZ_UMOWA_NR_P", 'X', QString(lists).contains('P') ? "U2,u1" : "U2");
        const std::unique_ptr<IRN_Eksporty> exporter = Exporter("2;1.1");
        const MessageRun named = RunExport(*exporter, Folder());
        // Only the name is compared, so it does not matter here whether the run found declarations
        // to write.
        EXPECT_EQ(QFileInfo(named.path).fileName(),
                  QString("07R_070001_201103_%1_%2.xml").arg(part).arg(exporter->GetExportNo()))
            << named.reports;
    }
}

TEST_F(DeklExport, TheFifthVersionNamesTheUnitByItsTechnicalIdAndCutsTheSurname)
{
    // Nine characters and 61 more make 70. The message keeps the first 60, which are "Kowalska-"
    // and 51 letters.
    const QString surname = QString("Kowalska-") + QString(61, u'a');
    const int declaration = AddDeclaration(surname, 701);
    // A second part of the surname is stored as well, but the first part alone exceeds the limit,
    // so nothing of it is expected.
    db::Execute("UPDATE poz_deklaracja SET nazwisko_cz2 = 'Nowak' WHERE lid_dekl = :0", declaration);
    const std::unique_ptr<IRN_Eksporty> exporter = Exporter("5;1.5");
    const MessageRun run = RunExport(*exporter, Folder());
    ASSERT_TRUE(run.ok) << run.reports;
    // The unit appears under its full code 070001001, in an attribute of its own with the nfz:
    // prefix, in place of id-kom-org.
    EXPECT_TRUE(run.Text().contains(
        QString(R"(<dekl-poz id-dekl="%1" data-zloz="2011-02-10" nfz:id-tech-kom-org="070001001">)").arg(declaration)))
        << run.Text();
    EXPECT_TRUE(run.Text().contains(QString(R"(<dane-osob imie="Jan" nazwisko="%1"/>)").arg(surname.left(60))))
        << run.Text();
}
