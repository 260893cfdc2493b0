/*
 * Exports waiting queues with their patients into KOL message files and checks the XML, the report
 * lines and the row of the run in ps_eksporty. The constructor sets up one queue with two entries
 * that can be exported as they stand, and a test changes a row or two before it calls Export.
 * Export leaves the path, the reports and the outcome in the fixture, and Read parses the file at
 * that path, so it has to follow a run that wrote one. The tests also separate two kinds of error:
 * a patient's stops the run, a queue's leaves that queue out.
 */
#include "data/settings/setting.h"
#include "payer_export/logic/exporter_factory.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

/// The payer's installation and a queue of procedure 30002 at a cell with its name for 2008, with two active entries.
class KolExport : public DatabaseTest {
protected:
    KolExport()
    {
        SetPayerInstallation();
        // The queue below has the cell code 0701, and the row for 2008 ties that code to the unit
        // whose name the file gives as nazwa-miejsca. Nowak has no telephone, which lets a test
        // see a patient without the contact element.
        db::Execute(R"(
            INSERT INTO jos (idk_jos, nazwa) VALUES ('OKU', 'Poradnia okulistyczna');
            INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, kod_res_7, miesiac_od, miesiac_do)
            VALUES ('OKU', '0701', 2008, '001', 1, 12);
            INSERT INTO pacjent (nazwisko, imiona, imie_1, pesel, plec, data_ur, miasto, nr_domu, kod_poczt,
                                 kod_teryt, telefon)
            VALUES ('Kowalski', 'Jan', 'Jan', '44051401458', 'M', '1944-05-14', 'Łódź', '12', '90-001', '1061011',
                    '600100200'),
                   ('Nowak', 'Ewa', 'Ewa', '02070803628', 'K', '2002-07-08', 'Łódź', '5', '90-002', '1061011', NULL);
        )");
        queue = db::Scalar<int>(R"(
            INSERT INTO kolejka (nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_proc, czy_eksport, czy_usuniete)
            VALUES ('Zaćma', 'P', '0701', '30002', 'T', 'N') RETURNING id_kolejki)");
        db::Execute("INSERT INTO kolejka_stat (id_kolejki, dt_oceny) VALUES (:0, '2008-04-30')", queue);
        // The order matters: Kowalski takes position 1 and Nowak position 2, and the tests look
        // for them at index 0 and 1 of the file's lists. Only Kowalski's id is kept, for the tests
        // that change his entry.
        first = AddEntry("Kowalski");
        AddEntry("Nowak");
    }

    int AddEntry(const char* patient)
    {
        // The position is the number of all entries in the table plus one, which fits a fixture
        // with a single queue. The surname has to match exactly one patient, because one id is
        // read back.
        return db::Scalar<int>(R"(
            INSERT INTO plan_przyjecie (id_kolejki, kol_nr_poz, id_pac, dt_rozp, data_na, kat_medyczna, kod_ch)
            SELECT :0, (SELECT count(*) + 1 FROM plan_przyjecie), id_pac, '2008-03-01 09:15:00', '2008-06-01', 'S',
                   'H25'
              FROM pacjent WHERE nazwisko = :1 RETURNING id_plan_przyj)",
                               queue, patient);
    }

    bool Export(const QString& version = "DEFAULT")
    {
        // The type is looked up from the activity number, so each call also checks that 2815 leads
        // to the exporter whose file says KOL.
        const std::unique_ptr<IRN_Eksporty> exporter = CreateExporter(ExportTypeOfActivity(2815), version, -1);
        reports.clear();
        // Execute replaces the path with the name of the file, so it has to be set back to the
        // folder before every run.
        path = folder.path() + "/";
        const bool done = exporter->Execute(path, [this](ProgressKind kind, const QString& text, int) {
            if (kind != ProgressKind::Percent)
                reports << text;
        });
        // Taken here because the exporter is destroyed when this method returns.
        outcome = exporter->Outcome();
        return done;
    }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
    XmlElement Read() const
    {
        // Reads the file of the latest run. The raw bytes stay in `text`, which is mutable for
        // this const method, so that a test can also search the unparsed file.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << reports.join("\n").toStdString();
        text = file.readAll();
        return ParseXml(text);
    }
    static std::vector<const XmlElement*> Named(const XmlElement& parent, const char* name)
    {
        // The pointers lead into `parent`, so the parent has to outlive the list; a temporary
        // element would leave them dangling.
        std::vector<const XmlElement*> found;
        for (const XmlElement& child : parent.children)
            if (child.name == QLatin1StringView(name))
                found.push_back(&child);
        return found;
    }

    int queue = 0;
    int first = 0;
    QTemporaryDir folder;
    QString path;
    mutable QByteArray text;
    QStringList reports;
    ExportOutcome outcome;
};

