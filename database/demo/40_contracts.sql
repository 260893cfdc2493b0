-- Contracts with the payer for this year and the last: primary care in units 1 and 3, cardiology in unit 2.

CREATE TEMPORARY TABLE position_plan AS
SELECT rok, format('07R-%s-1234-%s', kind, rok % 100) AS umowa_nr, kind, product, product || '1' AS kod_pozycji, name,
       package, unit, amount, price
  FROM (SELECT DISTINCT rok FROM jos_kody_nfz) years,
       (VALUES ('01', '01.0010.094.01', 'Świadczenia lekarza POZ', 1, '1', 180, 14.00),
               ('01', '01.0032.175.01', 'Świadczenia pielęgniarki POZ', 2, '3', 180, 3.50),
               ('02', '02.1100.001.02', 'Świadczenia w zakresie kardiologii', 3, '2', 900, 9.50)
       ) positions (kind, product, name, package, unit, amount, price);

INSERT INTO ps_zakresy_swiadcz (rok, kod, nazwa)
SELECT DISTINCT rok, kind,
       CASE kind WHEN '01' THEN 'Podstawowa opieka zdrowotna' ELSE 'Ambulatoryjna opieka specjalistyczna' END
  FROM position_plan;
INSERT INTO ps_sl_jedn_rozlicz (rok, kod_jedn_rozlicz, nazwa, status, kalk_koszt)
SELECT DISTINCT rok, kind, CASE kind WHEN '01' THEN 'Stawka kapitacyjna' ELSE 'Punkt' END, 'A', 'N' FROM position_plan;
INSERT INTO ps_sl_prod_kontr (rok, kod_prod, nazwa, kod_jedn_rozlicz, jm, r_dok_weryf_real)
SELECT rok, product, name, kind, CASE kind WHEN '01' THEN 'osoba' ELSE 'punkt' END,
       CASE kind WHEN '01' THEN 'D' ELSE 'S' END
  FROM position_plan;
INSERT INTO ps_pakiety (rok, id_pakietu, nazwa, rodzaj, kod_prod)
SELECT rok, package, name, 'P', product FROM position_plan;

WITH service AS (
    SELECT rok, package, code, title, weight
      FROM position_plan
      JOIN (VALUES (1, '5.01.00.0000121', 'Porada lekarska udzielona w miejscu udzielania świadczeń', 1.0),
                   (2, '5.01.00.0000107', 'Wizyta pielęgniarki POZ', 1.0),
                   (3, '5.30.00.0000011', 'Świadczenie specjalistyczne 1-go typu', 3.5),
                   (3, '5.30.00.0000012', 'Świadczenie specjalistyczne 2-go typu', 7.0),
                   (3, '5.05.00.0000067', 'Badanie echokardiograficzne', 9.0)
           ) services (package, code, title, weight) USING (package)
), defined AS (
    INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, nazwa, krotnosc_schemat, miesiac_schemat, schem_lecz, data_wykonania)
    SELECT rok, code, title, 'K1', 'P', 'N', 'T' FROM service
)
INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_bazowa, wspolczynnik, waga_efekt, krotnosc_schemat,
                                miesiac_schemat)
SELECT rok, package, code, weight, 1, weight, 'NN', 'N' FROM service;

INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz, data_podpisania, data_od, data_do, umowa_kwota, model_rozl)
SELECT rok, umowa_nr, kind, make_date(rok - 1, 12, 15), make_date(rok, 1, 1), make_date(rok, 12, 31),
       12 * sum(amount * price), 1
  FROM position_plan GROUP BY rok, umowa_nr, kind;
INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu, umowa_liczba,
                          umowa_cena, okres_rozl, okres_spraw, schemat_rozl)
SELECT rok, umowa_nr, kod_pozycji, product, 1, month, package, amount, price, 'R', 'M',
       CASE kind WHEN '01' THEN 'PWYK' ELSE 'PLNR' END
  FROM position_plan, generate_series(1, 12) month;
INSERT INTO ps_plan_miejsca (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, kod_nfz, komorka_liczba)
SELECT rok, umowa_nr, kod_pozycji, product, 1, month, kod_nfz, amount
  FROM position_plan JOIN jos_kody_nfz k USING (rok), generate_series(1, 12) month
 WHERE k.idk_jos = unit;

-- What each member of the staff starts a visit with.
INSERT INTO par_dom_pers (id_pers, rok, kod, wartosc)
SELECT z.id_lekarza, rok, key, value
  FROM position_plan
  JOIN zasob z ON z.idk_zas = (ARRAY['LEKARZ1', 'LEKARZ2', 'PIELEGNIARKA'])[unit::integer],
       LATERAL (VALUES ('JOS', unit), ('UMOWA_NR', umowa_nr), ('PROD_KONTR', product),
                       ('WIZYTA', CASE kind WHEN '01' THEN 'P' ELSE 'S' END),
                       ('NR_UMOWY_POZ', CASE kind WHEN '01' THEN umowa_nr END)) defaults (key, value)
 WHERE value IS NOT NULL;
DROP TABLE position_plan;
