-- Countries, communes and localities, as the payer publishes them. Addresses hold their codes without a foreign key,
-- because an address may be entered before these lists are imported.

CREATE TABLE rum_sl_kraje (
    kod_kraju  varchar(3) PRIMARY KEY,
    nazwa      text,
    status_akt varchar(1) DEFAULT 'A',
    data_mod   timestamp
);

CREATE TABLE teryt (
    kod      varchar(7) PRIMARY KEY, -- the first two digits are the voivodeship
    nazwa    text NOT NULL,
    rodzaj   varchar(1), -- W voivodeship, G and M commune
    kraj     varchar(2), -- NULL: Poland
    dt_od    date DEFAULT '1900-01-01',
    dt_do    date DEFAULT '2100-01-01',
    x_nazwa  text, -- the name to show
    x_rodzaj text -- the kind of commune in words
);
CREATE INDEX teryt_xnazwa ON teryt (x_nazwa);

CREATE TABLE miejscowosc (
    kod_miejsc varchar(7) PRIMARY KEY,
    kod_gminy  varchar(7),
    nazwa      text NOT NULL,
    status_akt varchar(1) DEFAULT 'A'
);
CREATE INDEX miejsco_nazwa ON miejscowosc (nazwa);
CREATE INDEX ON miejscowosc (upper(nazwa) text_pattern_ops);
CREATE INDEX ON miejscowosc (kod_gminy);

-- "05-300 Mińsk Mazowiecki, ul. Lipowa 12/3", each part only when given; NULL for no address at all. An institution
-- keeps its street as typed, often with "ul." or "al." in front, which is not doubled.
CREATE FUNCTION adres_as_string(street text, house text, flat text, postal_code text, town text) RETURNS varchar
LANGUAGE sql IMMUTABLE
RETURN nullif(concat_ws(', ',
    nullif(concat_ws(' ', nullif(postal_code, ''), nullif(town, '')), ''),
    nullif(concat_ws(' ', CASE WHEN street ~* '^(ul|al|pl|os)\.' THEN street ELSE 'ul. ' || nullif(street, '') END,
                     coalesce(nullif(house, '') || coalesce('/' || nullif(flat, ''), ''), 'm. ' || nullif(flat, ''))),
           '')), '');
