-- The declarations of a large clinic: besides the doctor's list, nurses and midwives, the versions that they replaced,
-- and the pupils of one school. At scale 1 there are 500,000 in all; a wider clinic has as many times its breadth.

INSERT INTO ms_szkola (id_szkoly, nazwa, regon, rodzaj, miasto, ulica, nr_domu)
VALUES (nextval('sysdbsequence'), 'Szkoła Podstawowa nr 7', '123456785', 'P', 'Łódź', 'Szkolna', '7');
INSERT INTO ms_szk_tszkoly (id_szkoly, kod_typu_szkoly, maks_klasa)
SELECT id_szkoly, '00003', 6 FROM ms_szkola WHERE regon = '123456785';
INSERT INTO ms_szk_tpodop (id_szkoly, typ_podop)
SELECT id_szkoly, '11' FROM ms_szkola WHERE regon = '123456785';

-- Nurses for four patients in five, midwives for the women, and for half of the doctor's list the version that the
-- present one replaced.
INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, podtyp_dekl, id_pac_podop, nazwisko, imie, pesel, status_nr_pesel, plec,
                            d_urodz, kod_platnika, tytul_prawa, nr_kol_wyb, id_pers, d_podpisania, d_wycof, st_deklar,
                            idk_jos_zloz, st_exp)
SELECT '1', list, 'N', id_pac, nazwisko, imie_1, pesel, 'N', plec, data_ur, '07', 'A', '1', id_lekarza,
       current_date - signed, current_date - withdrawn, status, '1', CASE WHEN id_pac % 7 = 0 THEN 'A' ELSE 'P' END
  FROM pacjent JOIN doctor ON n = pg_temp.list_keeper(id_pac),
       LATERAL (VALUES ('P', id_pac % 5 <> 0, 800, NULL::integer, '0'),
                       ('O', plec = 'K', 700, NULL, '0'),
                       ('L', id_pac % 2 = 0, 2000, 900, '1')) version (list, wanted, signed, withdrawn, status)
 WHERE id_pac > 200 AND wanted;

-- Pupils of the school year that has just ended, in classes 1 to 6.
INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, podtyp_dekl, id_pac_podop, nazwisko, imie, pesel, status_nr_pesel, plec,
                            d_urodz, kod_platnika, tytul_prawa, nr_kol_wyb, id_pers, d_podpisania, idk_jos_zloz, st_exp,
                            typ_podopiecz, rok_szkolny, ms_id_szkoly, ms_typ_szkoly, ms_klasa, ms_klasa_symbol)
SELECT '1', 'S', 'U', id_pac, nazwisko, imie_1, pesel, 'N', plec, data_ur, '07', 'A', '1', id_lekarza,
       current_date - 300, '1', 'P', '11', extract(year FROM current_date)::integer - 1, s.id_szkoly, '00003',
       1 + id_pac % 6, 'A'
  FROM pacjent JOIN doctor ON n = pg_temp.list_keeper(id_pac), ms_szkola s
 WHERE s.regon = '123456785' AND id_pac > 200 AND id_pac % 4 = 1;
SELECT setval('dekl_seq', max(lid_dekl)) FROM poz_deklaracja;
