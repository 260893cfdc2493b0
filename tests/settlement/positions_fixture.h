// A clinic of branch 07 with one cell, two contracts of 2012 (one of each settlement model) and one patient: enough
// to fill, write, check and correct settlement positions.
#pragma once

#include "core/rights.h"
#include "data/settings/setting.h"
#include "platform/dataset/dataset.h"
#include "settlement/logic/positions/position_row.h"
#include "support/database.h"
#include "support/messages.h"

// GoogleTest builds a new object for each test, so the constructor's rows and rights are set up
// again each time. The helpers work in steps: Fill prepares a row, InsertPosition stores it,
// MarkConfirmedAndSettled moves its state on and Positions reads the table back.
class PositionsTest : public DatabaseTest {
protected:
    // These ids must match the rows of pacjent and opieka that the constructor inserts.
    static constexpr int kAnna = 1;
    static constexpr int kVisit = 10;

    PositionsTest()
    {
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
        // Unit J1 has the schemes NN and N of its own but KC and P in the package, so a test can
        // tell which source was used. The plan gets 2 contracts times 12 months, 24 rows at a
        // price of 10, and the places are copied from it, so they must be inserted after it.
        db::Execute(R"(
            INSERT INTO jos (idk_jos, nazwa) VALUES ('POR1', 'Poradnia');
            INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok) VALUES ('POR1', '0701', 2012);
            INSERT INTO ps_umowy (umowa_rok, umowa_nr, model_rozl) VALUES (2012, 'U-NEW', 1), (2012, 'U-OLD', 0);
            INSERT INTO ps_sl_prod_kontr (rok, kod_prod) VALUES (2012, 'P1');
            INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, krotnosc_schemat, miesiac_schemat) VALUES (2012, 'J1', 'NN', 'N');
            INSERT INTO ps_pakiety (rok, id_pakietu) VALUES (2012, 1);
            INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_efekt, wspolczynnik, krotnosc_schemat,
                                            miesiac_schemat)
            VALUES (2012, 1, 'J1', 2, 1, 'KC', 'P');
            INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu, umowa_cena)
            SELECT 2012, u, u || '-1', 'P1', 1, m, 1, 10 FROM unnest(ARRAY['U-NEW', 'U-OLD']) u, generate_series(1, 12) m;
            INSERT INTO ps_plan_miejsca (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, kod_nfz)
            SELECT umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, '0701' FROM ps_plan_umow;
            INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (1, 'Nowak', 'Anna', '07');
            INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (10, 1, '2012-03-05 08:00'))");
        Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}},
                       {Right::DeleteConfirmedPositions, {"Usuwanie pozycji potwierdzonych", true}},
                       {Right::GroupJgp, {"Grupowanie JGP", true}}});
    }

    /// A service of P1 under U-NEW at POR1 as the position dialog leaves it in a form's rows: `before` goes before the
    /// dates, `after` after them.
    static NamedValues DialogPosition(QDate from, QDate to, const NamedValues& before = {},
                                      const NamedValues& after = {})
    {
        // Neither patient nor visit is among the values, and krotnosc is given beside krotn_fakt,
        // while Fill leaves it to the row.
        NamedValues values = {{"idk_jos", "POR1"}, {"umowa_nr", "U-NEW"}, {"kod_prod", "P1"}, {"wyroznik", 1},
                              {"kod_jedn", "J1"},  {"czy_eksport", "1"},  {"krotnosc", 1},    {"krotn_fakt", 1}};
        values.insert(values.end(), before.begin(), before.end());
        values.push_back({"data_od", from});
        values.push_back({"data_do", to});
        values.insert(values.end(), after.begin(), after.end());
        return values;
    }

    /// Anna's service of 5 March 2012 under the contract, as the position dialog fills it.
    static void Fill(ps_rozliczenia& row, const char* contract, int actual = 3)
    {
        // The contract's year, the month, the price and krotnosc are not given here: the row works
        // them out from the values that are, for example month 3 from 5 March 2012.
        row.Clear();
        row.SetPatient(kAnna);
        row.Assign({{"id_opi", kVisit},
                    {"idk_jos", "POR1"},
                    {"umowa_nr", contract},
                    {"kod_prod", "P1"},
                    {"wyroznik", 1},
                    {"kod_jedn", "J1"},
                    {"czy_eksport", "1"},
                    {"data_od", QDate(2012, 3, 5)},
                    {"data_do", QDate(2012, 3, 5)},
                    {"krotn_fakt", actual}});
    }

    static int InsertPosition(const char* contract, int actual = 3)
    {
        // A fresh row for each call keeps anything of an earlier position out of this one.
        ps_rozliczenia row;
        Fill(row, contract, actual);
        return row.Insert();
    }

    static void MarkConfirmedAndSettled(int position)
    {
        // Written straight to the table, past ps_rozliczenia, so this change makes no version or
        // correction itself. Quantities and price stay as stored; a later Update meets a position
        // already reported.
        db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P', status_rozl = '1', rok_rozl = 2012, miesiac_rozl = 3,"
                    " nr_generacji = 5 WHERE id_rozliczenia = :0",
                    position);
    }

    /// The stored row as the archive would show it; ids are not compared.
    static QString Positions()
    {
        // Ordering by id puts an original ahead of the rows written after it. N|0|N|2|4|4|12|0
        // reads as no correction, not deleted, unconfirmed, version 2, both multiplicities 4,
        // price 12 and no link to a corrected position.
        return RowsText("SELECT fl_korekta, czy_usuniete, status_potw, nr_wersji, krotnosc, krotn_fakt, umowa_cena,"
                        " id_rozl_kor IS NOT NULL FROM ps_rozliczenia ORDER BY id_rozliczenia");
    }
};
