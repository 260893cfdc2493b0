-- Every twentieth visit of the employer's package also gave a service under the contract, charged to the employer;
-- the visits of a month before last were billed to it. Each service takes its visit's date, as its trigger would.

INSERT INTO opieka_wyk_uslugi (id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac, oplata_pac, oplata_kontr, krotnosc,
                               status_platnosci_pac, id_umowy, id_umowy_podst, id_pakietu, dt_wizyty)
SELECT o.id_opi, s.id_uslugi, 'K', 100, 20, 20, 80, 1, 'N', u.id_umowy, u.id_umowy, p.id_pakietu, o.dt_od
  FROM opieka o
 CROSS JOIN (SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1') u
 CROSS JOIN (SELECT min(id_uslugi) AS id_uslugi FROM kom_uslugi) s
 CROSS JOIN (SELECT min(id_pakietu) AS id_pakietu FROM kom_umowa_pakiety) p
 WHERE o.id_opi % 20 = 7;

INSERT INTO kom_rachunki (id_umowy_podst, rok, miesiac, nr_w_roku, numer, data_wystawienia, termin_zaplaty,
                          id_nabywcy, czy_zatwierdzony)
SELECT u.id_umowy, extract(YEAR FROM m)::integer, extract(MONTH FROM m)::integer, 90000, '90000/' || extract(YEAR FROM m),
       (m + interval '1 month')::date, (m + interval '1 month 14 days')::date, u.id_kontr, true
  FROM kom_umowy u, date_trunc('month', current_date - interval '2 months') m
 WHERE u.nr_umowy = 'SOSNA/1';
INSERT INTO kom_rachunek_pozycje (id_rachunku, id_uslugi, ilosc, cena)
SELECT r.id_rachunku, w.id_uslugi, count(*), 80
  FROM kom_rachunki r
  JOIN opieka_wyk_uslugi w ON w.id_umowy_podst = r.id_umowy_podst
  JOIN opieka o ON o.id_opi = w.id_opi
 WHERE r.nr_w_roku = 90000 AND o.dt_od >= make_date(r.rok, r.miesiac, 1)
   AND o.dt_od < make_date(r.rok, r.miesiac, 1) + interval '1 month'
 GROUP BY r.id_rachunku, w.id_uslugi;
UPDATE opieka_wyk_uslugi w SET id_rachunku_kontr = r.id_rachunku
  FROM kom_rachunki r, opieka o
 WHERE r.nr_w_roku = 90000 AND o.id_opi = w.id_opi AND w.id_umowy_podst = r.id_umowy_podst
   AND o.dt_od >= make_date(r.rok, r.miesiac, 1) AND o.dt_od < make_date(r.rok, r.miesiac, 1) + interval '1 month';
