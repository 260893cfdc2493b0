-- The export sends a visit while its current version is above the exported one, and its positions likewise. These
-- triggers raise the version when something that the payer was told changes, and sign the change. What the export, the
-- reports and the confirmations note down for themselves, and the office's own status, is no such change.

CREATE FUNCTION visit_inserted() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.id_swiadczenia_ps := coalesce(NEW.id_swiadczenia_ps, NEW.id_ps::text, NEW.id_opi::text);
    NEW.data_wprow := localtimestamp;
    NEW.uzy_wprow := get_dbap_user();
    NEW.data_mod := NEW.data_wprow;
    NEW.uzy_mod := NEW.uzy_wprow;
    -- The export's record comes with the visit, its first version not yet sent; its reference waits for the visit.
    INSERT INTO opieka_eksport (id_opi) VALUES (NEW.id_opi) ON CONFLICT DO NOTHING;
    RETURN NEW;
END $$;
CREATE TRIGGER inserted BEFORE INSERT ON opieka FOR EACH ROW EXECUTE FUNCTION visit_inserted();

CREATE FUNCTION visit_updated() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    -- The row as the payer was told it: with the bookkeeping as it was. Compared as a record, which costs a tenth of
    -- comparing the row as JSON.
    told opieka := NEW;
BEGIN
    told.wer_kom_utw := OLD.wer_kom_utw;
    told.wer_kom_zatw := OLD.wer_kom_zatw;
    told.czy_karta_upraw_hist := OLD.czy_karta_upraw_hist;
    told.czy_karta_upraw_id := OLD.czy_karta_upraw_id;
    told.czy_gmina_teryt := OLD.czy_gmina_teryt;
    told.status_gab := OLD.status_gab;
    told.czy_zamknieta := OLD.czy_zamknieta;
    told.data_wprow := OLD.data_wprow;
    told.uzy_wprow := OLD.uzy_wprow;
    told.data_mod := OLD.data_mod;
    told.uzy_mod := OLD.uzy_mod;
    IF told IS DISTINCT FROM OLD THEN
        UPDATE opieka_eksport SET akt_nr_wersji = greatest(akt_nr_wersji, eksp_nr_wersji + 1)
         WHERE id_opi = NEW.id_opi;
        NEW.data_mod := localtimestamp;
        NEW.uzy_mod := get_dbap_user();
    END IF;
    RETURN NEW;
END $$;
-- Not for an update that sets only the sign, as the marks of a set of positions or details do for every visit they
-- name: the sign is no change that the payer is told of, and the row needs no comparing. A column added to the visits
-- is in the list below when the schema is made, so that its change is weighed.
DO $$
BEGIN
    EXECUTE format('CREATE TRIGGER updated BEFORE UPDATE OF %s ON opieka FOR EACH ROW EXECUTE FUNCTION visit_updated()',
                   (SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute
                     WHERE attrelid = 'opieka'::regclass AND attnum > 0 AND NOT attisdropped
                       AND attname NOT IN ('data_mod', 'uzy_mod')));
END $$;

