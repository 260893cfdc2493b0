// A contract of 2010, the last year settled by marking its months into reports, for the tests of that settlement.
#pragma once

#include "platform/postgres/db.h"

/// Contract U1 of 2010: plan position P1 of product 02.1100.001.02 in package 15, 10 units at 10,00 in every month.
inline void AddContractU1Of2010()
{
    db::Execute(R"(
        INSERT INTO ps_sl_jedn_rozlicz (rok, kod_jedn_rozlicz, nazwa) VALUES (2010, '02', 'Punkt');
        INSERT INTO ps_sl_prod_kontr (rok, kod_prod, nazwa, kod_jedn_rozlicz)
        VALUES (2010, '02.1100.001.02', 'Świadczenia w zakresie kardiologii', '02');
        INSERT INTO ps_pakiety (rok, id_pakietu, nazwa, rodzaj, kod_prod)
        VALUES (2010, 15, 'Porady kardiologiczne', 'P', '02.1100.001.02');
        INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, nazwa, krotnosc_schemat, miesiac_schemat)
        VALUES (2010, '5.01.00.0000121', 'Porada specjalistyczna', 'J', 'D');
        INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_bazowa, wspolczynnik, waga_efekt,
                                        krotnosc_schemat, miesiac_schemat)
        VALUES (2010, 15, '5.01.00.0000121', 1, 1, 1, 'NN', 'N');
        INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz, data_podpisania, data_od, data_do, umowa_kwota)
        VALUES (2010, 'U1', '02', '2009-12-20', '2010-01-01', '2010-12-31', 1200);
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                  umowa_liczba, umowa_cena, schemat_rozl, okres_rozl)
        SELECT 2010, 'U1', 'P1', '02.1100.001.02', 1, m, 15, 10, 10, 'PLNR', 'R' FROM generate_series(1, 12) m;)");
}
