-- Dental charts: one on each of the last hundred visits of patient 1, and on every two hundredth visit of the others.
-- Each holds a permanent set of teeth with a filling, a crown and an extracted tooth.

CREATE TEMPORARY TABLE chart AS
SELECT nextval('stomatologia_seq')::integer AS id, id_opi, id_pac, dt_od
  FROM (SELECT id_opi, id_pac, dt_od, row_number() OVER (ORDER BY dt_od DESC) AS newest
          FROM opieka WHERE id_pac = 1) own
 WHERE newest <= 100
UNION ALL
SELECT nextval('stomatologia_seq')::integer, id_opi, id_pac, dt_od FROM opieka WHERE id_pac <> 1 AND id_opi % 200 = 0;

INSERT INTO diag3_diagram (id_diagramu, id_pac, id_opi, typ, data_sporz, status)
SELECT id, id_pac, id_opi, 'R', dt_od, 0 FROM chart;

CREATE TEMPORARY TABLE tooth AS
SELECT c AS col, upper,
       ((CASE WHEN upper THEN '{18,17,16,15,14,13,12,11,21,22,23,24,25,26,27,28}'::text[]
              ELSE '{48,47,46,45,44,43,42,41,31,32,33,34,35,36,37,38}'::text[] END)[c]) AS code
  FROM generate_series(1, 16) c, (VALUES (true), (false)) jaw (upper);

INSERT INTO diag3_elem (id_elem, id_diagramu, rodzaj, czy_mleczny, umsc_od, umsc_do, czy_dod, lp, def_zab_id,
                        def_korzen_id, x, y, brakkorony, brakkorzenia)
SELECT nextval('stomatologia_seq'), chart.id, 'Z', 0, code, code, 0, 0,
       -- The crowns and roots of the starter configuration: front and back teeth, and roots by their number.
       CASE WHEN right(code, 1) <= '3' THEN CASE WHEN col <= 8 THEN 111 ELSE 110 END
            ELSE CASE WHEN col <= 8 THEN 102 ELSE 101 END END,
       CASE WHEN right(code, 1) >= '6' THEN CASE WHEN upper THEN 115 ELSE 114 END
            WHEN code IN ('14', '24') THEN 114 ELSE 105 END,
       45 * col - 33, CASE WHEN upper THEN 124 ELSE 252 END, (code = '47')::integer, (code = '47')::integer
  FROM chart, tooth;

INSERT INTO diag3_elem_skl (id_skl, id_elem, id_atrybut, x, y, krotnosc, lp, dt_wprow)
SELECT nextval('stomatologia_seq'), e.id_elem, placed.attribute, 0, 0, 1, 0, chart.dt_od
  FROM chart JOIN diag3_elem e ON e.id_diagramu = chart.id
  JOIN (VALUES ('36', 301), ('46', 307), ('47', 308)) placed (code, attribute) ON placed.code = e.umsc_od;

INSERT INTO diag3_elem_spow (id_skl, pow)
SELECT s.id_skl, 'O' FROM diag3_elem_skl s JOIN diag3_elem e ON e.id_elem = s.id_elem
  JOIN chart ON chart.id = e.id_diagramu
 WHERE s.id_atrybut = 301;

ANALYZE diag3_diagram;
ANALYZE diag3_elem;
ANALYZE diag3_elem_skl;
