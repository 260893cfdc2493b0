-- What the clinic sells and to whom: services, price lists, packages, contractors and their contracts.

CREATE SEQUENCE komercja_seq AS integer;

-- Names and numbers on the cash register are unique too, but two rows may swap them, so the forms check that.
CREATE TABLE kom_zakresy_uslug (
    id_zakresu   integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    kod          varchar(16) NOT NULL UNIQUE,
    nazwa        varchar(120) NOT NULL,
    nazwa_kasa   varchar(19),
    nr_kasa      numeric(2),
    czy_aktualny boolean NOT NULL DEFAULT true
);

CREATE TABLE kom_zakres_uslug_komorki (
    id_zakresu integer NOT NULL REFERENCES kom_zakresy_uslug ON DELETE CASCADE,
    idk_jos    varchar(16) NOT NULL REFERENCES jos,
    PRIMARY KEY (id_zakresu, idk_jos)
);

CREATE TABLE kom_uslugi (
    id_uslugi         integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    id_zakresu        integer NOT NULL REFERENCES kom_zakresy_uslug,
    kod               varchar(16) NOT NULL UNIQUE,
    nazwa             varchar(280) NOT NULL,
    nazwa_paragon     varchar(40),
    nr_kasa           numeric(5),
    czy_aktualna      boolean NOT NULL DEFAULT true,
    czy_kompleksowa   boolean NOT NULL DEFAULT false,
    czy_platna_z_gory boolean NOT NULL DEFAULT false,
    czy_wymaga_skier  boolean NOT NULL DEFAULT false
);

CREATE TABLE kom_usluga_komorki (
    id_uslugi integer NOT NULL REFERENCES kom_uslugi ON DELETE CASCADE,
    idk_jos   varchar(16) NOT NULL REFERENCES jos,
    PRIMARY KEY (id_uslugi, idk_jos)
);

-- The components of a complex service.
CREATE TABLE kom_usluga_skladniki (
    id_uslugi     integer NOT NULL REFERENCES kom_uslugi ON DELETE CASCADE,
    id_uslugi_skl integer NOT NULL REFERENCES kom_uslugi,
    PRIMARY KEY (id_uslugi, id_uslugi_skl)
);

CREATE TABLE kom_cenniki (
    id_cennika integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    nazwa      varchar(60),
    data_od    date NOT NULL,
    data_do    date
);

CREATE TABLE kom_cennik_pozycje (
    id_cennika integer NOT NULL REFERENCES kom_cenniki ON DELETE CASCADE,
    id_uslugi  integer NOT NULL REFERENCES kom_uslugi,
    cena       numeric(10, 2) NOT NULL,
    cena_min   numeric(10, 2),
    cena_max   numeric(10, 2),
    stawka_ptu varchar(1), -- the VAT letter, A to G
    PRIMARY KEY (id_cennika, id_uslugi)
);

-- Ready-made packages, which contracts copy.
CREATE TABLE kom_pakiety (
    id_pakietu   integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    kod          varchar(16) NOT NULL UNIQUE,
    nazwa        varchar(60) NOT NULL,
    czy_aktualny boolean NOT NULL DEFAULT true
);

CREATE TABLE kom_pakiet_pozycje (
    id_pakietu       integer NOT NULL REFERENCES kom_pakiety ON DELETE CASCADE,
    id_uslugi        integer NOT NULL REFERENCES kom_uslugi,
    cena             numeric(10, 2),
    stawka_ptu       varchar(1),
    oplata_pac_pr    integer,
    oplata_pac_zl    numeric(10, 2),
    limit_wartosc    integer,
    limit_okres      varchar(1),
    czy_wymaga_skier boolean NOT NULL DEFAULT false,
    PRIMARY KEY (id_pakietu, id_uslugi)
);

CREATE TABLE kom_kontrahenci (
    id_kontr     integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    nazwa        varchar(200) NOT NULL,
    nip          varchar(13),
    ulica        varchar(60),
    kod_poczt    varchar(6),
    miejscowosc  varchar(60),
    telefon      varchar(30),
    fax          varchar(30),
    email        varchar(50),
    czy_aktualny boolean NOT NULL DEFAULT true
);

CREATE TABLE kom_kontrahent_osoby (
    id_osoby integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    id_kontr integer NOT NULL REFERENCES kom_kontrahenci ON DELETE CASCADE,
    nazwisko varchar(60) NOT NULL,
    kontakt  varchar(30),
    uwagi    varchar(100)
);

