-- The cardiology clinic's two waiting queues, with patients 161 to 178, and the statistics of the month before last.

INSERT INTO ps_sl_kolejka_proc (kod_kol_proc, nazwa) VALUES
    ('10008', 'Echokardiografia'), ('20002', 'Przezskórna ablacja serca') ON CONFLICT DO NOTHING;
INSERT INTO ps_sl_kol_proc_ext (kod_kol_proc, dt_od, zakres_spraw) VALUES ('20002', '2015-01-01', 'K');

INSERT INTO kolejka (id_kolejki, nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext, kod_kol_proc) VALUES
    (1, 'Poradnia kardiologiczna', 'K', '0100123', '1100', '002', NULL),
    (2, 'Echo serca', 'P', '0100123', '1100', '002', '10008');

INSERT INTO plan_przyjecie (id_plan_przyj, id_kolejki, kol_rok, kol_nr_poz, ks_ocz_rok, ks_ocz_nr, id_pac, pac_typ_id, pac_id_os,
                            dt_rozp, id_lek_plan, data_na, doklad_plan, kat_medyczna, kod_ch, data_modyf)
SELECT 10 + n, queue, year, row_number() OVER (PARTITION BY queue, year ORDER BY n), year, n, id_pac, 'P', pesel,
       entered, setup.user_id('rejestracja'), current_date + time '09:00' + (n - 4) * interval '2 days', 'D',
       CASE WHEN n IN (5, 14) THEN 'P' ELSE 'S' END, 'I10', entered
  FROM generate_series(1, 18) n JOIN pacjent ON id_pac = 160 + n,
       LATERAL (SELECT CASE WHEN n <= 12 THEN 1 ELSE 2 END AS queue, current_date - 120 + 6 * n + time '10:15' AS entered) entry,
       LATERAL (SELECT extract(YEAR FROM entered) AS year) numbering;
UPDATE plan_przyjecie SET status = '3', powod_dezakt = (id_plan_przyj - 10)::text, data_dezakt = data_na
 WHERE id_plan_przyj IN (11, 12);

UPDATE plan_przyjecie SET status = '1', dt_przes = current_date - 7 + time '12:30', powod_zmiany = 'prośba pacjenta'
 WHERE id_plan_przyj = 16;
INSERT INTO plan_przyj_hist (id_hist_plan_przyj, id_plan_przyj, id_kolejki, dt_przes, data_na, doklad_plan, kat_medyczna,
                             powod_zmiany, uzy_modyf)
SELECT 30, id_plan_przyj, id_kolejki, dt_przes, data_na, doklad_plan, kat_medyczna, powod_zmiany, id_lek_plan
  FROM plan_przyjecie WHERE dt_przes IS NOT NULL;

INSERT INTO kolejka_stat (id_stat, id_kolejki, dt_oceny, dt_dok_oceny, lb_oczek_pil, lb_oczek_sta, rz_sr_czas_ocz_pil,
                          rz_sr_czas_ocz_sta, sz_sr_czas_ocz_pil, sz_sr_czas_ocz_sta)
SELECT 31, 1, last_month - 1, last_month + 2, 1, 9, 0, 0, 92, 90
  FROM (SELECT (date_trunc('month', current_date + 1) - interval '1 month')::date AS last_month) months;

SELECT setval('kol_seq', 100);
