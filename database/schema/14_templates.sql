-- The catalogue of print templates and HTML forms, by the groups of wp_grupa.

CREATE TABLE wp_widok_danych (
    id_widoku integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    kategoria text REFERENCES wp_grupa,
    nazwa     text
);

CREATE TABLE wp_szabl_wydr (
    id_szabl_wydr integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_widoku     integer REFERENCES wp_widok_danych,
    kod           text,
    nazwa         text,
    czy_prywatny  varchar(1) NOT NULL DEFAULT '0',
    uzy_modyf     integer DEFAULT get_dbap_user()
);

CREATE TABLE form (
    id           integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    kod          text,
    nazwa        text,
    opis         text,
    status       varchar(1),
    id_kategorii integer,
    kod_grupy    text REFERENCES wp_grupa
);

CREATE TABLE form_styl (
    kod    text PRIMARY KEY,
    nazwa  text,
    header text,
    footer text
);
