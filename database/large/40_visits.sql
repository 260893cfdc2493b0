-- The clinic's past: 21 closed visits a doctor and working day, with all that they left behind.

SELECT nextval('opieka_seq') AS last_visit, 700 - count(*) AS frequent_visits FROM opieka WHERE id_pac = 1 \gset

CREATE TEMPORARY TABLE visit AS
SELECT (:last_visit + row_number() OVER (ORDER BY starts, n))::integer AS id, *, extract(YEAR FROM starts)::integer AS year
  FROM (SELECT n, idk_zas, zas_uzy, id_lekarza, unit, day + opens + slot * interval '15 minutes' AS starts,
               -- Each further hundred doctors of a wider clinic draws its patients apart from the first hundred.
               201 + pg_temp.draw((ago * 100 + n % 100) * 100::bigint + slot + n / 100 * 1000000000::bigint, 5,
                                  :patients - 200) AS id_pac
          FROM (SELECT ago, current_date - ago AS day FROM generate_series(1, :working_days * 7 / 5) ago) days,
               doctor, generate_series(0, 20) slot
         WHERE extract(ISODOW FROM day) <= 5
        UNION ALL
        SELECT n, idk_zas, zas_uzy, id_lekarza, unit, current_date - ago * 4 + time '07:30', 1
          FROM doctor, generate_series(1, :frequent_visits) ago
         WHERE n = 1) booking;
ANALYZE visit;
SELECT setval('opieka_seq', max(id)) FROM visit;

-- Unlike the numbers that the program makes, these have no check digit.
CREATE FUNCTION pg_temp.coupon(visit integer) RETURNS text LANGUAGE sql IMMUTABLE
RETURN '000000028' || lpad(visit::text, 11, '0');

INSERT INTO opieka (id_opi, id_ps, id_swiadczenia_ps, id_pac, idk_jos, id_lek_prow, r_wizyty, dt_od, dt_do, liczba_dni,
                    status_gab, czy_zamknieta, czy_komercyjna, tryb_przyj_skier, tryb_przyj_amb, ubezp_pac, kupon_rum_nr,
                    kod_swiadcz, kod_swiadcz_wersja, nr_inst_rum, data_wprow, uzy_wprow, data_mod, uzy_mod)
SELECT id, id, id, id_pac, unit, zas_uzy, CASE unit WHEN '1' THEN 'P' ELSE 'S' END, starts, starts + '15 minutes', 1, 'WYP',
       true, id % 10 = 0, 'B', CASE unit WHEN '1' THEN '0' ELSE '5' END, '07', pg_temp.coupon(id),
       CASE unit WHEN '1' THEN '4.1' ELSE '4.4' END, '2', '1', starts, zas_uzy, starts, zas_uzy
  FROM visit;

INSERT INTO ter_wydarzenie (id_opi, idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, status, czy_platnik_nfz, dt_tworz,
                            uzy_tworz, id_pac, pac_nii, pac_pesel, pac_data_ur, pac_kontakt)
SELECT id, idk_zas, unit, 'PRZYCH', starts, starts + '15 minutes', 'R', (id % 10 <> 0)::integer, starts - interval '3 days',
       (SELECT setup.user_id('rejestracja')), id_pac, nazwisko || ' ' || imiona, pesel, data_ur, telefon
  FROM visit JOIN pacjent USING (id_pac) ORDER BY id;

INSERT INTO ks_amb (id_opi, idk_ks_przych, ks_przych_rok, ks_przych_nr)
SELECT id, idk_ksiegi, year, coalesce(last, 0) + row_number() OVER (PARTITION BY idk_ksiegi, year ORDER BY id)
  FROM visit JOIN ksiega_w_jos ON idk_jos = unit JOIN ksiega USING (idk_ksiegi)
  LEFT JOIN (SELECT idk_ks_przych, ks_przych_rok, max(ks_przych_nr) FROM ks_amb GROUP BY 1, 2) used (idk_ksiegi, year, last)
       USING (idk_ksiegi, year)
 WHERE k_typu_ks = 'AMB';

INSERT INTO rum_kupon (nr_kuponu, id_pac, idk_jos, id_opi, status_real, status_pers, rodzaj_danych, fl_recepta,
                       m_utworzenia, m_rejestracji, m_modyf, uzy_mod)
SELECT pg_temp.coupon(id), id_pac, unit, id, 'R', 'V', 'B', '0', starts, starts, starts, zas_uzy FROM visit;

INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor)
SELECT id, 'ROKON', codes[1 + pg_temp.draw(id, 6, cardinality(codes))], 'ZAS'
  FROM visit, (SELECT array_agg(kod_ch ORDER BY kod_ch) AS codes FROM kod_choroby WHERE klasyf_ch = 'ICD10') known;

