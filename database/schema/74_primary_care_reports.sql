-- The reports on primary care, the payer's verifications of the declarations, and the bills for them.

CREATE TABLE poz_sprawozdania (
    lid_sprawozdania integer PRIMARY KEY DEFAULT nextval('dekl_seq'),
    lid_spraw_nadrz  integer REFERENCES poz_sprawozdania ON DELETE SET NULL, -- the report that it is attached to
    rodzaj_spraw     varchar(5),
    kat_spraw        varchar(24),
    umowa_rok        integer,
    umowa_nr         varchar(24),
    miesiac          integer,
    polroczne        boolean DEFAULT false,
    lista_akt        varchar(1),
    liczba_1         integer, -- patients in care
    dt_wyk           date,
    nr_wersji        integer DEFAULT 0,
    st_exp           varchar(1) DEFAULT 'A', -- A or O open, E closed, W sent, P confirmed, B rejected
    dt_exp           date,
    fl_bledu_exp     varchar(1),
    fl_usuniete      varchar(1) DEFAULT 'N'
);
CREATE INDEX ON poz_sprawozdania (umowa_rok, umowa_nr, miesiac);

-- The lines that a kind of report has in a year.
CREATE TABLE poz_sprawozdania_def (
    rodzaj_spraw varchar(5) NOT NULL,
    rok          integer NOT NULL,
    kod          varchar(24) NOT NULL,
    rok_wersja   integer NOT NULL DEFAULT 1,
    nazwa        text,
    kod_wlasciwy text, -- the test, service or product that the line counts
    sprecyz      text,
    kod_dod      text,
    czy_aktualny varchar(1) DEFAULT 'A',
    PRIMARY KEY (rodzaj_spraw, rok, kod, rok_wersja)
);

CREATE TABLE poz_sprawozdania_poz (
    lid_sprawozdania integer NOT NULL REFERENCES poz_sprawozdania ON DELETE CASCADE,
    rodzaj_spraw     varchar(5),
    rok              integer,
    kod              varchar(24) NOT NULL,
    rok_wersja       integer,
    wartosc_1        varchar(60)
);

CREATE TABLE poz_weryf_nagl (
    lid_pozycji    integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_weryfikacji integer,
    umowa_nr       varchar(24),
    rok_weryf      integer,
    miesiac_weryf  integer,
    typ_dekl       varchar(1),
    zakres_pozyc   varchar(1),
    m_weryf        timestamp,
    m_imp          timestamp,
    nazwa_pliku    text
);

CREATE TABLE poz_weryf_wyniki (
    lid_dekl        integer NOT NULL, -- the payer may name a declaration that is no longer here
    lid_pozycji     integer NOT NULL REFERENCES poz_weryf_nagl ON DELETE CASCADE,
    lid_dekl_ps     integer,
    nr_wersji       integer,
    st_weryf        varchar(1),
    przycz_wycof    varchar(7),
    dt_wycof        date,
    waga_problemu   varchar(1),
    kod_problemu    varchar(10),
    opis_problemu   text,
    dod_wyjasnienia text,
    PRIMARY KEY (lid_dekl, lid_pozycji)
);

-- How many declarations the payer will pay for, by product.
CREATE TABLE poz_rachunek_dekl (
    lid_pozycji integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    umowa_rok   integer,
    umowa_nr    varchar(24),
    aneks_nr    varchar(24),
    miesiac     integer,
    wersja      integer,
    prod_kontr  varchar(16),
    wyroznik    integer,
    prod_jedn   varchar(16),
    lb_dekl     integer,
    status      varchar(1) DEFAULT 'A',
    wlasne      varchar(1), -- NULL for the payer's lines

    -- Filled when the line is billed.
    id_rachunku    integer REFERENCES ps_rachunek ON DELETE SET NULL,
    id_pozycji     integer,
    nr_pozycji     integer,
    nr_pozycji_kor integer,
    waga_efekt     numeric,
    umowa_cena     numeric
);
CREATE INDEX ON poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac);
-- A line's number is given by the bill that takes it, as the next of its product and distinguisher in the month.
CREATE UNIQUE INDEX ON poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, prod_kontr, wyroznik, nr_pozycji);

CREATE TABLE poz_rach_stat_dekl (
    lid_pozycji integer NOT NULL REFERENCES poz_rachunek_dekl ON DELETE CASCADE,
    kryterium   varchar(5),
    kategoria   varchar(38),
    lb_dekl     integer
);

-- The payer's templates of bills for the services that are settled by declarations.
CREATE TABLE poz_szablon_rach (
    id_szablonu     integer PRIMARY KEY,
    id_szablonu_kor integer, -- the one that it corrects
    umowa_rok       integer,
    umowa_nr        varchar(24),
    aneks_nr        varchar(24),
    miesiac         integer,
    typ_rach        text,
    typ_dok         text
);

CREATE TABLE poz_szablon_rach_poz (
    lid_pozycji integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_szablonu integer NOT NULL REFERENCES poz_szablon_rach ON DELETE CASCADE,
    prod_kontr  varchar(16),
    wyroznik    integer,
    prod_jedn   varchar(16),
    lb_dekl     integer,
    umowa_cena  numeric,
    waga_efekt  numeric
);

CREATE TABLE poz_szablon_rach_lst (
    lid_pozycji integer NOT NULL REFERENCES poz_szablon_rach_poz ON DELETE CASCADE,
    kod_ow_nfz  text,
    id_swd      text,
    lb_zal_dekl integer
);

-- The additional primary-care services that the reports of a year count, each once with the name of its group: the
-- groups are the code list POZ_TYP_SWIAD, whatever other lists hold the same codes.
CREATE VIEW v_swiad_dod_poz AS
SELECT DISTINCT w.nazwa, s.kod_swiad_nfz, s.kod_typu_swiad, s.nazwa_wiz, d.rok
  FROM swiad_dod_poz s
  JOIN poz_sprawozdania_def d ON d.kod_wlasciwy = s.kod_swiad_nfz
  JOIN wart_kodowa w ON w.slownik = 'POZ_TYP_SWIAD' AND w.kod = s.kod_typu_swiad;
