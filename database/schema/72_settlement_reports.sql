-- The monthly reports to the payer, and the smaller records of the settlement.

CREATE TABLE ps_sprawozdania (
    umowa_rok   integer NOT NULL,
    umowa_nr    varchar(24) NOT NULL,
    miesiac     integer NOT NULL,
    nr_korekty  integer NOT NULL, -- 0 the basic report
    nazwa       varchar(250),
    status_potw varchar(1) NOT NULL DEFAULT 'N', -- N open, Z closed
    data_potw   timestamp,
    data_exp    date,
    PRIMARY KEY (umowa_rok, umowa_nr, miesiac, nr_korekty),
    FOREIGN KEY (umowa_rok, umowa_nr) REFERENCES ps_umowy
);

-- The parts of a position that the payer settled in different months. The _k columns are those of its correction.
CREATE TABLE ps_rozliczenia_roz (
    id_rozliczenia  integer NOT NULL REFERENCES ps_rozliczenia ON DELETE CASCADE,
    rok_rozl        integer NOT NULL,
    miesiac_rozl    integer NOT NULL,
    lb_jedn_rozlicz numeric,
    status_potw     varchar(1),
    status_rozl     varchar(1),
    nr_korekty      integer,
    status_potw_k   varchar(1),
    status_rozl_k   varchar(1),
    nr_korekty_k    integer,
    PRIMARY KEY (id_rozliczenia, rok_rozl, miesiac_rozl)
);

-- What was carried out under a contract before the clinic kept it here.
CREATE TABLE ps_real_wyk_zewn (
    umowa_rok      integer NOT NULL,
    umowa_nr       varchar(24) NOT NULL,
    miesiac        integer NOT NULL,
    kod_pozycji    varchar(17) NOT NULL,
    real_wyk_zewn  numeric(14, 4),
    real_wart_zewn numeric(14, 4),
    PRIMARY KEY (umowa_rok, umowa_nr, miesiac, kod_pozycji)
);

-- Invoices for the drugs of chemotherapy and drug programmes.
CREATE TABLE chem_zak_faktura (
    id_fakt    integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    nr_faktury varchar(25),
    nip        varchar(13),
    data_wyst  date,
    usunieta   varchar(1) NOT NULL DEFAULT 'N' -- T deleted
);
CREATE INDEX ON chem_zak_faktura (data_wyst);

CREATE TABLE chem_zak_faktura_poz (
    id_fakt        integer NOT NULL REFERENCES chem_zak_faktura ON DELETE CASCADE,
    nr_poz         integer NOT NULL,
    kod_prod_handl integer, -- ps_sl_prod_handl.kod_leku
    nazwa_miedzyn  varchar(254),
    ilosc_opak     numeric,
    lb_sztuk       numeric,
    ilosc_subst    numeric,
    wartosc        numeric,
    PRIMARY KEY (id_fakt, nr_poz)
);

-- Templates from which visits are filled in for settlement. Each dane_ column holds rows written as one text.
CREATE TABLE schematy_wizyt (
    id_schematu      integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    nazwa            varchar(255) NOT NULL,
    nazwa_html       varchar(512),
    dane_podstawowe  text,
    dane_procedury   text,
    dane_rozliczenia text,
    dane_swiadcz_poz text,
    dane_badania_poz text,
    dane_ratownictwo text,
    czy_prywatny     varchar(1) DEFAULT 'N',
    id_uzytkownika   integer REFERENCES dbap_uzytkownicy, -- the owner of a private one
    pomijaj_puste    varchar(1) DEFAULT 'N'
);

-- Numbers the files of the statistical cards.
CREATE SEQUENCE plik_seq AS integer;

-- "Sprawozdanie z realizacji umowy nr U1 za miesiąc marzec", or "Korekta nr 2 sprawozdania z realizacji ..." for a
-- correction: the name that a new report header gets.
CREATE FUNCTION report_name(contract text, month integer, correction integer) RETURNS text LANGUAGE sql STABLE
RETURN CASE WHEN correction = 0 THEN 'Sprawozdanie' ELSE 'Korekta nr ' || correction || ' sprawozdania' END
       || ' z realizacji umowy nr ' || contract || ' za miesiąc ' || lower(slu_nazwa('QOLT', 'MIESIACE', month::text));
