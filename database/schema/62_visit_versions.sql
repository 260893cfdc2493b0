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
    -- The row as the payer was told it: with the bookkeeping as it was. Compared as a record, which costs a tenth of
    -- comparing the row as JSON, and an export marks thousands of rows.
    told opieka := NEW;
BEGIN
    told.akt_nr_wersji := OLD.akt_nr_wersji;
    told.eksp_nr_wersji := OLD.eksp_nr_wersji;
    told.akt_nr_wersji_rozl := OLD.akt_nr_wersji_rozl;
    told.eksp_nr_wersji_rozl := OLD.eksp_nr_wersji_rozl;
    told.nr_generacji := OLD.nr_generacji;
    told.status_eksp := OLD.status_eksp;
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
        NEW.akt_nr_wersji := greatest(NEW.akt_nr_wersji, NEW.eksp_nr_wersji + 1);
        NEW.data_mod := localtimestamp;
        NEW.uzy_mod := get_dbap_user();
    END IF;
    RETURN NEW;
END $$;
-- The export's mark of a visit as sent (status E under a new generation) changes nothing the payer was told, and an
-- export marks thousands of visits: the check is not run for it.
CREATE TRIGGER updated BEFORE UPDATE ON opieka FOR EACH ROW
    WHEN (NEW.status_eksp IS DISTINCT FROM 'E' OR NEW.nr_generacji IS NOT DISTINCT FROM OLD.nr_generacji)
    EXECUTE FUNCTION visit_updated();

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
    told ps_rozliczenia;
BEGIN
    IF TG_OP = 'UPDATE' THEN
        told := NEW;
        told.status_potw := OLD.status_potw;
        told.status_rozl := OLD.status_rozl;
        told.rok_rozl := OLD.rok_rozl;
        told.miesiac_rozl := OLD.miesiac_rozl;
        told.nr_korekty := OLD.nr_korekty;
        told.nr_generacji := OLD.nr_generacji;
        told.nr_wersji_eksp := OLD.nr_wersji_eksp;
        told.nr_eksportu_kor := OLD.nr_eksportu_kor;
        told.wer_kom_zatw := OLD.wer_kom_zatw;
        told.stat_wal_d_poz_rozl := OLD.stat_wal_d_poz_rozl;
        told.stat_wer_danych := OLD.stat_wer_danych;
        told.data_odb := OLD.data_odb;
        told.id_oper_akt_dok := OLD.id_oper_akt_dok;
        told.dt_wprow := OLD.dt_wprow;
        told.uzy_wprow := OLD.uzy_wprow;
        told.dt_mod := OLD.dt_mod;
        told.uzy_mod := OLD.uzy_mod;
        -- An export that sends a position again gives it a new version itself.
        IF NEW.nr_generacji <> coalesce(OLD.nr_generacji, -1) THEN
            told.nr_wersji := OLD.nr_wersji;
        END IF;
        IF told IS NOT DISTINCT FROM OLD THEN
            RETURN NEW;
        END IF;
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
