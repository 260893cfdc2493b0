-- A hundred waiting queues of the cardiology clinic. A third of the patients entered in the last two years still wait.

INSERT INTO ps_sl_kolejka_proc (kod_kol_proc, nazwa) SELECT 90000 + n, 'Procedura ' || n FROM generate_series(1, 100) n;
INSERT INTO kolejka (nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kol_proc)
SELECT nazwa, 'P', '0100123', '1100', kod_kol_proc FROM ps_sl_kolejka_proc WHERE kod_kol_proc LIKE '90___'
 ORDER BY kod_kol_proc LIMIT 100 - (SELECT count(*) FROM kolejka);

INSERT INTO plan_przyjecie (id_kolejki, kol_rok, kol_nr_poz, id_pac, dt_rozp, id_lek_plan, data_na, kat_medyczna, kod_ch,
                            status, powod_dezakt, data_dezakt)
SELECT queue, extract(YEAR FROM entered), row_number() OVER (PARTITION BY queue, extract(YEAR FROM entered) ORDER BY entered, n),
       200 + n, entered, (SELECT setup.user_id('lekarz2')), CASE WHEN waits THEN current_date + n % 90 ELSE entered + 40 END,
       CASE WHEN n % 7 = 0 THEN 'P' ELSE 'S' END, 'I10', CASE WHEN waits THEN '0' ELSE '3' END,
       CASE WHEN waits THEN '0' ELSE '1' END, CASE WHEN NOT waits THEN least(entered + 40, current_date) END
  FROM generate_series(1, :queue_entries) n,
       (SELECT array_agg(id_kolejki) AS queues FROM kolejka WHERE kod_kol_proc LIKE '90___') known,
       LATERAL (SELECT queues[1 + n % cardinality(queues)] AS queue, current_date - pg_temp.draw(n, 11, 730) AS entered,
                       n % 3 = 0 AS waits) entry;