-- Marks the visits that a statement's changes of their details name, once for the whole statement. The arguments
-- name the columns that point at visits. An update's rows before and after are compared as two sets: a row that it
-- left as it was is in both and names no visit, one that it changed names the visits of its old and its new state.
CREATE FUNCTION visit_details_changed() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    changed jsonb[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        changed := ARRAY(SELECT to_jsonb(n) FROM new_rows n);
    ELSIF TG_OP = 'DELETE' THEN
        changed := ARRAY(SELECT to_jsonb(o) FROM old_rows o);
    ELSE
        changed := ARRAY((SELECT to_jsonb(o) - 'rowver' FROM old_rows o
                          EXCEPT ALL SELECT to_jsonb(n) - 'rowver' FROM new_rows n)
                         UNION ALL
                         (SELECT to_jsonb(n) - 'rowver' FROM new_rows n
                          EXCEPT ALL SELECT to_jsonb(o) - 'rowver' FROM old_rows o));
    END IF;
    IF cardinality(changed) > 0 THEN
        WITH raised AS (
            UPDATE opieka_eksport SET akt_nr_wersji = eksp_nr_wersji + 1
             WHERE id_opi = ANY (ARRAY(SELECT (state ->> link)::integer
                                         FROM unnest(TG_ARGV) link, unnest(changed) state))
               AND akt_nr_wersji <= eksp_nr_wersji
            RETURNING id_opi)
        UPDATE opieka SET data_mod = localtimestamp, uzy_mod = (SELECT get_dbap_user())
         WHERE id_opi IN (SELECT id_opi FROM raised);
    END IF;
    RETURN NULL;
END $$;

-- Transition tables take one event a trigger, so each table has three.
CREATE PROCEDURE pg_temp.mark_visits_of(details regclass, VARIADIC links text[]) LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('CREATE TRIGGER inserted AFTER INSERT ON %s REFERENCING NEW TABLE AS new_rows
                    FOR EACH STATEMENT EXECUTE FUNCTION visit_details_changed(%s)', details, array_to_string(links, ', '));
    EXECUTE format('CREATE TRIGGER updated AFTER UPDATE ON %s REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
                    FOR EACH STATEMENT EXECUTE FUNCTION visit_details_changed(%s)', details, array_to_string(links, ', '));
    EXECUTE format('CREATE TRIGGER deleted AFTER DELETE ON %s REFERENCING OLD TABLE AS old_rows
                    FOR EACH STATEMENT EXECUTE FUNCTION visit_details_changed(%s)', details, array_to_string(links, ', '));
END $$;
CALL pg_temp.mark_visits_of('chor_rozp', 'id_opi');
CALL pg_temp.mark_visits_of('procedury', 'id_opi', 'id_opi_zew');
CALL pg_temp.mark_visits_of('hospitalizacja', 'id_opi');
CALL pg_temp.mark_visits_of('przepustka', 'id_opi');
CALL pg_temp.mark_visits_of('dysfunkcje', 'id_opi');
CALL pg_temp.mark_visits_of('ksiega_rat_med', 'id_opi');

-- Whether an update of a position gave it a new version that the payer is told of. An export that sends a position
-- again gives it a new version itself, under its new generation.
CREATE FUNCTION position_version_told(before ps_rozliczenia, after ps_rozliczenia) RETURNS boolean
LANGUAGE sql IMMUTABLE
RETURN before.nr_wersji IS DISTINCT FROM after.nr_wersji
       AND NOT coalesce(after.nr_generacji <> coalesce(before.nr_generacji, -1), false);

-- Signs a position that is added, or changed in what the payer was told.
CREATE FUNCTION position_signed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.dt_mod := localtimestamp;
    NEW.uzy_mod := get_dbap_user();
    -- A correction starts as a copy of its position, signatures and all.
    IF TG_OP = 'INSERT' THEN
        NEW.dt_wprow := NEW.dt_mod;
        NEW.uzy_wprow := NEW.uzy_mod;
    END IF;
    RETURN NEW;
END $$;
-- A set of new positions comes signed by its statement, which looks the account up once for all of them: a row that
-- holds the transaction's time and one name twice needs no call of its own. Whose name it is, is checked once for the
-- statement (see positions_changed).
CREATE TRIGGER signed BEFORE INSERT ON ps_rozliczenia FOR EACH ROW
    WHEN (NEW.dt_wprow IS DISTINCT FROM localtimestamp OR NEW.dt_mod IS DISTINCT FROM localtimestamp
          OR NEW.uzy_wprow IS DISTINCT FROM NEW.uzy_mod)
    EXECUTE FUNCTION position_signed();
CREATE TRIGGER signed_version BEFORE UPDATE OF nr_wersji ON ps_rozliczenia FOR EACH ROW
    WHEN (position_version_told(OLD, NEW)) EXECUTE FUNCTION position_signed();

-- Whether an update of a position changed what the payer was told: what the export, the reports and the
-- confirmations note down for themselves, and the signatures, are no such change, and its version only as above.
-- Every other column is compared, so that a column added to the positions is one the payer is told of unless it is
-- named here. The comparison is one expression, which the server takes into the statement or the trigger that calls
-- it and evaluates column by column: an export marks thousands of positions, and the bulk recalculation tens of
-- thousands. The signature follows the same columns, and so is not even weighed for an update that sets none of them,
-- as the export's marks set none.
DO $$
DECLARE
    bookkeeping text[] := ARRAY['status_potw', 'status_rozl', 'rok_rozl', 'miesiac_rozl', 'nr_korekty', 'nr_generacji',
                                'nr_wersji_eksp', 'nr_eksportu_kor', 'wer_kom_zatw', 'stat_wal_d_poz_rozl',
                                'stat_wer_danych', 'data_odb', 'id_oper_akt_dok', 'dt_wprow', 'uzy_wprow', 'dt_mod',
                                'uzy_mod', 'nr_wersji'];
    told name[];
BEGIN
    told := ARRAY(SELECT attname FROM pg_attribute
                   WHERE attrelid = 'ps_rozliczenia'::regclass AND attnum > 0 AND NOT attisdropped
                     AND attname <> ALL (bookkeeping)
                   ORDER BY attnum);
    EXECUTE format($function$
        CREATE FUNCTION position_told_differs(before ps_rozliczenia, after ps_rozliczenia) RETURNS boolean
        LANGUAGE sql IMMUTABLE
        RETURN ROW(%s) IS DISTINCT FROM ROW(%s) OR position_version_told(before, after)$function$,
        (SELECT string_agg(format('before.%I', c), ', ') FROM unnest(told) c),
        (SELECT string_agg(format('after.%I', c), ', ') FROM unnest(told) c));
    EXECUTE format('CREATE TRIGGER signed_change BEFORE UPDATE OF %s ON ps_rozliczenia FOR EACH ROW
                        WHEN (position_told_differs(OLD, NEW)) EXECUTE FUNCTION position_signed()',
                   (SELECT string_agg(format('%I', c), ', ') FROM unnest(told) c));
END $$;

-- Marks the visits of a statement's new, changed and deleted positions, once for the whole statement. A position
-- whose key an update changed is a change of the visits of both its states. The signer is looked up once for the
-- statement, not once for each visit. New positions that came signed in another name than the session's are signed
-- in its name, as the row trigger signs those that came unsigned. A month's marks change tens of thousands of positions
-- in one statement: the comparison of their states before and after sorts them in memory, not on disk.
CREATE FUNCTION positions_changed() RETURNS trigger LANGUAGE plpgsql SET work_mem = '64MB' AS $$
DECLARE
    visits integer[];
    signer integer;
BEGIN
    IF TG_OP = 'INSERT' THEN
        signer := get_dbap_user();
        IF EXISTS (SELECT FROM new_rows WHERE uzy_mod IS DISTINCT FROM signer) THEN
            UPDATE ps_rozliczenia SET uzy_wprow = signer, uzy_mod = signer
             WHERE id_rozliczenia IN (SELECT id_rozliczenia FROM new_rows WHERE uzy_mod IS DISTINCT FROM signer);
        END IF;
        visits := ARRAY(SELECT DISTINCT id_opi FROM new_rows);
    ELSIF TG_OP = 'DELETE' THEN
        visits := ARRAY(SELECT DISTINCT id_opi FROM old_rows);
    ELSE
        visits := ARRAY(SELECT DISTINCT unnest(ARRAY[o.id_opi, n.id_opi])
                          FROM old_rows o FULL JOIN new_rows n USING (id_rozliczenia)
                         WHERE o.id_rozliczenia IS NULL OR n.id_rozliczenia IS NULL OR position_told_differs(o, n));
    END IF;
    IF cardinality(visits) > 0 THEN
        WITH raised AS (
            UPDATE opieka_eksport SET akt_nr_wersji_rozl = eksp_nr_wersji_rozl + 1
             WHERE id_opi = ANY (visits) AND akt_nr_wersji_rozl <= eksp_nr_wersji_rozl
            RETURNING id_opi)
        UPDATE opieka SET data_mod = localtimestamp, uzy_mod = (SELECT get_dbap_user())
         WHERE id_opi IN (SELECT id_opi FROM raised);
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER inserted AFTER INSERT ON ps_rozliczenia REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION positions_changed();
CREATE TRIGGER updated AFTER UPDATE ON ps_rozliczenia REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION positions_changed();
CREATE TRIGGER deleted AFTER DELETE ON ps_rozliczenia REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION positions_changed();
