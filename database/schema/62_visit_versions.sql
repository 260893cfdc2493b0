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
    RETURN NEW;
END $$;
CREATE TRIGGER inserted BEFORE INSERT ON opieka FOR EACH ROW EXECUTE FUNCTION visit_inserted();

CREATE FUNCTION visit_updated() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    bookkeeping CONSTANT text[] := '{akt_nr_wersji, eksp_nr_wersji, akt_nr_wersji_rozl, eksp_nr_wersji_rozl,
        nr_generacji, status_eksp, wer_kom_utw, wer_kom_zatw, czy_karta_upraw_hist, czy_karta_upraw_id, czy_gmina_teryt,
        status_gab, czy_zamknieta, data_wprow, uzy_wprow, data_mod, uzy_mod}';
BEGIN
    IF to_jsonb(NEW) - bookkeeping <> to_jsonb(OLD) - bookkeeping THEN
        NEW.akt_nr_wersji := greatest(NEW.akt_nr_wersji, NEW.eksp_nr_wersji + 1);
        NEW.data_mod := localtimestamp;
        NEW.uzy_mod := get_dbap_user();
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER updated BEFORE UPDATE ON opieka FOR EACH ROW EXECUTE FUNCTION visit_updated();

-- The arguments name the columns that point at visits.
CREATE FUNCTION visit_detail_changed() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    before CONSTANT jsonb := to_jsonb(OLD) - 'rowver';
    after CONSTANT jsonb := to_jsonb(NEW) - 'rowver';
BEGIN
    IF before IS DISTINCT FROM after THEN
        UPDATE opieka SET akt_nr_wersji = eksp_nr_wersji + 1, data_mod = localtimestamp, uzy_mod = get_dbap_user()
         WHERE id_opi = ANY (ARRAY(SELECT (state ->> link)::integer
                                     FROM unnest(TG_ARGV) link, unnest(ARRAY[before, after]) state))
           AND akt_nr_wersji <= eksp_nr_wersji;
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER changed AFTER INSERT OR UPDATE OR DELETE ON chor_rozp
    FOR EACH ROW EXECUTE FUNCTION visit_detail_changed('id_opi');
CREATE TRIGGER changed AFTER INSERT OR UPDATE OR DELETE ON procedury
    FOR EACH ROW EXECUTE FUNCTION visit_detail_changed('id_opi', 'id_opi_zew');
CREATE TRIGGER changed AFTER INSERT OR UPDATE OR DELETE ON hospitalizacja
    FOR EACH ROW EXECUTE FUNCTION visit_detail_changed('id_opi');
CREATE TRIGGER changed AFTER INSERT OR UPDATE OR DELETE ON przepustka
    FOR EACH ROW EXECUTE FUNCTION visit_detail_changed('id_opi');
CREATE TRIGGER changed AFTER INSERT OR UPDATE OR DELETE ON dysfunkcje
    FOR EACH ROW EXECUTE FUNCTION visit_detail_changed('id_opi');
CREATE TRIGGER changed AFTER INSERT OR UPDATE OR DELETE ON ksiega_rat_med
    FOR EACH ROW EXECUTE FUNCTION visit_detail_changed('id_opi');

CREATE FUNCTION position_changed() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    bookkeeping text[] := '{status_potw, status_rozl, rok_rozl, miesiac_rozl, nr_korekty, nr_generacji,
        nr_wersji_eksp, nr_eksportu_kor, wer_kom_zatw, stat_wal_d_poz_rozl, stat_wer_danych, data_odb, id_oper_akt_dok,
        dt_wprow, uzy_wprow, dt_mod, uzy_mod}';
BEGIN
    -- An export that sends a position again gives it a new version itself.
    IF NEW.nr_generacji <> coalesce(OLD.nr_generacji, -1) THEN
        bookkeeping := array_append(bookkeeping, 'nr_wersji');
    END IF;
    IF to_jsonb(NEW) - bookkeeping = to_jsonb(OLD) - bookkeeping THEN
        RETURN NEW;
    END IF;

    UPDATE opieka SET akt_nr_wersji_rozl = eksp_nr_wersji_rozl + 1, data_mod = localtimestamp, uzy_mod = get_dbap_user()
     WHERE id_opi IN (OLD.id_opi, NEW.id_opi) AND akt_nr_wersji_rozl <= eksp_nr_wersji_rozl;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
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
CREATE TRIGGER changed BEFORE INSERT OR UPDATE OR DELETE ON ps_rozliczenia
    FOR EACH ROW EXECUTE FUNCTION position_changed();