TEST_F(KolExport, TheQueuesPatientsComeFirstThenTheQueue)
{
    // The history row holds the earlier date with its accuracy T, and also the reason and the time
    // of the change that replaced it. It therefore feeds both `termin` elements checked below.
    db::Execute("INSERT INTO plan_przyj_hist (id_plan_przyj, id_kolejki, doklad_plan, data_na, powod_zmiany, "
                "czy_zmiana_kol, m_modyf) VALUES (:0, :1, 'T', '2008-05-01', 'Choroba lekarza', '0', "
                "'2008-03-10 08:00:00')",
                first, queue);
    ASSERT_TRUE(Export()) << reports.join("\n").toStdString();
    EXPECT_EQ(QFileInfo(path).fileName(), "070001_INST1_KOL1.xml");
    const XmlElement message = Read();
    EXPECT_EQ(message.Attribute("typ"), "KOL");
    EXPECT_EQ(message.Attribute("wersja"), "1.04");
    EXPECT_EQ(message.Attribute("oddz-nfz"), "07");
    EXPECT_EQ(message.Attribute("kod-swd"), "070001");
    // The older header: no namespaces and no provider's element.
    EXPECT_FALSE(text.contains("xmlns"));
    EXPECT_FALSE(message.Child("swiadczeniodawca"));

    const auto patients = Named(*message.Child("pacjenci"), "pacjent");
    ASSERT_EQ(patients.size(), 2u);
    EXPECT_EQ(patients[0]->Attribute("identyfikator"), "44051401458");
    EXPECT_EQ(patients[0]->Child("adres")->Attribute("kraj"), "PL");
    // The hyphen is dropped on the way: 90-001 becomes 90001.
    EXPECT_EQ(patients[0]->Child("adres")->Attribute("kod-pocztowy"), "90001");
    EXPECT_EQ(patients[0]->Child("kontakt")->Attribute("telefon"), "600100200");
    EXPECT_FALSE(patients[1]->Child("kontakt"));

    const auto queues = Named(*message.Child("kolejki"), "dane-kolejki");
    ASSERT_EQ(queues.size(), 1u);
    EXPECT_EQ(queues[0]->Attribute("kod-proc"), "30002");
    EXPECT_EQ(queues[0]->Attribute("nazwa-miejsca"), "Poradnia okulistyczna");
    EXPECT_EQ(queues[0]->Attribute("data-oceny"), "2008-04-30");
    const auto entries = Named(*queues[0], "oczekujacy");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->Attribute("czas-zapisu"), "09:15:00");
    const auto dates = Named(*entries[0], "termin");
    ASSERT_EQ(dates.size(), 2u);
    // The first date has the accuracy of the history row but the day of the enrolment, 2008-03-01,
    // and "-" for a reason, since nothing had changed yet. The second is the entry's present date,
    // with the reason and the hour 08:00:00 from the history row.
    EXPECT_EQ(dates[0]->Attribute("dokladnosc-terminu"), "T");
    EXPECT_EQ(dates[0]->Attribute("powod-zmiany"), "-");
    EXPECT_EQ(dates[0]->Attribute("data-zmiany"), "2008-03-01");
    EXPECT_EQ(dates[1]->Attribute("dokladnosc-terminu"), "D");
    EXPECT_EQ(dates[1]->Attribute("powod-zmiany"), "Choroba lekarza");
    EXPECT_EQ(dates[1]->Attribute("czas-zmiany"), "08:00:00");
    EXPECT_TRUE(reports.contains("Liczba kolejek wyeksportowanych poprawnie: 1"));
    // It writes nothing in the database but its run.
    EXPECT_EQ(RowsText("SELECT status, komunikat_typ, miesiac FROM ps_eksporty"), "Z|KOL|");
    // The entries keep an empty status_ost: this export marks nothing on them, so the same queue
    // can go again in the next run.
    EXPECT_EQ(RowsText("SELECT count(*) FROM plan_przyjecie WHERE status_ost IS NOT NULL"), "0");

    // Only the procedure asked for.
    const std::unique_ptr<IRN_Eksporty> other = CreateExporter("KOL", "DEFAULT", -1);
    // The one queue is of procedure 30002, so this filter leaves none. The run still succeeds, and
    // the folder keeps the single file from before.
    other->GetFilters().Find("KOD_PROC")->SetValue("50002");
    QString otherPath = folder.path() + "/";
    QStringList otherReports;
    ASSERT_TRUE(other->Execute(otherPath, [&](ProgressKind, const QString& line, int) { otherReports << line; }));
    EXPECT_TRUE(otherReports.contains("Brak kolejek do eksportu"));
    EXPECT_EQ(Files().size(), 1);
}

