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
CREATE TRIGGER updated BEFORE UPDATE ON opieka FOR EACH ROW EXECUTE FUNCTION visit_updated();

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

-- Whether an update of a position changed what the payer was told: what the export, the reports and the
-- confirmations note down for themselves, and the signatures, are no such change.
CREATE FUNCTION position_told_differs(before ps_rozliczenia, after ps_rozliczenia) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    told ps_rozliczenia := after;
BEGIN
    told.status_potw := before.status_potw;
    told.status_rozl := before.status_rozl;
    told.rok_rozl := before.rok_rozl;
    told.miesiac_rozl := before.miesiac_rozl;
    told.nr_korekty := before.nr_korekty;
    told.nr_generacji := before.nr_generacji;
    told.nr_wersji_eksp := before.nr_wersji_eksp;
    told.nr_eksportu_kor := before.nr_eksportu_kor;
    told.wer_kom_zatw := before.wer_kom_zatw;
    told.stat_wal_d_poz_rozl := before.stat_wal_d_poz_rozl;
    told.stat_wer_danych := before.stat_wer_danych;
    told.data_odb := before.data_odb;
    told.id_oper_akt_dok := before.id_oper_akt_dok;
    told.dt_wprow := before.dt_wprow;
    told.uzy_wprow := before.uzy_wprow;
    told.dt_mod := before.dt_mod;
    told.uzy_mod := before.uzy_mod;
    -- An export that sends a position again gives it a new version itself.
    IF after.nr_generacji <> coalesce(before.nr_generacji, -1) THEN
        told.nr_wersji := before.nr_wersji;
    END IF;
    RETURN told IS DISTINCT FROM before;
END $$;

-- Signs a position that changed.
CREATE FUNCTION position_signed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'UPDATE' AND NOT position_told_differs(OLD, NEW) THEN
        RETURN NEW;
    END IF;
    NEW.dt_mod := localtimestamp;
    NEW.uzy_mod := get_dbap_user();
    -- A correction starts as a copy of its position, signatures and all.
    IF TG_OP = 'INSERT' THEN
        NEW.dt_wprow := NEW.dt_mod;
        NEW.uzy_wprow := NEW.uzy_mod;
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER signed BEFORE INSERT OR UPDATE ON ps_rozliczenia FOR EACH ROW EXECUTE FUNCTION position_signed();

-- Marks the visits of a statement's new, changed and deleted positions, once for the whole statement. A position
-- whose key an update changed is a change of the visits of both its states. The signer is looked up once for the
-- statement, not once for each visit.
CREATE FUNCTION positions_changed() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    visits integer[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        visits := ARRAY(SELECT id_opi FROM new_rows);
    ELSIF TG_OP = 'DELETE' THEN
        visits := ARRAY(SELECT id_opi FROM old_rows);
    ELSE
        visits := ARRAY(SELECT unnest(ARRAY[o.id_opi, n.id_opi])
                          FROM old_rows o FULL JOIN new_rows n USING (id_rozliczenia)
                         WHERE o IS NULL OR n IS NULL OR position_told_differs(o, n));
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
