-- The added doctors' working hours around today, and their bookings from today on.

INSERT INTO ter_sz_grafik (idk_zas, nazwa, d_pocz_obow, d_konc_obow)
SELECT idk_zas, 'Tydzień pracy', current_date - 370, current_date + 365 FROM doctor WHERE n > 2;
INSERT INTO ter_sz_grafwpis (id_sz_grafiku, r_szablonu_dnia, g_start, g_stop, idk_zas_miejsca, czy_platnik_nfz,
                             sredni_czas_wyd, maks_il_wydarzen, status_dost)
SELECT id_sz_grafiku, day, opens, opens + '6 hours', 'PRZYCH', '1', 15, 24, 'A'
  FROM ter_sz_grafik JOIN doctor USING (idk_zas), unnest('{PO,WT,SR,CZ,PI}'::text[]) day
 WHERE n > 2;
INSERT INTO ter_szgrwp_rwyd (id_sz_wpisu_graf, id_r_wyd)
SELECT id_sz_wpisu_graf, unit FROM ter_sz_grafwpis JOIN ter_sz_grafik USING (id_sz_grafiku) JOIN doctor USING (idk_zas)
 WHERE n > 2;

INSERT INTO ter_wpis_grafik (idk_zas, r_szablonu_dnia, dt_start, dt_stop, idk_zas_miejsca, status, czy_platnik_nfz,
                             sredni_czas_wyd, maks_il_wydarzen)
SELECT idk_zas, ('{PO,WT,SR,CZ,PI,SO,NI}'::text[])[extract(ISODOW FROM day)], day + opens, day + opens + '6 hours', 'PRZYCH',
       'D', '1', 15, 24
  FROM doctor, (SELECT current_date + ahead AS day FROM generate_series(-:working_days * 7 / 5, 56) ahead) days
 WHERE n > 2 AND (extract(ISODOW FROM day) <= 5 OR day = current_date)
 ORDER BY day, n;
INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, id_r_wyd)
SELECT id_wpisu_grafiku, unit FROM ter_wpis_grafik JOIN doctor USING (idk_zas) WHERE n > 2;

-- The nearer the day, the fuller it is.
INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, status, czy_platnik_nfz, dt_tworz,
                            uzy_tworz, id_pac, pac_nii, pac_pesel, pac_data_ur, pac_kontakt)
SELECT idk_zas, unit, 'PRZYCH', starts, starts + '15 minutes', 'P', '1', current_date - 3, setup.user_id('rejestracja'),
       id_pac, nazwisko || ' ' || imiona, pesel, data_ur, telefon
  FROM ter_wpis_grafik JOIN doctor USING (idk_zas)
 CROSS JOIN generate_series(0, 19 - (dt_start::date - current_date) / 2) slot
 CROSS JOIN LATERAL (SELECT dt_start + slot * interval '15 minutes' AS starts) moment
  JOIN pacjent ON id_pac = 201 + pg_temp.draw(id_wpisu_grafiku * 100::bigint + slot, 4, :patients - 200)
 WHERE n > 2 AND dt_start >= current_date
 ORDER BY starts, n;
