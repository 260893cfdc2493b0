-- Working hours from four weeks ago to eight weeks ahead. The clinic is open on the day that the demo is created, even
-- at a weekend.

INSERT INTO zasob (idk_zas, kod_mnem, nazwa, nazwa_krotka, typ, podtyp)
SELECT 'POK' || n, 'POK' || n, 'Pokój nr ' || n, 'Pokój ' || n, 'MIE', 'GAB' FROM generate_series(1, 3) n;

CREATE TEMPORARY TABLE shift (staff, unit, place, opens, closes, minutes) AS
VALUES ('LEKARZ1', '1', 'POK1', time '08:00', time '14:00', 15),
       ('LEKARZ2', '2', 'POK2', time '08:00', time '13:00', 20),
       ('PIELEGNIARKA', '3', 'POK3', time '07:30', time '12:00', 10);
UPDATE ter_r_wydarz SET okr_rez_typo = minutes FROM shift WHERE id_r_wyd = unit;

INSERT INTO ter_sz_grafik (idk_zas, nazwa, d_pocz_obow, d_konc_obow)
SELECT staff, 'Tydzień pracy', current_date - 370, current_date + 365 FROM shift;
INSERT INTO ter_sz_grafwpis (id_sz_grafiku, r_szablonu_dnia, g_start, g_stop, idk_zas_miejsca, czy_platnik_nfz,
                             sredni_czas_wyd, maks_il_wydarzen, status_dost)
SELECT id_sz_grafiku, day, opens, closes, place, '1', minutes, extract(EPOCH FROM closes - opens) / 60 / minutes, 'A'
  FROM ter_sz_grafik JOIN shift ON staff = idk_zas, unnest('{PO,WT,SR,CZ,PI}'::text[]) day;
INSERT INTO ter_szgrwp_rwyd (id_sz_wpisu_graf, id_r_wyd)
SELECT id_sz_wpisu_graf, unit FROM ter_sz_grafwpis JOIN shift ON place = idk_zas_miejsca;

INSERT INTO ter_wpis_grafik (idk_zas, r_szablonu_dnia, dt_start, dt_stop, idk_zas_miejsca, status, czy_platnik_nfz,
                             sredni_czas_wyd, maks_il_wydarzen)
SELECT staff, ('{PO,WT,SR,CZ,PI,SO,NI}'::text[])[extract(ISODOW FROM day)], day + opens, day + closes, place, 'D', '1',
       minutes, extract(EPOCH FROM closes - opens) / 60 / minutes
  FROM shift, (SELECT current_date + n AS day FROM generate_series(-28, 56) n) days
 WHERE extract(ISODOW FROM day) <= 5 OR day = current_date
 ORDER BY day, staff;
INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, id_r_wyd)
SELECT id_wpisu_grafiku, unit FROM ter_wpis_grafik JOIN shift ON staff = idk_zas;

-- Each doctor's bookings: one a day over the past year, four a day in the last fortnight and eight today, of which the
-- first two patients are already waiting. The cardiologist sees only people over forty.
INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, status, czy_platnik_nfz, dt_tworz,
                            uzy_tworz, id_pac, pac_nii, pac_pesel, pac_data_ur, pac_kontakt)
SELECT staff, unit, place, starts, starts + minutes * interval '1 minute',
       CASE WHEN ago > 0 THEN 'R' WHEN slot < 2 THEN 'G' ELSE 'P' END, '1', starts - interval '3 days',
       setup.user_id('rejestracja'), p.id_pac, p.nazwisko || ' ' || p.imiona, p.pesel, p.data_ur, p.telefon
  FROM shift
 CROSS JOIN LATERAL (SELECT array_agg(id_pac ORDER BY id_pac) AS ids FROM pacjent
                      WHERE id_pac <= 180 AND (unit = '1' OR age(data_ur) > '40 years')) patients
 CROSS JOIN generate_series(0, 364) ago
 CROSS JOIN generate_series(0, CASE WHEN ago = 0 THEN 7 WHEN ago <= 14 THEN 3 ELSE 0 END) slot
 CROSS JOIN LATERAL (SELECT current_date - ago + opens + slot * minutes * interval '1 minute' AS starts) moment
  JOIN pacjent p ON p.id_pac = ids[(ago * 37 + slot * 11 + (unit::integer - 1) * 53) % cardinality(ids) + 1]
 WHERE staff LIKE 'LEKARZ%' AND (ago = 0 OR extract(ISODOW FROM starts) <= 5)
 ORDER BY starts, staff;
DROP TABLE shift;
