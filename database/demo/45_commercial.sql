-- Paid services with their price list, and an employer's contract that covers the patients 101 to 110.

INSERT INTO kom_zakresy_uslug (kod, nazwa) VALUES ('PORADY', 'Porady lekarskie'), ('BADANIA', 'Badania i zabiegi');
INSERT INTO kom_zakres_uslug_komorki SELECT id_zakresu, idk_jos FROM kom_zakresy_uslug, jos;
INSERT INTO kom_cenniki (nazwa, data_od) VALUES ('Cennik podstawowy', date_trunc('year', current_date - 366));

WITH service (range, code, name, receipt_name, price, units) AS (VALUES
    ('PORADY', 'PORADA', 'Porada lekarza rodzinnego', 'PORADA LEKARSKA', 100.00, '{1}'::text[]),
    ('PORADY', 'KONS-KARD', 'Konsultacja kardiologiczna', 'KONSULTACJA KARDIOLOGA', 150.00, '{2}'),
    ('PORADY', 'ZASW', 'Zaświadczenie lekarskie na życzenie', 'ZAŚWIADCZENIE', 50.00, '{1,2}'),
    ('BADANIA', 'EKG', 'EKG spoczynkowe z opisem', 'EKG', 40.00, '{1,2,3}'),
    ('BADANIA', 'ECHO', 'Echo serca', 'ECHO SERCA', 180.00, '{2}'),
    ('BADANIA', 'INIEKCJA', 'Iniekcja domięśniowa', 'INIEKCJA', 25.00, '{3}')
), added AS (
    INSERT INTO kom_uslugi (id_zakresu, kod, nazwa, nazwa_paragon)
    SELECT id_zakresu, code, name, receipt_name FROM service JOIN kom_zakresy_uslug ON kod = range
    RETURNING id_uslugi, kod AS code
), placed AS (
    INSERT INTO kom_usluga_komorki SELECT id_uslugi, unnest(units) FROM added JOIN service USING (code)
)
INSERT INTO kom_cennik_pozycje (id_cennika, id_uslugi, cena, stawka_ptu)
SELECT id_cennika, id_uslugi, price, 'E' FROM added JOIN service USING (code), kom_cenniki;

INSERT INTO kom_pakiety (kod, nazwa) VALUES ('PRACOWNIK', 'Pakiet pracowniczy');
INSERT INTO kom_pakiet_pozycje (id_pakietu, id_uslugi, cena, stawka_ptu, oplata_pac_pr, oplata_pac_zl)
SELECT id_pakietu, id_uslugi, cena, stawka_ptu, 20, cena * 0.2
  FROM kom_pakiety, kom_cennik_pozycje JOIN kom_uslugi u USING (id_uslugi)
 WHERE u.kod IN ('PORADA', 'EKG');

INSERT INTO kom_kontrahenci (nazwa, nip, ulica, kod_poczt, miejscowosc, telefon, email)
VALUES ('Fabryka Mebli Sosna sp. z o.o.', '526-000-12-46', 'Przemysłowa 4', '05-300', 'Mińsk Mazowiecki',
        '25 700 85 00', 'kadry@sosna.example');
INSERT INTO kom_kontrahent_osoby (id_kontr, nazwisko, kontakt)
SELECT id_kontr, 'Lisowska Monika', '25 700 85 12' FROM kom_kontrahenci;

INSERT INTO kom_umowy (id_umowy, id_umowy_podst, nr_umowy, nazwa, status, rodzaj, wariant, data_podp, data_pocz,
                       id_kontr)
SELECT id, id, 'SOSNA/1', 'Opieka nad pracownikami', 'P', 'K', 'Z', current_date - 380, current_date - 370, id_kontr
  FROM kom_kontrahenci, nextval('komercja_seq') id;
INSERT INTO kom_umowa_pakiety (id_umowy_podst, nazwa) SELECT id_umowy, 'Pakiet pracowniczy' FROM kom_umowy;
INSERT INTO kom_pakiet_umowy_dane (id_umowy, id_pakietu) SELECT id_umowy_podst, id_pakietu FROM kom_umowa_pakiety;
INSERT INTO kom_pakiet_umowy_uslugi (id_upak, id_uslugi, cena, stawka_ptu, oplata_pac_pr, oplata_pac_zl)
SELECT id_upak, id_uslugi, p.cena, stawka_ptu, oplata_pac_pr, oplata_pac_zl
  FROM kom_pakiet_umowy_dane, kom_pakiet_pozycje p;
INSERT INTO kom_pakiet_umowy_uslugi_dod (id_upak, id_uslugi, rabat_pr)
SELECT id_upak, id_uslugi, 10 FROM kom_pakiet_umowy_dane, kom_uslugi WHERE kod = 'KONS-KARD';
INSERT INTO kom_umowa_beneficjenci (id_pac, id_pakietu, nr_karty)
SELECT id_pac, id_pakietu, 'SOS-' || id_pac FROM kom_umowa_pakiety, generate_series(101, 110) id_pac;