TEST_F(KolExport, APatientWithAnErrorStopsTheWholeExport)
{
    // One missing postal code is enough: Kowalski is complete, yet his data do not go either.
    db::Execute("UPDATE pacjent SET kod_poczt = NULL WHERE nazwisko = 'Nowak'");
    EXPECT_FALSE(Export());
    EXPECT_EQ(outcome.status, 'B');
    EXPECT_EQ(RowsText("SELECT status FROM ps_eksporty"), "B");
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(reports.contains("Pacjent: Ewa Nowak PESEL:02070803628\r\nNie podano kodu pocztowego\r\n\r\n"))
        << reports.join("\n").toStdString();
    EXPECT_TRUE(reports.contains("Eksport przerwany z powodu błędów w liście pacjentów."));
    // The reason has to be in the outcome too, not just among the lines reported during the run.
    EXPECT_TRUE(outcome.text.contains("Eksport przerwany z powodu błędów w liście pacjentów."));
}

TEST_F(KolExport, AQueueWithAFaultyEntryStaysOut)
{
    // Removed for another reason with neither its code nor its description; realised without the day of it.
    db::Execute("UPDATE plan_przyjecie SET powod_dezakt = '9', data_dezakt = '2008-04-10' WHERE id_plan_przyj = :0",
                first);
    // Unlike a patient's error, a faulty queue does not fail the run. It was the only queue, so
    // there is nothing to write and no file.
    ASSERT_TRUE(Export());
    EXPECT_TRUE(Files().isEmpty());
    const QString all = reports.join("\n");
    EXPECT_TRUE(all.contains(QString("Id. tech. kolejki: %1 Nazwa kolejki: Zaćma\r\n").arg(queue)));
    EXPECT_TRUE(all.contains("Nie podano uszczegółowienia przyczyny skreślenia \"Inna przyczyna\""));
    EXPECT_TRUE(reports.contains("Liczba kolejek, które nie zostały wyeksportowane: 1"));

    // With the description the removal carries it, and in 1.0 it is an attribute of the removal.
    db::Execute("UPDATE plan_przyjecie SET powod_dezakt_opis = 'Wyjazd' WHERE id_plan_przyj = :0", first);
    ASSERT_TRUE(Export());
    ASSERT_EQ(Files().size(), 1) << reports.join("\n").toStdString();
    XmlElement message = Read();
    const XmlElement* removal =
        Named(*message.Child("kolejki")->Child("dane-kolejki"), "oczekujacy")[0]->Child("skreslenie");
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->Attribute("powod-skreslenia"), "9");
    // The default version puts the description into a child element of the removal; the run in 1.0
    // further down expects it on the removal itself.
    EXPECT_EQ(removal->Child("powod-inne")->Attribute("powod-inne-opis"), "Wyjazd");
    ASSERT_TRUE(Export("1.0"));
    ASSERT_EQ(Files().size(), 2) << reports.join("\n").toStdString();
    // This assignment replaces the tree that `removal` points into, so the pointer is fetched
    // again before it is used.
    message = Read();
    removal = Named(*message.Child("kolejki")->Child("dane-kolejki"), "oczekujacy")[0]->Child("skreslenie");
    EXPECT_EQ(removal->Attribute("powod-inne-opis"), "Wyjazd");
    // The country belongs to the default version; in 1.0 the address has no such attribute.
    EXPECT_FALSE(message.Child("pacjenci")->children[0].Child("adres")->HasAttribute("kraj"));
}
