-- Drugs, prescriptions and the pools of prescription numbers.

-- The clinic's own and compounded drugs, and a copy of each outside drug that was ever prescribed.
CREATE TABLE lek (
    id_leku             integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    nazwa               varchar(120) NOT NULL,
    nazwa_miedz         varchar(120),
    kod_grupy           varchar(15),
    postac              varchar(255),
    dawka               varchar(255),
    opakowanie          varchar(255),
    pojemnosc_opak      integer,
    jednostka           text,
    nazwa_subst_czynnej text,
    ilosc_subst_czynnej numeric(8, 2),
    jedn_subst_czynnej  text,
    opis                text, -- for a compounded drug, its composition
    czy_recepturowy     varchar(1) NOT NULL DEFAULT '0',
    czy_osobna_rec      varchar(1) DEFAULT '0',
    czy_ilosc_slownie   varchar(1) DEFAULT '0',
    czy_usuniety        boolean NOT NULL DEFAULT false,
    id_bazyl            text,
    id_pharmind         text,
    id_pharm_package    text
);
CREATE INDEX ON lek (upper(nazwa) text_pattern_ops);
-- The choosers list drugs in this order and start it at a typed beginning.
CREATE INDEX ON lek (upper(nazwa), upper(postac), upper(dawka), upper(opakowanie));
CREATE INDEX ON lek (id_bazyl) WHERE id_bazyl IS NOT NULL;
CREATE INDEX ON lek (id_pharmind, id_pharm_package) WHERE id_pharmind IS NOT NULL;

-- The BAZYL drug file, where the clinic keeps it in the database.
CREATE TABLE bazyl (
    id_bazyl   varchar(6) PRIMARY KEY,
    nazwa      varchar(120),
    postac     varchar(32),
    dawka      varchar(42),
    opakowanie varchar(42)
);
CREATE INDEX ON bazyl (nazwa);

CREATE TABLE pula_recept (
    id_puli        integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_uzytk       integer NOT NULL REFERENCES dbap_uzytkownicy,
    idk_jos        varchar(16) REFERENCES jos, -- NULL: any unit
    czy_poradnia   boolean NOT NULL DEFAULT false, -- the clinic's pool, not that of the doctor's own practice
    czy_komercyjna boolean NOT NULL DEFAULT false,
    nr_umowy       varchar(24),
    nr_ident       text,
    data_wpisu     timestamp NOT NULL DEFAULT localtimestamp
);

-- The numbers still free: taking one deletes its row.
CREATE TABLE pula_recept_numery (
    id_puli    integer NOT NULL REFERENCES pula_recept ON DELETE CASCADE,
    nr_recepty varchar(22) PRIMARY KEY
);
CREATE INDEX ON pula_recept_numery (id_puli, nr_recepty);

CREATE TABLE recepta (
    id_recepty         integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac             integer NOT NULL REFERENCES pacjent,
    id_opi             integer REFERENCES opieka, -- NULL: issued without a visit
    dt_wyst            timestamp,
    uzy_wyst           integer REFERENCES dbap_uzytkownicy,
    idk_jos_wyst       varchar(16) REFERENCES jos,
    uzy_wpis           integer DEFAULT get_dbap_user(), -- who entered it
    dt_realizacji_od   date,
    id_plat            varchar(10),
    upr_dod            varchar(30),
    upr_typu_p         varchar(1),
    adnotacja          varchar(1),
    nr_umowy           varchar(24),
    kod_ch             varchar(10),
    czy_bez_numeru     boolean DEFAULT false,

    -- Set when it is printed.
    nr_recepty         varchar(22),
    id_puli            integer REFERENCES pula_recept ON DELETE SET NULL,
    ident_umowy_refund text,
    data_wydruku       timestamp
);
CREATE INDEX ON recepta (nr_recepty) WHERE nr_recepty IS NOT NULL;

