-- A hospital ward of the clinic's past, whose general book goes into the statistical cards: fifty stays a working
-- day, and in a wider clinic fifty for each of its breadth, each with its main diagnosis, an additional one and two
-- procedures, and some realising an entry of a waiting list.

INSERT INTO jos (idk_jos, nazwa, kod_mnem, kod_resort5) VALUES ('ODDZ_W', 'Oddział chorób wewnętrznych', 'OW', '400');
INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nr_ksiegi) VALUES ('KGW', 'GLO', 'G/W');
INSERT INTO ksiega_w_jos (idk_jos, idk_ksiegi, karta_stat_eksport) VALUES ('ODDZ_W', 'KGW', '1');

CREATE TEMPORARY TABLE stay AS
SELECT nextval('opieka_seq')::integer AS id, *
  FROM (SELECT n, day + time '08:00' AS starts, day + 3 + time '11:00' AS ends, extract(YEAR FROM day + 3)::integer AS year,
               201 + pg_temp.draw(ago * 100 + n % 100 + n / 100 * 1000000000::bigint, 75, :patients - 200) AS id_pac
          FROM (SELECT ago, current_date - ago AS day FROM generate_series(4, :working_days * 7 / 5) ago) days,
               generate_series(1, 50 * :breadth) n
         WHERE extract(ISODOW FROM day) <= 5) planned;

INSERT INTO opieka (id_opi, id_ps, id_pac, idk_jos, r_wizyty, dt_od, dt_do, liczba_dni, czy_zamknieta, tryb_przyj_skier,
                    ubezp_pac, dt_skier)
SELECT id, id, id_pac, 'ODDZ_W', 'H', starts, ends, 3, true, CASE WHEN n % 3 = 0 THEN '2' ELSE '1' END, '07',
       CASE WHEN n % 2 = 0 THEN starts::date - 7 END
  FROM stay;
INSERT INTO opieka_eksport (id_opi) SELECT id FROM stay;

INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr, tryb_wypisu, typ_swiadcz_pzh, kod_jedn_kalk_pzh)
SELECT id, 'KGW', year, row_number() OVER (PARTITION BY year ORDER BY id), CASE WHEN n % 50 = 0 THEN '9' ELSE '2' END, '1',
       '4000'
  FROM stay;

INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor)
SELECT id, 'ROKON', 'ICD10', code, marker
  FROM stay, (VALUES ('I10', 'ZAS'), ('E11.9', 'DOD')) diagnosis(code, marker)
 WHERE EXISTS (SELECT FROM kod_choroby k WHERE k.klasyf_ch = 'ICD10' AND k.kod_ch = diagnosis.code);

INSERT INTO procedury (id_proc, id_opi, klasyf_proc, kod_proc, krotnosc, dt_wykon)
SELECT nextval('proc_seq'), id, 'ICD9', code, 1, starts
  FROM stay, (VALUES ('89.00'), ('87.44')) procedure(code);

INSERT INTO plan_przyjecie (id_kolejki, id_pac, dt_rozp, id_opi_realiz)
SELECT (SELECT min(id_kolejki) FROM kolejka), id_pac, starts::date - 30, id
  FROM stay
 WHERE n % 10 = 0 AND EXISTS (SELECT FROM kolejka);
