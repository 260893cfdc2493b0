-- Settings with their definitions, the staff's default visit values, and the rules of validation.

CREATE TABLE kfg_parametr (
    kod_systemu text NOT NULL DEFAULT 'QOLT',
    sekcja_kfg  text NOT NULL,
    kod_par_kfg text NOT NULL,
    nazwa       text NOT NULL,
    restart     varchar(1) NOT NULL DEFAULT '0', -- '1': takes effect at the next logon
    opis        text,
    r_obiektow  varchar(3) NOT NULL DEFAULT 'X', -- the scopes that may hold a value: U user, S station, X installation
    slownik     text,                            -- the id of the dictionary that offers the values
    slow_par1   text,
    slow_par2   text,
    slow_par3   text,
    def_wart    text,
    PRIMARY KEY (kod_systemu, sekcja_kfg, kod_par_kfg)
);

-- Read by position: keep the order of the columns.
CREATE TABLE kfg_wart_param (
    kod_systemu text NOT NULL,
    sekcja_kfg  text NOT NULL,
    kod_par_kfg text NOT NULL,
    r_obiektu   varchar(1) NOT NULL,
    id_obiektu  text NOT NULL, -- 'X', the station's name or the user's id
    wartosc     text,
    PRIMARY KEY (kod_systemu, sekcja_kfg, kod_par_kfg, r_obiektu, id_obiektu)
);

CREATE TABLE par_dom_pers (
    id_pers integer NOT NULL, -- lekarz.id_lekarza
    rok     integer NOT NULL,
    kod     text NOT NULL,
    wartosc text,
    PRIMARY KEY (id_pers, rok, kod)
);

-- The payer's branch that the clinic settles with.
CREATE FUNCTION get_kod_oddz() RETURNS text LANGUAGE sql STABLE
RETURN (SELECT wartosc FROM kfg_wart_param
         WHERE (kod_systemu, sekcja_kfg, kod_par_kfg, r_obiektu, id_obiektu)
             = ('QOLT', 'SYSTEM', 'WLASCIWY_ODDZIAL_NFZ', 'X', 'X'));

-- A group of validation rules, forms and print templates.
CREATE TABLE wp_grupa (
    kod    text PRIMARY KEY,
    nazwa  text NOT NULL,
    sekcja text,
    param  text
);

CREATE TABLE wp_operator (
    kod       text NOT NULL,
    typ       text NOT NULL,
    nazwa     text,
    wyrazenie text NOT NULL,
    quote     integer NOT NULL DEFAULT 1, -- the value is written 0 raw, 1 as a literal, 2 as a list of literals
    PRIMARY KEY (kod, typ)
);

CREATE TABLE wp_walidacja_pole (
    kod            text NOT NULL,
    kod_grupy      text NOT NULL,
    nazwa          text,
    typ            text NOT NULL,
    wyrazenie      text NOT NULL,
    slownik_system text,
    slownik_id     text,
    slownik_par    text,
    PRIMARY KEY (kod, kod_grupy)
);

CREATE TABLE wp_walidacja (
    id            integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    kod_grupy     text,
    nazwa         text,
    waga          varchar(1) NOT NULL DEFAULT '0', -- '0' refuses, '1' warns
    komunikat     text,
    czy_aktywna   varchar(1) NOT NULL DEFAULT '1',
    czy_systemowa varchar(1) NOT NULL DEFAULT '0'
);

CREATE TABLE wp_walidacja_warunek (
    id              integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_walidacji    integer NOT NULL REFERENCES wp_walidacja ON DELETE CASCADE,
    kod_grupy       text NOT NULL,
    kolejnosc       integer NOT NULL DEFAULT 1,
    warunek         varchar(3), -- AND or OR: joins this condition to the one before it
    nawias_przed    varchar(1) DEFAULT '0',
    walidacja_pole  text NOT NULL,
    operator        text NOT NULL,
    wartosc         text,
    wartosc_date    timestamp,
    walidacja_param text,
    nawias_po       varchar(1) DEFAULT '0'
);
