-- Accounts, their rights and data scope, and the record of logons.

-- Ids up to 10 are system accounts, which no list offers.
CREATE SEQUENCE dbap_uzytkownicy_seq AS integer START 11;

CREATE TABLE dbap_uzytkownicy (
    kod           integer PRIMARY KEY DEFAULT nextval('dbap_uzytkownicy_seq'),
    login         text UNIQUE,                              -- the name of the user's role; NULL: nobody logs on as it
    nazwa         varchar(65) NOT NULL,                     -- as shown beside what the user entered
    nazwisko      varchar(40) NOT NULL,
    imiona        varchar(24) NOT NULL,
    status        varchar(1) NOT NULL DEFAULT 'A' CHECK (status IN ('A', 'B')), -- active, blocked
    data_hasla    date NOT NULL DEFAULT current_date,       -- when the password was last set
    waznosc_hasla integer CHECK (waznosc_hasla > 0),        -- days that a password lasts; NULL: for ever
    kod_kasjera   varchar(2),                               -- sent to the fiscal printer
    realizator    varchar(1) NOT NULL DEFAULT '0'           -- '1': sees only the visits that he leads
);

-- The account of the role that logged on. The triggers sign every changed row with it; PL/pgSQL keeps the lookup's
-- plan, and a call costs a quarter of what a SQL function's does.
CREATE FUNCTION get_dbap_user() RETURNS integer LANGUAGE plpgsql STABLE AS $$
DECLARE
    account integer;
BEGIN
    SELECT kod INTO account FROM dbap_uzytkownicy WHERE login = session_user::text;
    RETURN account;
END $$;

CREATE TABLE dbap_prawa (
    id_prawa  integer NOT NULL,
    typ_grupy varchar(4) NOT NULL DEFAULT 'QOLT' CHECK (typ_grupy IN ('QOLT', 'RAP', 'FORM')),
    nazwa     text NOT NULL,
    PRIMARY KEY (id_prawa, typ_grupy)
);

-- A group is a job's set of rights.
CREATE TABLE dbap_grupy (
    kod_grupy varchar(20) PRIMARY KEY,
    nazwa     text NOT NULL
);

CREATE TABLE dbap_sklad_grupy (
    kod_grupy varchar(20) NOT NULL REFERENCES dbap_grupy ON DELETE CASCADE,
    id_prawa  integer NOT NULL,
    typ_grupy varchar(4) NOT NULL DEFAULT 'QOLT',
    PRIMARY KEY (kod_grupy, id_prawa, typ_grupy),
    FOREIGN KEY (id_prawa, typ_grupy) REFERENCES dbap_prawa ON DELETE CASCADE
);

CREATE TABLE dbap_user_grupy (
    user_id   integer NOT NULL REFERENCES dbap_uzytkownicy ON DELETE CASCADE,
    kod_grupy varchar(20) NOT NULL REFERENCES dbap_grupy ON DELETE CASCADE,
    PRIMARY KEY (user_id, kod_grupy)
);

-- A right granted ('A') or denied ('N') to one user, whatever the user's groups say.
CREATE TABLE dbap_user_prawa (
    user_id   integer NOT NULL REFERENCES dbap_uzytkownicy ON DELETE CASCADE,
    id_prawa  integer NOT NULL,
    typ_grupy varchar(4) NOT NULL DEFAULT 'QOLT',
    status    varchar(1) NOT NULL DEFAULT 'A' CHECK (status IN ('A', 'N')),
    PRIMARY KEY (user_id, id_prawa, typ_grupy),
    FOREIGN KEY (id_prawa, typ_grupy) REFERENCES dbap_prawa ON DELETE CASCADE
);

-- Every right, for every user, with the status that holds.
CREATE VIEW v_dbap_prawa AS
SELECT u.kod AS user_id, p.id_prawa, p.typ_grupy, p.nazwa,
       coalesce(own.status,
                CASE WHEN EXISTS (SELECT FROM dbap_user_grupy g JOIN dbap_sklad_grupy s USING (kod_grupy)
                                   WHERE g.user_id = u.kod AND s.id_prawa = p.id_prawa AND s.typ_grupy = p.typ_grupy)
                     THEN 'A' ELSE 'N' END)::varchar(1) AS status
  FROM dbap_uzytkownicy u
 CROSS JOIN dbap_prawa p
  LEFT JOIN dbap_user_prawa own ON (own.user_id, own.id_prawa, own.typ_grupy) = (u.kod, p.id_prawa, p.typ_grupy);

-- What a user is kept from: a unit (sort 'J', value idk_jos) or a contracted product (sort 'P', value kod_prod).
CREATE TABLE dbap_upr_dane (
    user_id integer NOT NULL REFERENCES dbap_uzytkownicy ON DELETE CASCADE,
    sort    varchar(1) NOT NULL CHECK (sort IN ('J', 'P')),
    value   text NOT NULL, -- the one name for what is denied: the cell's idk_jos (J) or the product's kod_prod (P)
    PRIMARY KEY (user_id, sort, value)
);

CREATE TABLE log_zapisy (
    id_zapisu bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    czas      timestamp NOT NULL DEFAULT localtimestamp,
    id_uzytk  integer DEFAULT get_dbap_user() REFERENCES dbap_uzytkownicy,
    rodzaj    varchar(20) NOT NULL, -- WEJSCIE, WYJSCIE
    stacja    text,
    opis      text
);