-- A contractor's own codes and names of services, for its bills.
CREATE TABLE kom_kontrahent_kody_uslug (
    id_kontr     integer NOT NULL REFERENCES kom_kontrahenci,
    id_uslugi    integer NOT NULL REFERENCES kom_uslugi,
    kod          varchar(16) NOT NULL,
    nazwa        varchar(280) NOT NULL,
    czy_aktualny boolean NOT NULL DEFAULT true,
    PRIMARY KEY (id_kontr, id_uslugi)
);

-- One row for each version: the base contract (nr_aneksu 0, its own id_umowy_podst) and its annexes.
CREATE TABLE kom_umowy (
    id_umowy          integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    id_umowy_podst    integer NOT NULL REFERENCES kom_umowy,
    nr_umowy          varchar(24) NOT NULL,
    nr_aneksu         integer NOT NULL DEFAULT 0,
    nazwa             varchar(120),
    status            varchar(1) NOT NULL DEFAULT 'O', -- O offer, P signed
    rodzaj            varchar(1),
    wariant           varchar(1) DEFAULT 'O', -- Z: only for the listed beneficiaries
    data_podp         date,
    data_pocz         date,
    data_konc         date,
    data_rozw         date, -- the first day on which it no longer holds
    przyczyna_rozw    varchar(120),
    id_kontr          integer REFERENCES kom_kontrahenci,
    kontr_nazwisko    varchar(60),
    kontr_kontakt     varchar(30),
    kontr_uwagi       varchar(100),
    kontr_czy_platnik boolean DEFAULT true,
    id_platnika       integer REFERENCES kom_kontrahenci,
    platnik_nazwisko  varchar(60),
    platnik_kontakt   varchar(30),
    platnik_uwagi     varchar(100),
    limit_wartosc     numeric(10, 2),
    limit_okres       varchar(1),
    uwagi             text,
    UNIQUE (id_umowy_podst, nr_aneksu)
);

-- A package as it lasts through all versions of a contract, and below, what it holds in one of them.
CREATE TABLE kom_umowa_pakiety (
    id_pakietu     integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    id_umowy_podst integer NOT NULL REFERENCES kom_umowy ON DELETE CASCADE,
    nazwa          varchar(60) NOT NULL
);

CREATE TABLE kom_pakiet_umowy_dane (
    id_upak    integer PRIMARY KEY DEFAULT nextval('komercja_seq'),
    id_umowy   integer NOT NULL REFERENCES kom_umowy ON DELETE CASCADE,
    id_pakietu integer NOT NULL REFERENCES kom_umowa_pakiety ON DELETE CASCADE,
    cena       numeric(10, 2)
);

CREATE TABLE kom_pakiet_umowy_uslugi (
    id_upak          integer NOT NULL REFERENCES kom_pakiet_umowy_dane ON DELETE CASCADE,
    id_uslugi        integer NOT NULL REFERENCES kom_uslugi,
    cena             numeric(10, 2),
    stawka_ptu       varchar(1),
    oplata_pac_pr    integer,
    oplata_pac_zl    numeric(10, 2),
    limit_wartosc    integer,
    limit_okres      varchar(1),
    czy_wymaga_skier boolean NOT NULL DEFAULT false,
    PRIMARY KEY (id_upak, id_uslugi)
);

-- Further services, sold to the beneficiaries at a discount.
CREATE TABLE kom_pakiet_umowy_uslugi_dod (
    id_upak   integer NOT NULL REFERENCES kom_pakiet_umowy_dane ON DELETE CASCADE,
    id_uslugi integer NOT NULL REFERENCES kom_uslugi,
    rabat_pr  integer,
    rabat_zl  numeric(10, 2),
    PRIMARY KEY (id_upak, id_uslugi)
);

CREATE TABLE kom_umowa_beneficjenci (
    id_pac       integer NOT NULL REFERENCES pacjent,
    id_pakietu   integer NOT NULL REFERENCES kom_umowa_pakiety ON DELETE CASCADE,
    id_pac_nadrz integer REFERENCES pacjent, -- the beneficiary through whom this one is covered
    nr_karty     varchar(20),
    uwagi        varchar(100),
    PRIMARY KEY (id_pac, id_pakietu)
);
-- A family, the beneficiary and those whom it brings, by its head: the list of a contract walks the patients by name
-- and takes each head's rows from here.
CREATE INDEX ON kom_umowa_beneficjenci ((coalesce(id_pac_nadrz, id_pac)));

