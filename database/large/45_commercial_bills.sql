-- Every fifth paid private visit was billed to the patient, and every tenth of those bills was corrected once.

INSERT INTO opieka_rachunki (id_opi, data_wystawienia, nr_w_roku, numer, kwota_naleznosci, kwota_zaplacona,
                             sposob_zaplaty)
SELECT id_opi, data_wpisu::date, row_number() OVER (PARTITION BY extract(YEAR FROM data_wpisu) ORDER BY id_opi),
       NULL, 100, 100, 'G'
  FROM opieka_platnosci WHERE id_opi % 50 = 0;
UPDATE opieka_rachunki SET numer = nr_w_roku || '/' || extract(YEAR FROM data_wystawienia);
UPDATE opieka_wyk_uslugi w SET id_rachunku_pac = r.id_rachunku
  FROM opieka_rachunki r WHERE r.id_opi = w.id_opi AND w.id_platnosci IS NOT NULL;

INSERT INTO opieka_rachunki (id_opi, id_rachunku_kor, data_wystawienia, nr_w_roku, numer, kwota_naleznosci,
                             kwota_zaplacona, sposob_zaplaty)
SELECT id_opi, id_rachunku, data_wystawienia, nr_w_roku, 'K' || numer, 90, 90, 'G'
  FROM opieka_rachunki WHERE id_rachunku % 10 = 0;
INSERT INTO opieka_rachunek_pozycje (id_rachunku, id_uslugi, cena, krotnosc, stawka_ptu)
SELECT id_rachunku, (SELECT min(id_uslugi) FROM kom_uslugi), 90, 1, 'G'
  FROM opieka_rachunki WHERE id_rachunku_kor IS NOT NULL;
