// The clinic of the services message's tests: working year 2010, branch 07, provider 123, the old-model contract U1
// with its plan position P1, and the visits of March that a test adds.
#pragma once

#include "core/app_context.h"
#include "data/settings/setting.h"
#include "platform/xml/xml_reader.h"
#include "support/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

/// Working year 2010, branch 07, provider 123; the old-model contract U1 with its plan position P1 for every month.
class SwiadExport : public DatabaseTest {
protected:
    // GoogleTest builds a new fixture object for each test, so these settings and rows are written
    // before every test body.
    SwiadExport()
    {
        // The work year belongs to the application context and not to the fixture, so it is set
        // again here whatever an earlier test left there.
        AppCtxGeneral().SetWorkYear(2010);
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
        WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "123");
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "");
        // Rows that others name come first: user 501 before the doctor who carries that code,
        // package 15 before its position and the plan. The plan gets a row for each month from 1
        // to 12, so a position moved to April still finds P1. Diagnosis J20.9 is there for the
        // test that edits a visit.
        db::Execute(R"(
            INSERT INTO dbap_uzytkownicy (kod, nazwa, nazwisko, imiona) VALUES (501, 'Lek. Anna Lis', 'Lis', 'Anna');
            INSERT INTO lekarz (id_lekarza, kod_uz_dbap, nazwisko, imie, nr_prawa_zawodu, r_personelu)
            VALUES (601, 501, 'Lis', 'Anna', '5425740', '11');
            INSERT INTO jos (idk_jos, nazwa) VALUES ('POR1', 'Poradnia ogólna');
            INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, kod_res_7, miesiac_od, miesiac_do)
            VALUES ('POR1', '0001', 2010, '001', 1, 12);
            INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ICD10', 'J06.9', 'Ostre zakażenie'),
                                                                     ('ICD10', 'J20.9', 'Ostre zapalenie oskrzeli')
                ON CONFLICT DO NOTHING;
            INSERT INTO ps_umowy (umowa_rok, umowa_nr) VALUES (2010, 'U1');
            INSERT INTO ps_pakiety (rok, id_pakietu) VALUES (2010, 15);
            INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, nazwa) VALUES (2010, '5.01.00.0000001', 'Porada');
            INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_efekt) VALUES (2010, 15, '5.01.00.0000001', 1);
            INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                      umowa_liczba, umowa_cena, okres_rozl, schemat_rozl)
            SELECT 2010, 'U1', 'P1', '02.1100.001.02', 1, m, 15, 10, 10, 'R', 'PLNR' FROM generate_series(1, 12) m;
        )");
    }

    /// A closed visit of March 2010 with one position; gives its id.
    int AddVisit(const QString& surname, const QString& pesel, const char* service = "4.1")
    {
        // Each patient gets the same first name, sex and birth date, whatever the PESEL says;
        // tests that expect an age count from 1944-05-14.
        const int patient = db::Scalar<int>(R"(
            INSERT INTO pacjent (nazwisko, imiona, imie_1, pesel, plec, data_ur, kod_kasa_ch)
            VALUES (:0, 'Jan', 'Jan', :1, 'M', '1944-05-14', '07') RETURNING id_pac)",
                                            surname, pesel);
        // The doctor is named by user code 501, not by id_lekarza 601. The coupon number is set
        // afterwards because it is built from the generated id: visit 12 gets '912'.
        const int visit = db::Scalar<int>(R"(
            INSERT INTO opieka (id_pac, idk_jos, id_lek_prow, r_wizyty, dt_od, dt_do, czy_zamknieta, ubezp_pac,
                                tryb_przyj_amb, kod_swiadcz)
            VALUES (:0, 'POR1', 501, 'A', '2010-03-05 10:00', '2010-03-05 10:15', true, '07', '1', :1)
            RETURNING id_opi)",
                                          patient, service);
        // Registered in the settlement year, as a visit of that year would be.
        db::Execute(
            "UPDATE opieka SET kupon_rum_nr = '9' || id_opi, data_wprow = '2010-03-05 10:20:30' WHERE id_opi = :0",
            visit);
        // The coupon must carry the same number as the visit; its date, a day before the visit, is
        // the one expected in the autoryzacja element.
        db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, id_opi, m_utworzenia) VALUES ('9' || :0, :1, :0, "
                    "'2010-03-04 12:00')",
                    visit, patient);
        db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor) VALUES (:0, 'ROKON', 'J06.9', 'ZAS')",
                    visit);
        // The position takes the visit's id as its id_rozliczenia_ps, so the file shows one number
        // for both. Its own key, id_rozliczenia, is generated and must be queried.
        db::Execute(R"(
            INSERT INTO ps_rozliczenia (id_opi, umowa_nr, umowa_rok, miesiac, kod_pozycji, kod_prod, wyroznik,
                                        krotnosc, kod_jedn, data_od, data_do, umowa_cena, waga_efekt, czy_rat_zycie,
                                        podst_ubezp, kod_kasa_ch, id_rozliczenia_ps, status_rozl, rok_rozl,
                                        miesiac_rozl)
            VALUES (:0, 'U1', 2010, 3, 'P1', '02.1100.001.02', 1, 1, '5.01.00.0000001', '2010-03-05', '2010-03-05',
                    10, 1, 'N', 'U', '07', :0, '1', 2010, 3))",
                    visit);
        return visit;
    }

    // Ends with a slash so that tests can append a file or subfolder name directly.
    QString Folder() const { return folder.path() + "/"; }
    // Lists the top folder alone; files that a test sends to a subfolder are not counted.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
    // Uses EXPECT_TRUE because GoogleTest's ASSERT macros need a function that returns void; after
    // a failed open the parsing still goes on.
    static XmlElement Read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return ParseXml(file.readAll());
    }
    // The pointers lead into message.children, so the message must outlive them and the list must
    // be gathered again after the message is assigned anew.
    static std::vector<const XmlElement*> Episodes(const XmlElement& message)
    {
        std::vector<const XmlElement*> episodes;
        for (const XmlElement& child : message.children)
            if (child.name == u"zestaw-swiadczen")
                episodes.push_back(&child);
        return episodes;
    }

    // QTemporaryDir deletes the folder and its files when the fixture object is destroyed.
    QTemporaryDir folder;
};
