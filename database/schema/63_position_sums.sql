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

-- A statement's rows change the sums by one statement from its transition tables: the rows before it counted -1 and
-- those after it +1 together, so that a key whose sums an update leaves as they were, as the export's marks mostly do,
-- is not written at all. The statement is written once and made into each branch of the trigger, where it is planned
-- once a session, and into the summing of all positions. A row without a whole key belongs to no plan position.
DO $$
DECLARE
    add_rows text := $sql$
        INSERT INTO ps_rozliczenia_sumy AS s (umowa_rok, umowa_nr, kod_pozycji, miesiac, idk_jos, v_status, liczba,
                                              wartosc, pozycje)
        SELECT umowa_rok, umowa_nr, kod_pozycji, miesiac, idk_jos, v_status, COALESCE(sum(liczba), 0),
               COALESCE(sum(wartosc), 0), sum(times)
          FROM (SELECT r.umowa_rok, r.umowa_nr, r.kod_pozycji, r.miesiac, r.idk_jos,
                       position_status(r.fl_korekta, r.czy_usuniete, r.status_potw, r.status_rozl, r.nr_wersji_eksp)
                           AS v_status,
                       r.times,
                       r.times * r.krotnosc * r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0))
                           AS liczba,
                       r.times * r.krotnosc * r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0))
                           * r.umowa_cena AS wartosc
                  FROM (%s) r
                 WHERE r.czy_usuniete = '0' AND r.umowa_rok IS NOT NULL AND r.umowa_nr IS NOT NULL
                   AND r.kod_pozycji IS NOT NULL AND r.miesiac IS NOT NULL AND r.idk_jos IS NOT NULL) c
         GROUP BY 1, 2, 3, 4, 5, 6
        HAVING sum(times) <> 0 OR sum(liczba) <> 0 OR sum(wartosc) <> 0
        ON CONFLICT (umowa_rok, umowa_nr, kod_pozycji, miesiac, idk_jos, v_status) DO UPDATE
           SET liczba = s.liczba + EXCLUDED.liczba, wartosc = s.wartosc + EXCLUDED.wartosc,
               pozycje = s.pozycje + EXCLUDED.pozycje$sql$;
BEGIN
    EXECUTE format($function$
        CREATE FUNCTION position_sums_changed() RETURNS trigger LANGUAGE plpgsql AS $body$
        BEGIN
            IF TG_OP = 'INSERT' THEN
                %s;
            ELSIF TG_OP = 'DELETE' THEN
                %s;
            ELSE
                %s;
            END IF;
            RETURN NULL;
        END $body$ $function$,
        format(add_rows, 'SELECT 1 AS times, * FROM new_rows'),
        format(add_rows, 'SELECT -1 AS times, * FROM old_rows'),
        format(add_rows, 'SELECT -1 AS times, * FROM old_rows UNION ALL SELECT 1, * FROM new_rows'));
    -- For positions written with the triggers set aside, as the large clinic of the benchmarks is.
    EXECUTE format($procedure$
        CREATE PROCEDURE setup.sum_all_positions() LANGUAGE plpgsql AS $body$
        BEGIN
            TRUNCATE ps_rozliczenia_sumy;
            %s;
        END $body$ $procedure$,
        format(add_rows, 'SELECT 1 AS times, * FROM ps_rozliczenia'));
END $$;
CREATE TRIGGER sums_inserted AFTER INSERT ON ps_rozliczenia REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();
CREATE TRIGGER sums_updated AFTER UPDATE ON ps_rozliczenia REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();
CREATE TRIGGER sums_deleted AFTER DELETE ON ps_rozliczenia REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();
