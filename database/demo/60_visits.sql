-- A visit for every booking that was kept, with what the doctor wrote, prescribed and ordered.

CREATE TEMPORARY TABLE visit AS
SELECT nextval('opieka_seq')::integer AS id, booking.*
  FROM (SELECT w.id_wydarzenia, w.id_pac, w.id_r_wyd AS unit, w.dt_pocz, w.dt_konc, w.status = 'R' AS closed, z.zas_uzy,
               z.id_lekarza, extract(YEAR FROM w.dt_pocz)::integer AS year, age(w.pac_data_ur) > '18 years' AS adult
          FROM ter_wydarzenie w JOIN zasob z USING (idk_zas)
         WHERE w.status IN ('G', 'R') ORDER BY w.id_wydarzenia) booking;
ALTER TABLE visit ADD coupon text, ADD contract text;
UPDATE visit SET coupon = with_check_digit('000000019' || to_char(id, 'FM0000000000'), '{1,3,7,9}'),
                 contract = (SELECT umowa_nr FROM v_umowy_komorek WHERE idk_jos = unit AND umowa_rok = year);

INSERT INTO opieka (id_opi, id_ps, id_pac, idk_jos, id_lek_prow, r_wizyty, dt_od, dt_do, liczba_dni, status_gab,
                    czy_zamknieta, tryb_przyj_skier, tryb_przyj_amb, ubezp_pac, kupon_rum_nr, umowa_nr_nfz, kod_swiadcz,
                    kod_swiadcz_wersja, nr_inst_rum)
SELECT id, id, id_pac, unit, zas_uzy, CASE unit WHEN '1' THEN 'P' ELSE 'S' END, dt_pocz, dt_konc, 1,
       CASE WHEN closed THEN 'WYP' ELSE 'PO?' END, closed, 'B', CASE unit WHEN '1' THEN '0' ELSE '5' END, '07', coupon,
       CASE unit WHEN '1' THEN contract END, CASE unit WHEN '1' THEN '4.1' ELSE '4.4' END, '2', '1'
  FROM visit;
UPDATE opieka SET data_wprow = dt_od, uzy_wprow = setup.user_id('rejestracja'), data_mod = dt_do, uzy_mod = id_lek_prow;
UPDATE ter_wydarzenie w SET id_opi = v.id FROM visit v WHERE v.id_wydarzenia = w.id_wydarzenia;

INSERT INTO ks_amb (id_opi, idk_ks_przych, ks_przych_rok, ks_przych_nr)
SELECT id, idk_ksiegi, year, row_number() OVER (PARTITION BY idk_ksiegi, year ORDER BY id)
  FROM visit JOIN ksiega_w_jos ON idk_jos = unit JOIN ksiega USING (idk_ksiegi)
 WHERE k_typu_ks = 'AMB';
INSERT INTO rum_kupon (nr_kuponu, id_pac, idk_jos, id_opi, status_real, status_pers, rodzaj_danych, fl_recepta,
                       m_utworzenia, m_rejestracji)
SELECT coupon, id_pac, unit, id, 'R', 'V', 'B', '0', dt_pocz, dt_pocz FROM visit;

-- Each closed visit is one of these cases; a child's is always the first.
CREATE TEMPORARY TABLE visit_case AS
SELECT v.*, story.*
  FROM visit v
  JOIN (VALUES
    (0, 'J06.9', 'Od trzech dni katar, ból gardła i stan podgorączkowy.', 'Gardło zaczerwienione, płuca bez zmian.',
     'Odpoczynek, dużo płynów. Kontrola w razie pogorszenia.', NULL, NULL, false),
    (1, 'J20.9', 'Od tygodnia męczący kaszel, gorączka do 38,5°C.', 'Nad płucami pojedyncze furczenia.',
     'Kontrola za 7 dni.', 'Azytromycyna', 1, false),
    (2, 'M54.5', 'Ból krzyża po dźwignięciu ciężaru, bez promieniowania.',
     'Wzmożone napięcie mięśni przykręgosłupowych.',
     'Oszczędzający tryb życia przez tydzień.', 'Naproksen', 2, false),
    (3, 'K21.9', 'Zgaga po posiłkach od kilku tygodni.', 'Brzuch miękki, niebolesny.',
     'Nie jeść na trzy godziny przed snem.', 'Pantoprazol', 1, false),
    (4, 'Z00.0', 'Bez dolegliwości, badanie okresowe.', 'Bez odchyleń od stanu prawidłowego.',
     'Badania laboratoryjne, kontrola z wynikami.', NULL, NULL, false),
    (5, 'I10', 'Wizyta kontrolna. Ciśnienie w domu około 140/85.', 'Czynność serca miarowa, bez obrzęków.',
     'Ograniczenie soli, codzienne pomiary ciśnienia.', 'Ramipryl', 1, true),
    (6, 'I25.1', 'Bez bólów w klatce piersiowej, tolerancja wysiłku dobra.', 'Tony serca czyste, bez zastoju.',
     'Leczenie bez zmian, kontrola za pół roku.', 'Atorwastatyna', 1, true)
  ) story (number, code, interview, examination, advice, drug, doses, chronic)
    ON number = CASE WHEN unit = '2' THEN 5 + id_pac % 2 WHEN adult THEN (id + id_pac) % 5 ELSE 0 END
 WHERE closed;

INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor) SELECT id, 'ROKON', code, 'ZAS' FROM visit_case;
INSERT INTO wyniki_wizyta (id_opi, wywiad, badanie_fiz, zalecenia, cisnienie_skurcz, cisnienie_rozkurcz, tetno,
                           temperatura)
