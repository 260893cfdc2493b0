/*
 * Fills the database with the contract data that the settlement tests build on, and adds
 * settlement rows to it. The constructor writes settings, dictionaries, packages, contracts, plan
 * and one visit; positions added later hang on that visit. The data lives in the tables, and the
 * object itself keeps no more than the visit's id.
 */
#include "contract_u1.h"

#include "data/db.h"
#include "data/settings/setting.h"

ContractU1::ContractU1()
{
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
    WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "123");
    // generate_series gives each contract twelve plan rows, one for each month. U1 has 10 units at
    // 10,00, so 100 a month and 1200 a year. U2 repeats the shape with position P2 and package 16.
    db::Execute(R"(
        INSERT INTO ps_sl_jedn_rozlicz (rok, kod_jedn_rozlicz, nazwa) VALUES (2010, '02', 'Punkt');
        INSERT INTO ps_sl_prod_kontr (rok, kod_prod, nazwa, kod_jedn_rozlicz)
        VALUES (2010, '02.1100.001.02', 'Świadczenia w zakresie kardiologii', '02');
        INSERT INTO ps_pakiety (rok, id_pakietu, nazwa, rodzaj, kod_prod)
        VALUES (2010, 15, 'Porady kardiologiczne', 'P', '02.1100.001.02'),
               (2010, 16, 'Porady kardiologiczne dla dzieci', 'D', '02.1100.001.02');
        INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, nazwa, krotnosc_schemat, miesiac_schemat)
        VALUES (2010, '5.01.00.0000121', 'Porada specjalistyczna', 'J', 'D'),
               (2010, '5.01.00.0000122', 'Porada kompleksowa', 'W', 'P');
        INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_bazowa, wspolczynnik, waga_efekt,
                                        krotnosc_schemat, miesiac_schemat)
        VALUES (2010, 15, '5.01.00.0000121', 1, 1, 1, 'NN', 'N'), (2010, 15, '5.01.00.0000122', 2.5, 1.2, 3, 'K', ''),
               (2010, 16, '5.01.00.0000121', 1, 1, 1, 'NN', 'N');
        INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz, data_podpisania, data_od, data_do, umowa_kwota)
        VALUES (2010, 'U1', '02', '2009-12-20', '2010-01-01', '2010-12-31', 1200), (2010, 'U2', '02', '2009-12-20',
                '2010-01-01', '2010-12-31', 500);
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                  umowa_liczba, umowa_cena, schemat_rozl, okres_rozl)
        SELECT 2010, 'U1', 'P1', '02.1100.001.02', 1, m, 15, 10, 10, 'PLNR', 'R' FROM generate_series(1, 12) m;
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                  umowa_liczba, umowa_cena, schemat_rozl, okres_rozl)
        SELECT 2010, 'U2', 'P2', '02.1100.001.02', 1, m, 16, 5, 10, 'PLNR', 'R' FROM generate_series(1, 12) m;
        INSERT INTO pacjent (nazwisko, imiona, pesel) VALUES ('Kowalczyk', 'Anna', '80010112345');)");
    // Finds the patient inserted just above by the highest id, so it has to run after that insert.
    visit = db::Scalar<int>(R"(
        INSERT INTO opieka (id_pac, dt_od) SELECT max(id_pac), '2010-03-05 10:00' FROM pacjent RETURNING id_opi)");
}

// markedInto fills three columns: above 0 it gives status_rozl '1', the year 2010 and that month;
// 0 gives '0' and two nulls. A correction of -1 becomes null, while 0 is stored as a real report
// number. Price 10 and weight 1 are fixed, so a quantity of 6 is worth 60. The plan position is P1
// whatever the contract; a test that wants another one changes the row afterwards.
int ContractU1::Add(const Position& position) const
{
    return db::Scalar<int>(R"(
        INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik, kod_jedn,
                                    krotnosc, waga_efekt, umowa_cena, status_potw, status_rozl, rok_rozl, miesiac_rozl,
                                    nr_korekty, nr_generacji, data_od, data_do)
        VALUES (:0, 2010, :1, :2, 'P1', '02.1100.001.02', 1, '5.01.00.0000121', :3, 1, 10, :4,
                CASE WHEN :5 > 0 THEN '1' ELSE '0' END, CASE WHEN :6 > 0 THEN 2010 END, nullif(:7, 0),
                nullif(:8, -1), 1, make_date(2010, :9, 5), make_date(2010, :10, 5))
        RETURNING id_rozliczenia)",
                           visit, position.contract, position.month, position.quantity, position.status,
                           position.markedInto, position.markedInto, position.markedInto, position.correction,
                           position.month, position.month);
}

// Copies the corrected row with its quantity negated, so 6 units become -6 at the same weight and
// price, and links it through id_rozl_kor. The columns of marking and report number are left to
// their defaults. An id that matches no row inserts nothing.
int ContractU1::AddCorrection(int corrected, int month, const QString& status) const
{
    return db::Scalar<int>(R"(
        INSERT INTO ps_rozliczenia (id_opi, fl_korekta, id_rozl_kor, umowa_rok, umowa_nr, miesiac, kod_pozycji,
                                    kod_prod, wyroznik, kod_jedn, krotnosc, waga_efekt, umowa_cena, status_potw)
        SELECT id_opi, 'T', id_rozliczenia, umowa_rok, umowa_nr, :0, kod_pozycji, kod_prod, wyroznik, kod_jedn,
               -krotnosc, waga_efekt, umowa_cena, :1
          FROM ps_rozliczenia WHERE id_rozliczenia = :2
        RETURNING id_rozliczenia)",
                           month, status, corrected);
}

// Copies the P1 rows as they are at the time of the call, so it needs a ContractU1 built first and
// takes over a price changed by then.
void ContractU1::AddPlanPositionP3()
{
    db::Execute(R"(
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                  umowa_liczba, umowa_cena, schemat_rozl, okres_rozl)
        SELECT umowa_rok, umowa_nr, 'P3', kod_prod, wyroznik, miesiac, id_pakietu, umowa_liczba, umowa_cena,
               schemat_rozl, okres_rozl
          FROM ps_plan_umow WHERE umowa_nr = 'U1' AND kod_pozycji = 'P1')");
}
