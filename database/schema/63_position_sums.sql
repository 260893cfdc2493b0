-- What the live positions of each plan position, month, cell and status add up to, kept as the positions change, so
-- that the realisation of a plan reads a few sums for each of its rows instead of every position of the year. A
-- statement's rows change the sums once, by their key: the rows before it are taken away, those after it added.

CREATE TABLE ps_rozliczenia_sumy (
    umowa_rok   integer NOT NULL,
    umowa_nr    varchar(24) NOT NULL,
    kod_pozycji varchar(17) NOT NULL,
    miesiac     integer NOT NULL,
    idk_jos     varchar(16) NOT NULL,
    v_status    integer NOT NULL,
    -- The units: multiplicity, weight and tariffs, as the reports reckon them; and their value at the plan's price.
    liczba      numeric NOT NULL DEFAULT 0,
    wartosc     numeric NOT NULL DEFAULT 0,
    pozycje     integer NOT NULL DEFAULT 0,
    PRIMARY KEY (umowa_rok, umowa_nr, kod_pozycji, miesiac, idk_jos, v_status)
);

-- Adds the rows, each `times` times, to the sums of their keys. A row without a whole key belongs to no plan position.
CREATE FUNCTION add_position_sums(positions ps_rozliczenia[], times integer) RETURNS void LANGUAGE sql AS $$
    INSERT INTO ps_rozliczenia_sumy AS s (umowa_rok, umowa_nr, kod_pozycji, miesiac, idk_jos, v_status, liczba,
                                          wartosc, pozycje)
    SELECT r.umowa_rok, r.umowa_nr, r.kod_pozycji, r.miesiac, r.idk_jos,
           position_status(r.fl_korekta, r.czy_usuniete, r.status_potw, r.status_rozl, r.nr_wersji_eksp),
           times * COALESCE(sum(r.krotnosc * r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0))), 0),
           times * COALESCE(sum(r.krotnosc * r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0))
                               * r.umowa_cena), 0),
           times * count(*)
      FROM unnest(positions) r
     WHERE r.czy_usuniete = '0' AND r.umowa_rok IS NOT NULL AND r.umowa_nr IS NOT NULL AND r.kod_pozycji IS NOT NULL
       AND r.miesiac IS NOT NULL AND r.idk_jos IS NOT NULL
     GROUP BY 1, 2, 3, 4, 5, 6
    ON CONFLICT (umowa_rok, umowa_nr, kod_pozycji, miesiac, idk_jos, v_status) DO UPDATE
       SET liczba = s.liczba + EXCLUDED.liczba, wartosc = s.wartosc + EXCLUDED.wartosc,
           pozycje = s.pozycje + EXCLUDED.pozycje
$$;

CREATE FUNCTION position_sums_changed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM add_position_sums(ARRAY(SELECT CAST(o AS ps_rozliczenia) FROM old_rows o), -1);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        PERFORM add_position_sums(ARRAY(SELECT CAST(n AS ps_rozliczenia) FROM new_rows n), 1);
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER sums_inserted AFTER INSERT ON ps_rozliczenia REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();
CREATE TRIGGER sums_updated AFTER UPDATE ON ps_rozliczenia REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();
CREATE TRIGGER sums_deleted AFTER DELETE ON ps_rozliczenia REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();

-- For positions written with the triggers set aside, as the large clinic of the benchmarks is; by ranges of ids, so
-- that memory holds one range.
CREATE PROCEDURE setup.sum_all_positions() LANGUAGE plpgsql AS $$
DECLARE
    first integer;
BEGIN
    TRUNCATE ps_rozliczenia_sumy;
    FOR first IN SELECT generate_series(0, (SELECT coalesce(max(id_rozliczenia), 0) FROM ps_rozliczenia), 50000) LOOP
        PERFORM add_position_sums(ARRAY(SELECT r FROM ps_rozliczenia r
                                         WHERE id_rozliczenia >= first AND id_rozliczenia < first + 50000), 1);
    END LOOP;
END $$;