SELECT id, interview, examination, advice, CASE WHEN adult THEN 115 + id % 7 * 5 END,
       CASE WHEN adult THEN 70 + id % 4 * 5 END, 64 + id % 18, CASE WHEN number <= 1 THEN 37.6 ELSE 36.6 END
  FROM visit_case;
INSERT INTO procedury (id_opi, klasyf_proc, kod_proc, dt_wykon, dt_zakoncz)
SELECT id, 'ICD94', '89.52', dt_pocz, dt_konc FROM visit_case WHERE unit = '2' ORDER BY id;

INSERT INTO recepta (id_pac, id_opi, dt_wyst, uzy_wyst, uzy_wpis, idk_jos_wyst, id_plat, upr_dod, upr_typu_p, nr_umowy,
                     nr_recepty, data_wydruku)
SELECT id_pac, id, dt_pocz, zas_uzy, zas_uzy, unit, '07', 'X', 'X', contract,
       with_check_digit('07' || to_char(4000000 + id, 'FM0000000000000000') || '8', '{1,3,7,9}'), dt_konc
  FROM visit_case WHERE drug IS NOT NULL ORDER BY id;
INSERT INTO recepta_leki (id_recepty, id_leku, ilosc_w_opak, jedn_w_opak, dawkowanie_czestosc, dawkowanie_ilosc,
                          dawkowanie_jednostka, odplatnosc, czy_lek_staly)
SELECT id_recepty, id_leku, pojemnosc_opak, jednostka, doses, 1, jednostka, 'PP', chronic
  FROM visit_case JOIN recepta ON id_opi = id JOIN lek ON nazwa = drug ORDER BY id;

-- A check-up ends with blood tests, whose results take a week.
INSERT INTO skierowanie (id_pac, id_opi, kod_elecz, t_elecz, nazwa, status, nr_skierowania, nr_umowy, dt_wystawienia,
                         kod_ch, id_inst_kier, idk_jos_kier, id_lekarza_kier, jos_kier_kod_res7, jos_kier_kod_res8,
                         id_inst_do)
SELECT id_pac, id, 'BLXXX', 'BLXXX', 'Skierowanie do laboratorium',
       CASE WHEN dt_pocz < current_date - 7 THEN 'Z' ELSE 'W' END, nextval('nrskierowania_seq'), contract, dt_pocz,
       code, -1, unit, id_lekarza, '001', '0010', (SELECT id_inst FROM typy_inst WHERE kod_typu = 'LAB')
  FROM visit_case WHERE number = 4 ORDER BY id;
INSERT INTO skier_badania_lab SELECT id_skier, test FROM skierowanie, unnest('{-1,-3}'::integer[]) test;
INSERT INTO wyniki_badania_lab (id_pac, id_skier, nazwa, id_laboratorium, data_wykonania, opis)
SELECT id_pac, id_skier, 'Glukoza, Morfologia krwi obwodowej', id_inst_do, dt_wystawienia + 2,
       format(E'Glukoza %s mg/dl\nHGB 14,%s g/dl, WBC 6,2 tys./µl, PLT 240 tys./µl', 82 + id_opi % 20, id_opi % 9)
  FROM skierowanie WHERE status = 'Z' ORDER BY id_skier;
INSERT INTO wyniki_antropometria (id_pac, data, wzrost, waga, id_uzytk_wpis)
SELECT id_pac, dt_pocz, 160 + id_pac % 25, 60 + id_pac % 25 + id % 9, zas_uzy
  FROM visit_case WHERE number = 4 ORDER BY id;

-- The cardiologist's visits are settled with the payer one by one.
INSERT INTO ps_rozliczenia (id_opi, idk_jos, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik, kod_jedn,
                            krotnosc, krotn_fakt, waga_efekt, umowa_cena, krotnosc_schemat, miesiac_schemat, data_od,
                            data_do, spec_rozl, podst_ubezp, kod_kasa_ch, czy_rat_zycie, nr_inst_rum)
SELECT id, unit, year, contract, u.miesiac, u.kod_pozycji, u.kod_prod, u.wyroznik, p.kod_jedn, 1, 1, p.waga_efekt,
       u.umowa_cena, 'K1', 'P', dt_pocz, dt_pocz, 'N', 'U', '07', 'N', '1'
  FROM visit_case
  JOIN ps_plan_umow u ON (u.umowa_rok, u.umowa_nr, u.miesiac) = (year, contract, extract(MONTH FROM dt_pocz))
  JOIN ps_pakiety_pozycje p ON (p.rok, p.id_pakietu, p.kod_jedn) = (year, u.id_pakietu, '5.30.00.0000011')
 ORDER BY id;
UPDATE ps_rozliczenia SET id_rozliczenia_ps = id_rozliczenia;

DROP TABLE visit, visit_case;

-- The diagnostic tests that a primary-care visit reports as done, in the order the doctors see them.
INSERT INTO badania_poz (kod_badania, nazwa_badania, kodnfz, kodrozmz, sl_order) VALUES
    ('MORF', 'Morfologia krwi obwodowej z wzorem odsetkowym', '1.1', 'C55', 1),
    ('OB', 'Odczyn opadania krwinek czerwonych (OB)', '1.5', 'O59', 2),
    ('GLU', 'Stężenie glukozy we krwi', '1.14', 'L43', 3),
    ('CHOL', 'Cholesterol całkowity', '1.19', 'I17', 4),
    ('TSH', 'Hormon tyreotropowy (TSH)', '1.29', 'L69', 5),
    ('MOCZ', 'Badanie ogólne moczu z oceną osadu', '2.1', 'A01', 6),
    ('EKG', 'Elektrokardiogram w spoczynku', '6.1', '89.52', 7);
