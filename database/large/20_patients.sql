-- The register. A few surnames are very common and thousands are rare, as in the country.

CREATE TEMPORARY TABLE surname AS
SELECT row_number() OVER (ORDER BY rank, pg_temp.draw(hashtext(name), 1, 1000000), name) - 1 AS rank, name
  FROM (SELECT 0 AS rank, nazwisko AS name FROM pacjent WHERE plec = 'M'
        UNION
        SELECT 1, stem || ending
          FROM regexp_split_to_table('Adam Andrzej Bał Baran Bart Bednar Biał Bor Brzez Bukow Chmiel Cieśl Czaj Czerw Ćwik
                   Dąbr Dob Doman Drozd Duda Fil Frącz Gaj Głow Gór Grab Grzel Henr Iwan Jan Jasin Jawor Józw Kacz Kal Kan
                   Kasprz Klim Kołodz Kos Kowal Kozł Kraj Kub Kuch Kwiat Lask Lew Lip Lis Łap Łukasz Maj Mak Mal Marc Maz
                   Mich Mik Mroz Now Olej Olsz Orł Ostr Paw Piątk Piotr Płon Przyb Rad Rog Rom Rut Ryb Sad Sik Skow Słom
                   Sob Sok Stan Stef Szczep Szym Śliw Świąt Tom Tur Urb Wal Was Wierzb Wil Wit Włod Woj Woźn Wrób Wys
                   Zając Zakrz Zaw Ziel Źról Żab Żuk Żyl', '\s+') stem,
               regexp_split_to_table('ski owski ewski iński icki ecki ak czak czyk ek ik uk iak ko ka owicz ewicz kiewicz
                   owiak iec acz asz aszek arek ański arski alski elski niak nik ucha uła yński ała oń aj isz ocha', '\s+') ending
       ) names;

INSERT INTO pacjent (id_pac, id_dodatkowy, nazwisko, u_nazwisko, imiona, imie_1, plec, data_ur, pesel, status_nr_pesel,
                     kod_kasa_ch, ubezpieczony_w, ulica, nr_domu, kod_poczt, miasto, kod_miejsc, kod_teryt, telefon)
SELECT n, n, last_name, upper(last_name), model.imie_1, model.imie_1, model.plec, born,
       with_check_digit(to_char(born, 'YY') || to_char(extract(MONTH FROM born) + 20 * (born >= '2000-01-01')::integer, 'FM00')
                            || to_char(born, 'DD') || 300 + n / 32000 || n % 5 * 2 + (model.plec = 'M')::integer,
                        '{9,7,3,1}'),
       'N', '07', '1', model.ulica, n % 120 + 1, model.kod_poczt, model.miasto, model.kod_miejsc, model.kod_teryt,
       -- Nine digits however wide the register.
       to_char(600000000 + n * 997::bigint % 400000000, 'FM999 999 999')
  FROM generate_series(201, :patients) n
  JOIN pacjent model ON model.id_pac = 1 + pg_temp.draw(n, 2, 200)
  JOIN surname ON rank = floor((SELECT count(*) FROM surname) * (pg_temp.draw(n, 3, 1000000) / 1e6::float8) ^ 2.2)::bigint,
       LATERAL (SELECT current_date - 3000 - n % 32000 * 7919 % 32000 AS born,
                       CASE model.plec WHEN 'K' THEN regexp_replace(name, '([sc])ki$', '\1ka') ELSE name END AS last_name) person;
SELECT setval('pacjent_seq', max(id_pac)) FROM pacjent;

INSERT INTO chor_przewl (id_pac, klasyf_ch, kod_ch, data_od, id_uzytk_wpis)
SELECT n, 'ICD10', 'I10', current_date - 900, setup.user_id('lekarz1') FROM generate_series(201, :patients, 6) n;

INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, podtyp_dekl, id_pac_podop, nazwisko, imie, pesel, status_nr_pesel, plec,
                            d_urodz, kod_platnika, tytul_prawa, nr_kol_wyb, id_pers, d_podpisania, idk_jos_zloz, st_exp)
SELECT '1', 'L', 'N', id_pac, nazwisko, imie_1, pesel, 'N', plec, data_ur, '07', 'A', '1', id_lekarza, current_date - 900,
       '1', 'P'
  FROM pacjent JOIN doctor ON n = pg_temp.list_keeper(id_pac)
 WHERE id_pac > 200 AND id_pac % 2 = 0;
