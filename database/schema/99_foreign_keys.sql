-- Two rules hold for every foreign key, so the other files need not repeat them: it is named fk_<table>_<target>
-- (with its column appended when the table points there twice), and it has an index.

CREATE PROCEDURE setup.finish_foreign_keys() LANGUAGE plpgsql AS $$
DECLARE
    fk record;
BEGIN
    FOR fk IN
        SELECT c.conname, c.conrelid, c.conrelid::regclass AS source, c.confrelid::regclass AS target, c.conkey,
               columns.names, columns.nullable, count(*) OVER (PARTITION BY c.conrelid, c.confrelid) > 1 AS repeated
          FROM pg_constraint c,
               LATERAL (SELECT array_agg(a.attname::text ORDER BY array_position(c.conkey, a.attnum)) AS names,
                               NOT bool_and(a.attnotnull) AS nullable
                          FROM pg_attribute a
                         WHERE a.attrelid = c.conrelid AND a.attnum = ANY (c.conkey)) columns
         WHERE c.contype = 'f' AND c.connamespace = 'public'::regnamespace
    LOOP
        IF fk.conname NOT LIKE 'fk\_%' THEN
            EXECUTE format('ALTER TABLE %s RENAME CONSTRAINT %I TO %I', fk.source, fk.conname,
                           concat_ws('_', 'fk', fk.source, fk.target,
                                     CASE WHEN fk.repeated THEN fk.names[1] END)::name);
        END IF;

        IF NOT EXISTS (SELECT FROM pg_index i
                        WHERE i.indrelid = fk.conrelid
                          AND (i.indkey::smallint[])[0:cardinality(fk.conkey) - 1] @> fk.conkey
                          AND (i.indpred IS NULL
                               OR pg_get_expr(i.indpred, i.indrelid) = format('(%I IS NOT NULL)', fk.names[1]))) THEN
            -- Most optional references are empty in most rows, which the index then leaves out.
            EXECUTE format('CREATE INDEX ON %s (%s) %s', fk.source, array_to_string(fk.names, ', '),
                           CASE WHEN fk.nullable THEN format('WHERE %I IS NOT NULL', fk.names[1]) END);
        END IF;
    END LOOP;
END $$;

CALL setup.finish_foreign_keys();
