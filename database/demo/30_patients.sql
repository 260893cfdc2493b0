-- Two hundred patients, with the ids 1 to 200. Everything about one follows from the id, so only the dates differ from
-- one demo clinic to the next.

CREATE FUNCTION pg_temp.pick(choices text, n integer) RETURNS text LANGUAGE sql IMMUTABLE
RETURN (regexp_split_to_array(choices, ',\s*'))[n % cardinality(regexp_split_to_array(choices, ',')) + 1];

CREATE FUNCTION pg_temp.pesel(born date, serial integer, woman boolean) RETURNS text LANGUAGE sql STABLE
RETURN with_check_digit(
    to_char(born, 'YY') || to_char(extract(MONTH FROM born) + 20 * (born >= '2000-01-01')::integer, 'FM00')
        || to_char(born, 'DD') || to_char(serial, 'FM000') || serial % 5 * 2 + (NOT woman)::integer,
    '{9,7,3,1}');

INSERT INTO pacjent (nazwisko, imie_1, plec, data_ur, pesel, status_nr_pesel, kod_kasa_ch, ubezpieczony_w, ulica,
                     nr_domu, nr_lokalu, kod_poczt, miasto, kod_miejsc, kod_teryt, telefon, data_wpisu)
SELECT CASE WHEN woman THEN regexp_replace(surname, '([sc])ki$', '\1ka') ELSE surname END,
       pg_temp.pick(CASE WHEN woman THEN 'Anna, Maria, Katarzyna, Małgorzata, Agnieszka, Barbara, Ewa, Krystyna,
                                          Elżbieta, Zofia, Joanna, Magdalena, Halina, Julia, Natalia, Teresa, Łucja'
                         ELSE 'Piotr, Krzysztof, Andrzej, Tomasz, Paweł, Jan, Michał, Marcin, Stanisław, Jakub, Adam,
                               Marek, Łukasz, Grzegorz, Józef, Wojciech, Antoni' END, n / 2),
       CASE WHEN woman THEN 'K' ELSE 'M' END, born, pg_temp.pesel(born, n, woman), 'N', '07', '1',
       pg_temp.pick('Akacjowa, Brzozowa, Dębowa, Kościelna, Leśna, Łąkowa, Ogrodowa, Polna, Słoneczna, Szkolna,
           Żytnia', n),
       n * 7 % 48 + 1, CASE WHEN n % 3 = 0 THEN n % 29 + 1 END, town.postal_code, m.nazwa, m.kod_miejsc, m.kod_gminy,
       to_char(500100000 + n * 104729, 'FM999 999 999'), current_date - 380
  FROM generate_series(1, 200) n,
       LATERAL (SELECT n % 2 = 0 AS woman, current_date - 400 - (n * 7919 + 9000) % 31000 AS born,
                       pg_temp.pick('Nowak, Kowalski, Wiśniewski, Wójcik, Kowalczyk, Kamiński, Lewandowski, Zieliński,
                           Szymański, Woźniak, Dąbrowski, Kozłowski, Jankowski, Mazur, Kwiatkowski, Krawczyk,
                           Piotrowski, Grabowski, Pawłowski, Michalski, Król, Wieczorek, Jabłoński, Wróbel, Majewski,
                           Olszewski, Stępień, Jaworski, Adamczyk, Dudek, Górski, Sikorski, Baran, Rutkowski, Ostrowski,
                           Tomaszewski, Zalewski, Sawicki, Czarnecki, Urbański, Lis, Cieślak, Łuczak, Śliwiński, Żak,
                           Żurawski, Bąk', n - 1) AS surname) person
  JOIN (VALUES ('0975687', '05-300', int4range(0, 7)), ('0921668', '05-070', int4range(7, 9)),
               ('0687445', '05-332', int4range(9, 10))) town (kod_miejsc, postal_code, share) ON true
  JOIN miejscowosc m USING (kod_miejsc)
 WHERE town.share @> n % 10
 ORDER BY n;

UPDATE pacjent
   SET (asz_ulica, asz_nr_domu, asz_nr_lokalu, asz_kod_poczt, asz_miasto, asz_kod_miejsc, asz_kod_teryt)
     = (ulica, nr_domu, nr_lokalu, kod_poczt, miasto, kod_miejsc, kod_teryt);

-- A child's carer and legal representative is the nearest namesake of a parent's age.
UPDATE pacjent child
   SET (id_opiekuna, opiekun_nii, opiekun_pesel, opiekun_telefon, opiekun_kod_pokrewienstwa, przedst_ustaw_nii,
        przedst_ustaw_adres)
     = (SELECT p.id_pac, p.nazwisko || ' ' || p.imiona, p.pesel, p.telefon, '1', p.nazwisko || ' ' || p.imiona,
               adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto)
          FROM pacjent p
         WHERE child.data_ur - p.data_ur BETWEEN 20 * 365 AND 45 * 365
         ORDER BY left(p.nazwisko, 3) <> left(child.nazwisko, 3), abs(p.id_pac - child.id_pac), p.id_pac
         LIMIT 1)
 WHERE age(data_ur) < '18 years';

INSERT INTO miejsca_pracy (nazwa, nip) VALUES
    ('Fabryka Mebli Sosna sp. z o.o.', '5260001246'), ('Piekarnia Kłos', '1234563218');
INSERT INTO pac_miejsca_pracy (id_pac, id_miejsca_pracy, czy_glowne)
SELECT id_pac, (SELECT min(id_miejsca_pracy) FROM miejsca_pracy) + id_pac / 2 % 2, true
  FROM pacjent WHERE age(data_ur) BETWEEN '20 years' AND '62 years';

INSERT INTO pac_dane_med (id_pac, grupa_krwi, uczulenia, uzal_papierosy)
SELECT id_pac, id_pac % 7 + 1, CASE id_pac % 20 WHEN 1 THEN 'Penicylina' WHEN 5 THEN 'Pyłki traw' END,
       id_pac % 3 = 0 AND age(data_ur) > '20 years'
  FROM pacjent WHERE id_pac % 4 = 1;

INSERT INTO chor_przewl (id_pac, klasyf_ch, kod_ch, data_od, id_uzytk_wpis)
SELECT id_pac, 'ICD10', code, current_date - 370, setup.user_id('lekarz1')
  FROM pacjent JOIN (VALUES ('I10', 3), ('E11.9', 7)) disease (code, every) ON id_pac % every = 0
 WHERE age(data_ur) > '50 years';

-- All but the last twenty have chosen the clinic's family doctor and nurse.
INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, podtyp_dekl, id_pac_podop, nazwisko, imie, pesel, status_nr_pesel,
                            plec, d_urodz, kod_platnika, tytul_prawa, nr_kol_wyb, id_pers, d_podpisania, idk_jos_zloz)
SELECT '1', list, 'N', p.id_pac, p.nazwisko, p.imie_1, p.pesel, 'N', p.plec, p.data_ur, '07', 'A', '1', z.id_lekarza,
       current_date - 380, unit
  FROM pacjent p, (VALUES ('L', 'LEKARZ1', '1'), ('P', 'PIELEGNIARKA', '3')) choice (list, staff, unit)
  JOIN zasob z ON z.idk_zas = staff
 WHERE p.id_pac <= 180
 ORDER BY p.id_pac, list;
