-- What the live positions of each plan position, month, cell and status add up to, kept as the positions change, so
-- that the realisation of a plan reads a few sums for each of its rows instead of every position of the year; and what
-- each settlement month confirmed of a plan position at each price, which a new payer bill subtracts from the plan, so
-- that it reads a few sums instead of the month's ten thousand positions. A statement's rows change the sums once, by
-- their key: the rows before it are taken away, those after it added.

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

-- The units confirmed in a settlement month, kept apart by the scale of each position's product of units, so that
-- their sum has the very scale that summing the positions gives: a sum of numbers takes the largest scale among them,
-- and a scale taken away stays in a kept sum. A key whose positions all went keeps its row with no positions, which
-- the bill leaves out. `skala` is NULL for the positions whose units are unknown; `ilosc` is then NULL too.
CREATE TABLE ps_rozliczenia_sumy_potw (
    id           bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    rok_rozl     integer NOT NULL,
    umowa_nr     varchar(24) NOT NULL,
    miesiac_rozl integer NOT NULL,
    kod_pozycji  varchar(17) NOT NULL,
    umowa_cena   numeric(12, 4),
    skala        integer,
    ilosc        numeric,
    pozycje      integer NOT NULL DEFAULT 0,
    UNIQUE NULLS NOT DISTINCT (rok_rozl, umowa_nr, miesiac_rozl, kod_pozycji, umowa_cena, skala)
);

-- A statement's rows change the sums by one statement from its transition tables: the rows before it counted -1 and
-- those after it +1 together, so that a key whose sums an update leaves as they were, as the export's marks mostly do,
-- is not written at all. The statement is written once and made into each branch of the trigger, where it is planned
-- once a session, and into the summing of all positions. A row without a whole key belongs to no plan position. A
-- month's marks change tens of thousands of positions in one statement, whose rows before and after are sorted by their
-- keys in memory, not on disk.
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
    add_confirmed text := $sql$
        INSERT INTO ps_rozliczenia_sumy_potw AS s (rok_rozl, umowa_nr, miesiac_rozl, kod_pozycji, umowa_cena, skala,
                                                   ilosc, pozycje)
        SELECT rok_rozl, umowa_nr, miesiac_rozl, kod_pozycji, umowa_cena, scale(ilosc), sum(times * ilosc), sum(times)
          FROM (SELECT r.rok_rozl, r.umowa_nr, r.miesiac_rozl, r.kod_pozycji, r.umowa_cena, r.times,
                       r.krotnosc * r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0)) AS ilosc
                  FROM (%s) r
                 WHERE r.status_potw = 'P' AND r.rok_rozl IS NOT NULL AND r.umowa_nr IS NOT NULL
                   AND r.miesiac_rozl IS NOT NULL AND r.kod_pozycji IS NOT NULL) c
         GROUP BY 1, 2, 3, 4, 5, 6
        HAVING sum(times) <> 0 OR sum(times * ilosc) <> 0
        ON CONFLICT (rok_rozl, umowa_nr, miesiac_rozl, kod_pozycji, umowa_cena, skala) DO UPDATE
           SET ilosc = s.ilosc + EXCLUDED.ilosc, pozycje = s.pozycje + EXCLUDED.pozycje$sql$;
    inserted text := 'SELECT 1 AS times, * FROM new_rows';
    deleted text := 'SELECT -1 AS times, * FROM old_rows';
    updated text := 'SELECT -1 AS times, * FROM old_rows UNION ALL SELECT 1, * FROM new_rows';
    everything text := 'SELECT 1 AS times, * FROM ps_rozliczenia';
BEGIN
    EXECUTE format($function$
        CREATE FUNCTION position_sums_changed() RETURNS trigger LANGUAGE plpgsql SET work_mem = '64MB' AS $body$
        BEGIN
            IF TG_OP = 'INSERT' THEN
                %s;
                %s;
            ELSIF TG_OP = 'DELETE' THEN
                %s;
                %s;
            ELSE
                %s;
                %s;
            END IF;
            RETURN NULL;
        END $body$ $function$,
        format(add_rows, inserted), format(add_confirmed, inserted),
        format(add_rows, deleted), format(add_confirmed, deleted),
        format(add_rows, updated), format(add_confirmed, updated));
    -- For positions written with the triggers set aside, as the large clinic of the benchmarks is.
    EXECUTE format($procedure$
        CREATE PROCEDURE setup.sum_all_positions() LANGUAGE plpgsql AS $body$
        BEGIN
            TRUNCATE ps_rozliczenia_sumy, ps_rozliczenia_sumy_potw;
            %s;
            %s;
        END $body$ $procedure$,
        format(add_rows, everything), format(add_confirmed, everything));
END $$;
CREATE TRIGGER sums_inserted AFTER INSERT ON ps_rozliczenia REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();
CREATE TRIGGER sums_updated AFTER UPDATE ON ps_rozliczenia REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();
CREATE TRIGGER sums_deleted AFTER DELETE ON ps_rozliczenia REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION position_sums_changed();