-- The version of each contract that holds on a day: its latest signed annex whose period has that day.
CREATE FUNCTION contracts_in_force(day date) RETURNS SETOF kom_umowy LANGUAGE sql STABLE
BEGIN ATOMIC
    SELECT DISTINCT ON (v.id_umowy_podst) v.*
      FROM kom_umowy v JOIN kom_umowy base ON base.id_umowy = v.id_umowy_podst
     WHERE v.status = 'P' AND v.data_pocz <= day
       AND CASE WHEN v.data_rozw IS NULL THEN day <= coalesce(v.data_konc, 'infinity')
                ELSE day < least(v.data_rozw, base.data_rozw) END
     ORDER BY v.id_umowy_podst, v.nr_aneksu DESC;
END;

CREATE FUNCTION price_list_on(day date) RETURNS SETOF kom_cennik_pozycje LANGUAGE sql STABLE
BEGIN ATOMIC
    SELECT p.* FROM kom_cenniki c JOIN kom_cennik_pozycje p USING (id_cennika)
     WHERE day BETWEEN c.data_od AND coalesce(c.data_do, 'infinity');
END;

-- What services cost on a day: by the price list (P) and, given an id_upak, as that package's own (K) and
-- additional (D) services.
CREATE FUNCTION service_prices(day date, package integer)
RETURNS TABLE (id_uslugi integer, rodzaj text, cena numeric, cena_min numeric, cena_max numeric, cena_pac numeric,
               cena_kontr numeric, stawka_ptu text, czy_wymaga_skier boolean) LANGUAGE sql STABLE
BEGIN ATOMIC
    SELECT p.id_uslugi, 'P', p.cena, p.cena_min, p.cena_max, p.cena, NULL::numeric, p.stawka_ptu, NULL::boolean
      FROM price_list_on(day) p
    UNION ALL
    SELECT k.id_uslugi, 'K', k.cena, NULL, NULL, coalesce(k.oplata_pac_zl, 0), k.cena - coalesce(k.oplata_pac_zl, 0),
           k.stawka_ptu, k.czy_wymaga_skier
      FROM kom_pakiet_umowy_uslugi k WHERE k.id_upak = package
    UNION ALL
    SELECT d.id_uslugi, 'D', p.cena, NULL, NULL, discounted, NULL, p.stawka_ptu, NULL
      FROM kom_pakiet_umowy_uslugi_dod d JOIN price_list_on(day) p USING (id_uslugi),
           coalesce(p.cena - d.rabat_zl, round(p.cena * (1 - d.rabat_pr / 100.0), 2)) discounted
     WHERE d.id_upak = package AND discounted > 0;
END;

-- What a version's dates amount to. An annex ends with its own end or termination, and with the base's termination
-- only once it is terminated itself; the base lasts as long as the longest of its signed versions.
CREATE VIEW kom_umowy_stan AS
SELECT v.id_umowy, s.data_rozw_ef, s.data_konc_ef,
       CAST(CASE WHEN v.status = 'O' THEN 'Oferta'
                 WHEN current_date >= s.data_rozw_ef THEN 'Rozwiązana'
                 WHEN current_date > coalesce(s.data_konc_ef, DATE '9999-12-31') THEN 'Zakończona'
                 ELSE 'Podpisana' END AS varchar(10)) AS nazwa_statusu
  FROM kom_umowy v
  JOIN kom_umowy b ON b.id_umowy = v.id_umowy_podst,
       LATERAL (SELECT CASE WHEN v.nr_aneksu = 0 THEN v.data_rozw
                            WHEN v.data_rozw IS NOT NULL THEN least(v.data_rozw, b.data_rozw) END AS data_rozw_ef,
                       CASE WHEN v.nr_aneksu > 0
                            THEN least(v.data_konc, v.data_rozw - 1,
                                       CASE WHEN v.data_rozw IS NOT NULL THEN b.data_rozw - 1 END)
                            ELSE (SELECT nullif(max(least(f.data_rozw - 1, f.data_konc, DATE '9999-12-31')),
                                                DATE '9999-12-31')
                                    FROM kom_umowy f
                                   WHERE f.id_umowy_podst = v.id_umowy AND f.status = 'P') END AS data_konc_ef) s;