INSERT INTO wyniki_wizyta (id_opi, wywiad, badanie_fiz, zalecenia, cisnienie_skurcz, cisnienie_rozkurcz)
SELECT id, 'Wizyta kontrolna, bez nowych dolegliwości.', 'Bez odchyleń.', 'Leczenie bez zmian.', 115 + id % 7 * 5,
       70 + id % 4 * 5
  FROM visit WHERE id % 2 = 0 OR id_pac = 1;

-- A quarter of the visits end with a prescription of two drugs.
INSERT INTO recepta (id_pac, id_opi, dt_wyst, uzy_wyst, uzy_wpis, idk_jos_wyst, id_plat, upr_dod, upr_typu_p, nr_recepty,
                     data_wydruku)
SELECT id_pac, id, starts, zas_uzy, zas_uzy, unit, '07', 'X', 'X', '079' || lpad(id::text, 17, '0'), starts
  FROM visit WHERE pg_temp.draw(id, 7, 4) = 0;
INSERT INTO recepta_leki (id_recepty, uzy_wyst, id_leku, ilosc_w_opak, jedn_w_opak, dawkowanie_czestosc,
                          dawkowanie_ilosc, dawkowanie_jednostka, odplatnosc, czy_lek_staly)
SELECT id_recepty, uzy_wyst, drugs[1 + (pg_temp.draw(id_opi, 8, 1000) + line) % cardinality(drugs)], 30, 'tabl.', 1 + line, 1, 'tabl.',
       'PP', line = 0 AND id_pac % 3 = 1
  FROM recepta, generate_series(0, 1) line,
       (SELECT array_agg(id_leku ORDER BY id_leku) AS drugs FROM lek WHERE czy_recepturowy = '0') known
 WHERE id_opi > :last_visit ORDER BY id_recepty, line;

-- A tenth end with blood tests.
INSERT INTO skierowanie (id_pac, id_opi, kod_elecz, t_elecz, nazwa, status, nr_skierowania, dt_wystawienia, kod_ch,
                         id_inst_kier, idk_jos_kier, id_lekarza_kier, id_inst_do)
SELECT id_pac, id, 'BLXXX', 'BLXXX', 'Skierowanie do laboratorium', 'Z', nextval('nrskierowania_seq'), starts, 'Z00.0', -1,
       unit, id_lekarza, (SELECT min(id_inst) FROM typy_inst WHERE kod_typu = 'LAB')
  FROM visit WHERE pg_temp.draw(id, 9, 10) = 0;
INSERT INTO skier_badania_lab SELECT id_skier, -1 FROM skierowanie WHERE id_opi > :last_visit;
INSERT INTO wyniki_badania_lab (id_pac, id_skier, nazwa, id_laboratorium, data_wykonania, opis)
SELECT id_pac, id_skier, 'Morfologia krwi obwodowej', id_inst_do, dt_wystawienia + 1, 'HGB 14,1 g/dl, WBC 6,2 tys./µl'
  FROM skierowanie WHERE id_opi > :last_visit;

INSERT INTO zwol_lekar (id_opi, id_pac, powod_kod_chor, nr_stat_choroby, data_pocz, data_konc, l_dni_zwol,
                        czy_moze_chodzic, dt_wyst, uzy_wyst, status, data_wydruku)
SELECT id, id_pac, 'J06.9', 'J06', starts, starts::date + 4, 5, '2', starts, zas_uzy, 'W', starts
  FROM visit WHERE pg_temp.draw(id, 10, 20) = 0;

-- The private visits were paid for on the spot. The services' copy of their visit's date is what their trigger would
-- have written: the payment's date is the visit's start.
INSERT INTO opieka_platnosci (id_opi, data_wpisu, nr_w_roku, numer, sposob_zaplaty, id_uzytk)
SELECT id, starts, number, format('KP/%s/%s', number, year), 'G', (SELECT setup.user_id('rejestracja'))
  FROM (SELECT *, 1000 + row_number() OVER (PARTITION BY year ORDER BY id) AS number FROM visit WHERE id % 10 = 0) paid;
INSERT INTO opieka_wyk_uslugi (id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac, oplata_pac, status_platnosci_pac,
                               id_platnosci, dt_wizyty)
SELECT id_opi, (SELECT min(id_uslugi) FROM kom_uslugi), 'P', 100, 100, 100, 'Z', id_platnosci, data_wpisu
  FROM opieka_platnosci WHERE id_opi > :last_visit;