-- Ids rise, so the highest is the newest line.
CREATE TABLE recepta_leki (
    id_wpisu             integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_recepty           integer NOT NULL REFERENCES recepta ON DELETE CASCADE,
    id_leku              integer NOT NULL REFERENCES lek,
    -- The prescription's issuer, kept by the database: the drugs that a doctor has prescribed are read from one index.
    uzy_wyst             integer,
    liczba_opak          integer DEFAULT 1,
    ilosc_w_opak         integer,
    jedn_w_opak          text,
    ilosc_slownie        varchar(90),
    dawkowanie_czestosc  integer,
    dawkowanie_ilosc     numeric(4, 1),
    dawkowanie_jednostka text,
    dawkowanie           varchar(60),
    podanie_sposob       varchar(30),
    podanie_czas         varchar(30),
    zalecenia            varchar(60),
    adnotacja            text,
    odplatnosc           varchar(2),
    czy_cito             boolean DEFAULT false,
    czy_nie_zamieniac    boolean DEFAULT false,
    czy_osobna_rec       boolean DEFAULT false,
    czy_lek_staly        boolean DEFAULT false,
    czy_lek_typu_p       boolean DEFAULT false
);

-- "3 x 0,5 tabl."; NULL when there is nothing to say.
CREATE FUNCTION dawkowanie_as_string(frequency integer, amount numeric, unit text) RETURNS varchar
LANGUAGE sql IMMUTABLE
RETURN nullif(concat_ws(' ', nullif(frequency, 0)::text || ' x', replace(trim_scale(nullif(amount, 0))::text, '.', ','),
                        nullif(unit, '')), '');

-- Appends the check digit: the digits, weighted with `weights` over and over, summed modulo 10.
CREATE FUNCTION with_check_digit(digits text, weights integer[]) RETURNS text LANGUAGE sql IMMUTABLE
RETURN digits || (SELECT sum(substr(digits, i, 1)::integer * weights[(i - 1) % cardinality(weights) + 1]) % 10
                    FROM generate_series(1, length(digits)) i)::text;

-- Adds one number, unless a pool holds it or a prescription has used it.
CREATE FUNCTION dodaj_do_puli_recept(pool integer, number text) RETURNS void LANGUAGE sql AS $$
    INSERT INTO pula_recept_numery (id_puli, nr_recepty)
    SELECT pool, number WHERE NOT EXISTS (SELECT FROM recepta WHERE nr_recepty = number)
    ON CONFLICT DO NOTHING
$$;

-- A number is a prefix, a serial of 16 digits, a type digit and the check digit.
CREATE FUNCTION add_prescription_numbers(pool integer, first text, count integer, prefix_length integer,
                                         weights integer[]) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    serial bigint;
BEGIN
    IF first IS NULL OR first !~ format('^[0-9]{%s}$', prefix_length + 18) THEN
        RAISE 'Numer recepty "%" powinien mieć % cyfr.', first, prefix_length + 18;
    END IF;
    serial := substr(first, prefix_length + 1, 16);
    IF length((serial + count - 1)::text) > 16 THEN
        RAISE 'Zakres numerów recept od "%" jest za długi.', first;
    END IF;
    PERFORM dodaj_do_puli_recept(pool, with_check_digit(
                left(first, prefix_length) || lpad(n::text, 16, '0') || substr(first, prefix_length + 17, 1), weights))
       FROM generate_series(serial, serial + count - 1) n;
END $$;

-- `count` numbers of 20 digits, and of 22, from `first` on.
CREATE FUNCTION dodaj_do_puli_recept(pool integer, first text, count integer) RETURNS void LANGUAGE sql AS $$
    SELECT add_prescription_numbers(pool, first, count, 2, '{1,3,7,9}')
$$;
CREATE FUNCTION dodaj_do_puli_recept_22(pool integer, first text, count integer) RETURNS void LANGUAGE sql AS $$
    SELECT add_prescription_numbers(pool, first, count, 4, '{7,9,1,3}')
$$;

-- Whether a pool holds the number or could have held it.
CREATE FUNCTION is_prescription_number(number text) RETURNS boolean LANGUAGE sql STABLE
RETURN CASE WHEN EXISTS (SELECT FROM pula_recept_numery WHERE nr_recepty = number) THEN true
            WHEN number ~ '^[0-9]{20}$' THEN number = with_check_digit(left(number, -1), '{1,3,7,9}')
            WHEN number ~ '^[0-9]{22}$' THEN number = with_check_digit(left(number, -1), '{7,9,1,3}')
            ELSE false END;
