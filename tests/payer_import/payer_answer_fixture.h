// A clinic that has sent the payer its services and settlement, for the tests of the payer's answers: branch "07",
// provider "070001", installation "INST1", working year 2011, a patient and a contract "07/1/11" planned for the
// year; visits and positions are added by each test.
#pragma once

#include "core/app_context.h"
#include "dispatched_import.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QTemporaryDir>

class PayerAnswer : public DatabaseTest {
protected:
    PayerAnswer()
    {
        SetPayerInstallation();
        AppCtxGeneral().SetWorkYear(2011);
        db::Execute(R"(
            INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz, data_podpisania, data_od, data_do)
            VALUES (2011, '07/1/11', '02', '2010-12-20', '2011-01-01', '2011-12-31');
            INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                      umowa_liczba, umowa_cena, schemat_rozl, okres_rozl)
            SELECT 2011, '07/1/11', 'P1', '02.1100.001.02', 1, m, 15, 10, 10, 'PLNR', 'R' FROM generate_series(1, 3) m;
            INSERT INTO pacjent (nazwisko, imiona, pesel) VALUES ('Kowalczyk', 'Anna', '80010112345');)");
    }

    /// An exported visit of an installation, known to the payer by `setId`.
    static int AddVisit(const QString& setId, const QString& installation = "INST1")
    {
        const int visit = db::Scalar<int>(R"(
            INSERT INTO opieka (id_pac, dt_od, id_swiadczenia_ps, nr_inst_rum)
            SELECT max(id_pac), '2011-03-05 10:00', :0, :1 FROM pacjent RETURNING id_opi)",
                                          setId, installation);
        db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 1, status_eksp = 'E' WHERE id_opi = :0", visit);
        return visit;
    }

    /// A position of the visit on the contract's plan position P1 in March, worth `quantity` at 10.00.
    static int AddPosition(int visit, const QString& status = "N", int quantity = 1)
    {
        return db::Scalar<int>(R"(
            INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik,
                                        krotnosc, waga_efekt, umowa_cena, status_potw, nr_wersji, nr_inst_rum)
            VALUES (:0, 2011, '07/1/11', 3, 'P1', '02.1100.001.02', 1, :1, 1, 10, :2, 1, 'INST1')
            RETURNING id_rozliczenia)",
                               visit, quantity, status);
    }

    /// A message of the branch to the provider, with namespaces, as the payer writes it.
    static QByteArray Message(const QString& type, const QString& version, const QString& subVersion, int generation,
                              const QString& body, const QString& provider = "id-swd=\"070001\"")
    {
        return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat xmlns="http://www.nfz.gov.pl/xml/komunikat" xmlns:nfz="http://www.nfz.gov.pl/xml/wersja" typ="%1"
 wersja="%2" nfz:wersja="%3" id-odb="070001" id-inst-odb="INST1" id-nad="07" nr-gen="%4" czas-gen="2011-04-10T12:30:00"
 info-aplik-nad="Oddział">
<swiadczeniodawca %6 id-inst="INST1"/>
%5
</komunikat>
)")
            .arg(type, version, subVersion)
            .arg(generation)
            .arg(body, provider)
            .toUtf8();
    }

    /// Imports the file through the dispatch, as the import window does; the report's lines are kept.
    bool Import(const QByteArray& message, const QString& name = "odp.xml")
    {
        const QString path = QDir(folder.path()).filePath(name);
        WriteFile(path, message);
        std::optional<QString> refused;
        const bool imported = ImportDispatched(path, report, &refused);
        if (refused)
            ADD_FAILURE() << refused->toStdString();
        return imported;
    }

    static QString Log() { return RowsText("SELECT status_importu, blad_opis FROM ps_importy_log ORDER BY 1"); }

    QTemporaryDir folder;
    QStringList report;
};
