-- Every visit that the payer pays for, since the contracts began, is settled by one position: those of past months
-- confirmed and settled, those of this month still to be sent. Every twentieth rests on a document of entitlement.

INSERT INTO dropped_index
SELECT indexrelid::regclass::text, pg_temp.index_definition(indexrelid)
  FROM pg_index WHERE NOT indisunique AND indrelid = 'ps_rozliczenia'::regclass;
SELECT 'DROP INDEX ' || indexrelid::regclass::text FROM pg_index
 WHERE NOT indisunique AND indrelid = 'ps_rozliczenia'::regclass \gexec

CREATE TEMPORARY TABLE unit_plan AS
SELECT DISTINCT ON (u.umowa_rok, u.miesiac, k.idk_jos)
       u.umowa_rok, u.miesiac, k.idk_jos, u.umowa_nr, u.kod_pozycji, u.kod_prod, u.wyroznik, u.umowa_cena, pp.kod_jedn,
       pp.waga_efekt
  FROM ps_plan_umow u
  JOIN ps_plan_miejsca m USING (umowa_rok, umowa_nr, kod_pozycji, miesiac)
  JOIN jos_kody_nfz k ON k.kod_nfz = m.kod_nfz AND k.rok = u.umowa_rok AND u.miesiac BETWEEN k.miesiac_od AND k.miesiac_do
  JOIN ps_pakiety_pozycje pp ON (pp.rok, pp.id_pakietu) = (u.umowa_rok, u.id_pakietu)
 ORDER BY u.umowa_rok, u.miesiac, k.idk_jos, pp.kod_jedn;

INSERT INTO pac_dokum_upraw (id_dok, id_pac, r_upraw, dt_wyst, dt_wazn)
SELECT nextval('sysdbsequence'), id_pac, 'RP', current_date - 800, current_date + 365
  FROM (SELECT DISTINCT id_pac FROM visit WHERE id % 20 = 1) entitled;

INSERT INTO ps_rozliczenia (id_rozliczenia, id_rozliczenia_ps, id_opi, idk_jos, umowa_rok, umowa_nr, miesiac,
                            kod_pozycji, kod_prod, wyroznik, kod_jedn, krotnosc, krotn_fakt, waga_efekt, umowa_cena,
                            krotnosc_schemat, miesiac_schemat, data_od, data_do, podst_ubezp, id_dok, kod_kasa_ch,
                            czy_eksport, nr_inst_rum, status_potw, status_rozl, rok_rozl, miesiac_rozl, nr_generacji,
                            nr_wersji_eksp)
SELECT id, id, visit, unit, year, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik, kod_jedn, 1, 1, waga_efekt,
       umowa_cena, 'K1', 'P', day, day, CASE WHEN document IS NULL THEN 'U' ELSE 'RP' END, document,
       CASE WHEN document IS NULL THEN '07' ELSE '00' END, '1', '1', CASE WHEN settled THEN 'P' ELSE 'N' END,
       CASE WHEN settled THEN '1' ELSE '0' END, CASE WHEN settled THEN year END, CASE WHEN settled THEN miesiac END,
       CASE WHEN settled THEN 1 END, CASE WHEN settled THEN 1 END
  FROM (SELECT nextval('rozl_seq') AS id, v.id AS visit, v.unit, v.year, v.starts::date AS day, p.*,
               v.starts < date_trunc('month', current_date) AS settled,
               CASE WHEN v.id % 20 = 1 THEN d.latest END AS document
          FROM visit v
          JOIN unit_plan p ON (p.umowa_rok, p.miesiac, p.idk_jos) = (v.year, extract(MONTH FROM v.starts), v.unit)
          -- Joined, not looked up for each visit: the server answers such a maximum by walking the documents' ids
          -- backwards, once for each of a twentieth of the visits.
          LEFT JOIN (SELECT id_pac, max(id_dok) AS latest FROM pac_dokum_upraw GROUP BY id_pac) d ON d.id_pac = v.id_pac
         WHERE v.id % 10 <> 0
         ORDER BY v.id) position;
UPDATE opieka SET id_dok_upraw = id_dok FROM ps_rozliczenia r WHERE r.id_opi = opieka.id_opi AND r.id_dok IS NOT NULL;
DROP TABLE unit_plan;
