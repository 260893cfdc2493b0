-- The general sequence, small helpers that statements everywhere use, and the state of the installation.

-- Ids below 1000 are left to the rows that every installation starts with.
CREATE SEQUENCE sysdbsequence AS integer START 1000;
CREATE SEQUENCE nrgendbsequence AS integer;

CREATE VIEW dual AS SELECT 'X'::varchar(1) AS dummy;

CREATE FUNCTION sysdatetime() RETURNS timestamp LANGUAGE sql STABLE RETURN localtimestamp;
CREATE FUNCTION sysdate() RETURNS date LANGUAGE sql STABLE RETURN current_date;
CREATE FUNCTION trunc(moment timestamp) RETURNS date LANGUAGE sql IMMUTABLE RETURN moment::date;
CREATE FUNCTION trunc(day date) RETURNS date LANGUAGE sql IMMUTABLE RETURN day;

-- NULL unless the text is a whole number that fits an integer.
CREATE FUNCTION try_to_int(value text) RETURNS integer LANGUAGE sql IMMUTABLE
RETURN CASE WHEN value ~ '^\s*[-+]?[0-9]+\s*$' THEN
           CASE WHEN value::numeric BETWEEN -2147483648 AND 2147483647 THEN value::integer END
       END;

-- Installed versions. ('QOLT', 'BD') is the version of this schema, which logon checks.
CREATE TABLE zainstal_skladnik (
    kod_systemu     text NOT NULL,
    kod_skladn_inst text NOT NULL,
    wer_sys         text NOT NULL,
    dt_inst         timestamp,
    PRIMARY KEY (kod_systemu, kod_skladn_inst)
);

-- The update lock: while czy_blokada is set, logon is refused with komunikat.
CREATE TABLE pgu_systems (
    kod_systemu text PRIMARY KEY,
    czy_blokada boolean NOT NULL DEFAULT false,
    komunikat   text
);
