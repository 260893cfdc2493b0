-- The cardiology ward's stays: one every other day through the clinic's past (a wider clinic admits one for each of
-- its breadth), each numbered in the ward's main book, and a stay of patient 1 of sixty days with a position and a
-- procedure for each day.

SELECT idk_ksiegi AS ward_book FROM ksiega_w_jos JOIN ksiega USING (idk_ksiegi)
 WHERE idk_jos = '2' AND k_typu_ks = 'GLO' \gset

CREATE TEMPORARY TABLE stay AS
SELECT nextval('opieka_seq')::integer AS id, admitted, admitted + interval '4 days 2 hours' AS discharged,
       201 + pg_temp.draw(n + bed * 1000000000::bigint, 74, :patients - 200) AS id_pac
  FROM (SELECT n, bed, current_date - 70 - n * 2 + time '10:00' AS admitted
          FROM generate_series(0, :working_days * 7 / 10) n, generate_series(0, :breadth - 1) bed) days
UNION ALL
SELECT nextval('opieka_seq')::integer, current_date - 61 + time '09:00', current_date - 2 + time '12:00', 1;
ALTER TABLE stay ADD year integer;
UPDATE stay SET year = extract(YEAR FROM admitted);
SELECT max(id) AS long_stay FROM stay \gset

INSERT INTO opieka (id_opi, id_ps, id_pac, idk_jos, id_lek_prow, r_wizyty, dt_od, dt_do, liczba_dni, status_gab,
                    czy_zamknieta, tryb_przyj_skier, ubezp_pac, kod_swiadcz, kod_swiadcz_wersja, nr_inst_rum)
SELECT id, id, id_pac, '2', setup.user_id('lekarz2'), 'H', admitted, discharged,
       discharged::date - admitted::date + 1, 'WYP', true, '6', '07', '4.4', '2', '1'
  FROM stay;
INSERT INTO opieka_eksport (id_opi) SELECT id FROM stay;
INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr, idk_ks_wyp, ks_wyp_rok, ks_wyp_nr, tryb_hosp,
                            tryb_wypisu, kod_jedn_kalk_pzh, typ_swiadcz_pzh)
SELECT id, :'ward_book', year,
       coalesce((SELECT max(h.ks_glo_nr) FROM hospitalizacja h WHERE h.idk_ks_glo = :'ward_book' AND h.ks_glo_rok = year), 0)
           + row_number() OVER (PARTITION BY year ORDER BY admitted, id),
       'XXXXXX', year, nextval('sysdbsequence'), '1', '2', '1.1', '2'
  FROM stay;
INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor)
SELECT id, element, 'I25.1', 'ZAS' FROM stay, unnest(ARRAY['ROWST', 'ROKON', 'ROWYP']) element;

-- The long stay's positions copy the ward's first position of each month.
CREATE TEMPORARY TABLE ward_position AS
SELECT DISTINCT ON (umowa_rok, miesiac) *
  FROM ps_rozliczenia WHERE idk_jos = '2' AND czy_usuniete = '0' AND id_rozl_kor IS NULL
 ORDER BY umowa_rok, miesiac, id_rozliczenia;
INSERT INTO ps_rozliczenia (id_rozliczenia, id_rozliczenia_ps, id_opi, idk_jos, umowa_rok, umowa_nr, miesiac,
                            kod_pozycji, kod_prod, wyroznik, kod_jedn, krotnosc, krotn_fakt, waga_efekt, umowa_cena,
                            krotnosc_schemat, miesiac_schemat, data_od, data_do, podst_ubezp, kod_kasa_ch, czy_eksport,
                            nr_inst_rum, status_potw, status_rozl)
SELECT id, id, :long_stay, '2', p.umowa_rok, p.umowa_nr, p.miesiac, p.kod_pozycji, p.kod_prod, p.wyroznik, p.kod_jedn,
       1, 1, p.waga_efekt, p.umowa_cena, p.krotnosc_schemat, p.miesiac_schemat, day, day, 'U', '07', '1', '1', 'N', '0'
  FROM (SELECT nextval('rozl_seq') AS id, (current_date - 61 + d) AS day FROM generate_series(0, 59) d) days
  JOIN ward_position p ON (p.umowa_rok, p.miesiac) = (extract(YEAR FROM day), extract(MONTH FROM day));
DROP TABLE ward_position;
INSERT INTO procedury (id_opi, kod_proc, klasyf_proc, krotnosc, dt_wykon, dt_zakoncz)
SELECT :long_stay, '89.00', 'ICD9', 1, current_date - 61 + d + time '10:00', current_date - 61 + d + time '10:30'
  FROM generate_series(0, 59) d;
DROP TABLE stay;
