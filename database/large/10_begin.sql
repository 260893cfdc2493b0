-- Grows the demo clinic into a large one, for the benchmarks. psql's variable `scale` is 1 for 200,000 patients and
-- 2 million visits. A smaller scale shortens the clinic's past and its register; its staff and a day's work stay the same.
-- A larger one widens the clinic instead: the past of scale 1, with `scale` times its register, its staff and their
-- day's work, and all that they leave behind. The variable `breadth` widens any scale in this way, by a whole number
-- (scale 0.01 and breadth 2 is the small clinic twice as wide); unless given, it is the scale above 1 and 1 otherwise.
-- At every scale patient 1 has 700 visits.

\if :{?breadth}
\else
SELECT greatest(:scale, 1) AS breadth \gset
\endif
SELECT least(:scale, 1) AS span, (:breadth)::integer AS breadth \gset
SELECT (200000 * :span * :breadth)::integer AS patients, (2000 * :span)::integer AS working_days,
       (30000 * :span * :breadth)::integer AS queue_entries,
       -- The drugs' catalogue is the country's: a wider clinic prescribes from the same one.
       (50000 * :span)::integer AS packages,
       -- The doctors, the demo's two included, are numbered 1 to `doctors`.
       50 * :breadth - 1 AS doctors \gset

-- The same number always gives the same choice, from 0 to below `choices`.
CREATE FUNCTION pg_temp.draw(n bigint, salt integer, choices integer) RETURNS integer LANGUAGE sql IMMUTABLE
RETURN (hashint8extended(n, salt) & 2147483647) % choices;

-- The doctor whose primary-care list a patient is on, an odd one. Each hundred of the register goes to the next fifty
-- doctors, so that every list of a wider clinic holds as many patients as one of the large clinic, and as many of
-- those whom the declarations pick by their number (every other one, every fourth).
CREATE FUNCTION pg_temp.list_keeper(patient integer) RETURNS integer LANGUAGE sql IMMUTABLE
RETURN patient % 25 * 2 + 1 + patient / 100 % :breadth * 50;

-- Fifty people in all times the breadth, the demo's three included, in the demo's two clinics.
SELECT setup.add_user('lekarz' || n, 'Lekarz ' || to_char(n, 'FM00'), 'Jan', '{LEKARZ}')
  FROM generate_series(3, :doctors) n;
SELECT setup.add_staff('lekarz' || n, '11', (sum(digit * place) % 11 % 10)::text || serial)
  FROM generate_series(3, :doctors) n, LATERAL (SELECT (700000 + n)::text AS serial) licence,
       LATERAL (SELECT place, substr(serial, place, 1)::integer AS digit FROM generate_series(1, 6) place) digits
 GROUP BY n, serial ORDER BY n;
SELECT setup.add_prescription_pool('lekarz' || n, with_check_digit(format('07000000%s0000018', 1000 + n), '{1,3,7,9}'), 500)
  FROM generate_series(3, :doctors) n;

-- The demo's doctors keep their mornings as they are.
CREATE TEMPORARY TABLE doctor AS
SELECT n, idk_zas, zas_uzy, id_lekarza, (2 - n % 2)::text AS unit,
       CASE WHEN n <= 2 THEN time '14:00' ELSE time '08:00' END AS opens
  FROM generate_series(1, :doctors) n JOIN zasob ON idk_zas = 'LEKARZ' || n;

-- Millions of rows go in much faster without triggers, and with the indexes made afterwards.
SET LOCAL session_replication_role = replica;
-- What puts an index back as the schema made it: its definition, and the statistics targets of its columns.
CREATE FUNCTION pg_temp.index_definition(index regclass) RETURNS text LANGUAGE sql AS $$
SELECT concat_ws('; ', pg_get_indexdef(index),
                 (SELECT string_agg(format('ALTER INDEX %s ALTER COLUMN %s SET STATISTICS %s', index, attnum,
                                           attstattarget), '; ' ORDER BY attnum)
                    FROM pg_attribute WHERE attrelid = index AND attstattarget > 0))
$$;
CREATE TEMPORARY TABLE dropped_index AS
SELECT indexrelid::regclass::text AS name, pg_temp.index_definition(indexrelid) AS definition
  FROM pg_index
 WHERE NOT indisunique
   AND indrelid::regclass::text IN ('pacjent', 'opieka', 'ter_wydarzenie', 'ks_amb', 'rum_kupon', 'chor_rozp', 'recepta',
                                    'recepta_leki', 'skierowanie', 'wyniki_badania_lab', 'opieka_wyk_uslugi');
SELECT 'DROP INDEX ' || name FROM dropped_index \gexec
