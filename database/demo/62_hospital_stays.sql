-- The cardiology unit keeps a main book, and two patients stayed on its beds: one went home, one is still there.

SELECT setup.add_book('2', 'GLO');

CREATE TEMPORARY TABLE stay AS
SELECT nextval('opieka_seq')::integer AS id, patient, admitted, discharged, number
  FROM (VALUES (21, current_date - 12 + time '09:30', current_date - 6 + time '11:00', 1),
               (22, current_date - 3 + time '14:15', NULL::timestamp, 2)) s (patient, admitted, discharged, number);

INSERT INTO opieka (id_opi, id_ps, id_pac, idk_jos, id_lek_prow, r_wizyty, dt_od, dt_do, liczba_dni, status_gab,
                    czy_zamknieta, tryb_przyj_skier, ubezp_pac, kod_swiadcz, kod_swiadcz_wersja, nr_inst_rum)
SELECT id, id, patient, '2', setup.user_id('lekarz2'), 'H', admitted, discharged,
       CASE WHEN discharged IS NOT NULL THEN discharged::date - admitted::date + 1 END,
       CASE WHEN discharged IS NULL THEN 'POB' ELSE 'WYP' END, discharged IS NOT NULL, '6', '07', '4.4', '2', '1'
  FROM stay;
INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr, idk_ks_wyp, ks_wyp_rok, ks_wyp_nr, tryb_hosp,
                            tryb_wypisu, kod_jedn_kalk_pzh, typ_swiadcz_pzh)
SELECT s.id, k.idk_ksiegi, extract(YEAR FROM s.admitted)::integer, s.number, 'XXXXXX',
       extract(YEAR FROM s.admitted)::integer, nextval('sysdbsequence'), '1',
       CASE WHEN s.discharged IS NOT NULL THEN '2' END, '1.1', '2'
  FROM stay s, ksiega_w_jos w JOIN ksiega k USING (idk_ksiegi)
 WHERE w.idk_jos = '2' AND k.k_typu_ks = 'GLO';
INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor)
SELECT id, element, code, 'ZAS'
  FROM stay, (VALUES ('ROWST', 'I25.1'), ('ROKON', 'I25.1')) d (element, code)
UNION ALL
SELECT id, 'ROWYP', 'I25.1', 'ZAS' FROM stay WHERE discharged IS NOT NULL;
INSERT INTO przepustka (id_opi, nr_przepustki, data_od, data_do)
SELECT id, 1, admitted + interval '2 days', admitted + interval '3 days' FROM stay WHERE discharged IS NOT NULL;
