-- The services message of 2010, the last year of its first version: every visit that the clinic reports to the payer
-- carries a position of an old-model contract of that year. The payer has confirmed them all but five thousand settled
-- in March, which wait for the next file.

INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz, data_od, data_do, model_rozl)
VALUES (2010, '07R-02-1234-10', '02', '2010-01-01', '2010-12-31', 0);
INSERT INTO ps_pakiety (rok, id_pakietu, nazwa, rodzaj, kod_prod)
VALUES (2010, 15, 'Świadczenia w zakresie kardiologii', 'P', '02.1100.001.02');
INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, nazwa, krotnosc_schemat, miesiac_schemat, schem_lecz)
VALUES (2010, '5.30.00.0000011', 'Świadczenie specjalistyczne 1-go typu', 'K1', 'P', 'N');
INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_bazowa, wspolczynnik, waga_efekt)
VALUES (2010, 15, '5.30.00.0000011', 3.5, 1, 3.5);
INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu, umowa_liczba,
                          umowa_cena, okres_rozl, okres_spraw, schemat_rozl)
SELECT 2010, '07R-02-1234-10', 'P1', '02.1100.001.02', 1, month, 15, 10, 10, 'R', 'M', 'PLNR'
  FROM generate_series(1, 12) month;

-- The units keep their payer's codes through the clinic's past.
INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, kod_res_8, kod_res_7)
SELECT k.idk_jos, k.kod_nfz, past.year, k.kod_res_8, k.kod_res_7
  FROM (SELECT DISTINCT ON (idk_jos) * FROM jos_kody_nfz ORDER BY idk_jos, rok DESC) k,
       (SELECT DISTINCT year FROM visit) past
 WHERE NOT EXISTS (SELECT FROM jos_kody_nfz j WHERE j.idk_jos = k.idk_jos AND j.rok = past.year);

CREATE TEMPORARY TABLE waiting AS
SELECT id FROM visit WHERE id % 10 <> 0 ORDER BY id LIMIT 5000;
CREATE UNIQUE INDEX ON waiting (id);

-- The end puts the indexes back.
INSERT INTO dropped_index
SELECT indexrelid::regclass::text, pg_temp.index_definition(indexrelid)
  FROM pg_index WHERE NOT indisunique AND indrelid = 'ps_rozliczenia'::regclass;
SELECT 'DROP INDEX ' || indexrelid::regclass::text FROM pg_index
 WHERE NOT indisunique AND indrelid = 'ps_rozliczenia'::regclass \gexec

INSERT INTO ps_rozliczenia (id_rozliczenia, id_rozliczenia_ps, id_opi, idk_jos, umowa_rok, umowa_nr, miesiac,
                            kod_pozycji, kod_prod, wyroznik, kod_jedn, krotnosc, data_od, data_do, status_potw,
                            umowa_cena, waga_efekt, czy_rat_zycie, podst_ubezp, kod_kasa_ch, nr_generacji)
SELECT nextval('rozl_seq'), currval('rozl_seq'), v.id, v.unit, 2010, '07R-02-1234-10',
       CASE WHEN w.id IS NULL THEN extract(MONTH FROM v.starts) ELSE 3 END,
       'P1', '02.1100.001.02', 1, '5.30.00.0000011', 1, v.starts::date, v.starts::date,
       CASE WHEN w.id IS NULL THEN 'P' ELSE 'N' END, 10, 3.5, 'N', 'U', '07', CASE WHEN w.id IS NULL THEN 1 END
  FROM visit v LEFT JOIN waiting w USING (id)
 WHERE v.id % 10 <> 0
 ORDER BY v.id;

-- What was sent is what the payer has; the private visits are none of its business. The visits were made without
-- their triggers, so their export records are made here, each visit's first version sent but for those waiting.
INSERT INTO opieka_eksport (id_opi, eksp_nr_wersji, eksp_nr_wersji_rozl, nr_generacji, status_eksp)
SELECT v.id, CASE WHEN w.id IS NULL THEN 1 ELSE 0 END, CASE WHEN w.id IS NULL THEN 1 ELSE 0 END,
       CASE WHEN w.id IS NULL THEN 1 END, CASE WHEN w.id IS NULL THEN 'P' END
  FROM visit v LEFT JOIN waiting w USING (id)
 ORDER BY v.id;
UPDATE opieka o
   SET czy_eksport = NOT czy_komercyjna
  FROM visit v
 WHERE o.id_opi = v.id AND NOT EXISTS (SELECT FROM waiting w WHERE w.id = v.id);
