-- Contracts with the payer: their products, packages and monthly plans. The contract import writes them all.

CREATE TABLE ps_zakresy_swiadcz (
    rok   integer NOT NULL,
    kod   text NOT NULL, -- 01 primary care
    nazwa text,
    PRIMARY KEY (rok, kod)
);

CREATE TABLE ps_sl_jedn_rozlicz (
    rok              integer NOT NULL,
    kod_jedn_rozlicz text NOT NULL,
    nazwa            text,
    status           text,
    kalk_koszt       varchar(1), -- T: settled by cost
    data_mod         timestamp,
    oper_mod         integer,
    PRIMARY KEY (rok, kod_jedn_rozlicz)
);

-- Contracted products.
CREATE TABLE ps_sl_prod_kontr (
    rok              integer NOT NULL,
    kod_prod         varchar(16) NOT NULL,
    nazwa            text,
    kod_jedn_rozlicz text,
    jm               text,
    pkwiu            text,
    tryb_real        text,
    tryb_hosp        integer,
    typ_poz_um       text,
    r_dok_weryf_real text,
    typ_spec_rach    text,
    poz_rodzaj_listy text,
    poz_typ_szkoly   text,
    poz_dps          text,
    plec             varchar(1),
    wiek_od          integer,
    wiek_do          integer,
    oblicz_wieku     text,
    oblicz_wiek_od   text,
    oblicz_wiek_do   text,
    status_akt       varchar(1) DEFAULT 'A',
    data_mod         timestamp,
    oper_mod         integer,
    PRIMARY KEY (rok, kod_prod)
);

-- Product units: the single services.
CREATE TABLE ps_sl_prod_jedn (
    rok              integer NOT NULL,
    kod_jedn         varchar(16) NOT NULL,
    nazwa            text,
    jm               text,
    krotnosc_schemat varchar(2),
    miesiac_schemat  varchar(1),
    typ_porady       text,
    spraw_rsm        text,
    schem_lecz       varchar(1), -- T: needs drug data
    data_wykonania   varchar(1), -- T: starts and ends on one day
    icd9             varchar(1), -- T: needs a procedure
    dawka            numeric,
    dawka_jm         text,
    potwierdz_nfz    text,
    umiej_wyk        text,
    poz_typ_szkoly   text,
    poz_dps          text,
    plec             varchar(1),
    wiek_od          integer,
    wiek_do          integer,
    oblicz_wieku     text,
    oblicz_wieku_od  text,
    oblicz_wieku_do  text,
    status_akt       varchar(1) DEFAULT 'A',
    data_mod         timestamp,
    oper_mod         integer,
    PRIMARY KEY (rok, kod_jedn)
);

-- The catalogue that a unit belongs to in a month.
CREATE TABLE ps_sl_pj_pm (
    rok          integer NOT NULL,
    miesiac      integer NOT NULL,
    kod_jedn     varchar(16) NOT NULL,
    kod_katalogu text,
    PRIMARY KEY (rok, miesiac, kod_jedn)
);

CREATE TABLE ps_schemat_lecz (
    rok           integer NOT NULL,
    id_schematu   text NOT NULL,
    symbol        text,
    nazwa         text,
    typ           text,
    zgoda_ind     text,
    icd10         text,
    okres_trwania numeric,
    status_akt    varchar(1) DEFAULT 'A',
    PRIMARY KEY (rok, id_schematu)
);

-- Drugs as the payer's catalogue of commercial products has them.
CREATE TABLE ps_sl_prod_handl (
    kod_leku         integer PRIMARY KEY,
    nazwa            text,
    nazwa_podm       text,
    symbol           text,
    postac           text,
    dawka            text,
    opakowanie       text,
    ean              text,
    grupa_substancji text,
    ilosc_subst      numeric,
    jedn_subst       text,
    liczba_sztuk     numeric,
    status_akt       varchar(1) DEFAULT 'A',
    data_mod         timestamp
);

CREATE TABLE ps_sl_prod_handl_taryfa (
    kod_leku         integer NOT NULL REFERENCES ps_sl_prod_handl ON DELETE CASCADE,
    kod_katalogu     text,
    data_od          date,
    data_do          date,
    taryfa_bazowa    numeric,
    lb_roz_jednostek numeric,
    UNIQUE (kod_leku, kod_katalogu, data_od)
);

-- The units that a position of a plan may be realised with, and what each weighs.
CREATE TABLE ps_pakiety (
    rok        integer NOT NULL,
    id_pakietu integer NOT NULL,
    nazwa      text,
    rodzaj     text,
    kod_prod   varchar(16),
    status_akt varchar(1) DEFAULT 'A',
    data_mod   timestamp,
    oper_mod   integer,
    PRIMARY KEY (rok, id_pakietu)
);

CREATE TABLE ps_pakiety_pozycje (
    rok              integer NOT NULL,
    id_pakietu       integer NOT NULL,
    kod_jedn         varchar(16) NOT NULL,
    waga_bazowa      numeric(12, 4),
    wspolczynnik     numeric(8, 4),
    waga_efekt       numeric(12, 4),
    krotnosc_schemat varchar(2), -- NN: the unit's own
    miesiac_schemat  varchar(1), -- N: the unit's own
    tryb_real        text,
    PRIMARY KEY (rok, id_pakietu, kod_jedn),
    FOREIGN KEY (rok, id_pakietu) REFERENCES ps_pakiety ON DELETE CASCADE
);
CREATE INDEX ON ps_pakiety_pozycje (rok, kod_jedn);

CREATE TABLE ps_umowy (
    umowa_rok               integer NOT NULL,
    umowa_nr                varchar(24) NOT NULL,
    rodzaj_swiadcz          text,
    data_podpisania         date,
    data_od                 date,
    data_do                 date,
    umowa_kwota             numeric(14, 2),
    aneks_nr                text,
    aneks_data_podpisania   date,
    kod_pierw_umowy         text,
    delegatura_rozliczajaca text,
    kod_kontrah             text,
    nr_konta                text,
    model_rozl              integer NOT NULL DEFAULT 0, -- 1: the settlement model of 2011
    data_mod                timestamp,
    oper_mod                integer,
    PRIMARY KEY (umowa_rok, umowa_nr)
);

-- Written by position: keep the order of the columns.
CREATE TABLE ps_plan_umow (
    umowa_rok      integer NOT NULL,
    umowa_nr       varchar(24) NOT NULL,
    kod_pozycji    varchar(17) NOT NULL,
    kod_prod       varchar(16),
    wyroznik       integer,
    miesiac        integer NOT NULL,
    id_pakietu     integer,
    umowa_liczba   numeric(14, 4),
    umowa_cena     numeric(12, 4),
    status_akt     varchar(1) DEFAULT 'A',
    nr_importu     integer,
    okres_rozl     varchar(5),
    okres_spraw    varchar(5),
    schemat_rozl   varchar(4), -- PS_SCHEMAT_ROZL
    proc_przen     integer,
    umowa_wsp_cena numeric,
    kod_grupy      text,
    rtm_kod_rejonu text,
    PRIMARY KEY (umowa_rok, umowa_nr, kod_pozycji, miesiac),
    FOREIGN KEY (umowa_rok, umowa_nr) REFERENCES ps_umowy ON DELETE CASCADE
);
CREATE INDEX ON ps_plan_umow (umowa_rok, kod_prod, miesiac);

-- The plan, cell by cell.
CREATE TABLE ps_plan_miejsca (
    umowa_rok      integer NOT NULL,
    umowa_nr       varchar(24) NOT NULL,
    kod_pozycji    varchar(17) NOT NULL,
    kod_prod       varchar(16),
    wyroznik       integer,
    miesiac        integer NOT NULL,
    kod_nfz        varchar(12) NOT NULL,
    komorka_liczba numeric(14, 4),
    maks_proc_utyl numeric,
    dt_od          date,
    dt_do          date,
    kod_res_9      text,
    kod_res_10     text,
    PRIMARY KEY (umowa_rok, umowa_nr, kod_pozycji, miesiac, kod_nfz),
    FOREIGN KEY (umowa_rok, umowa_nr) REFERENCES ps_umowy ON DELETE CASCADE
);
CREATE INDEX ON ps_plan_miejsca (kod_nfz, umowa_rok, miesiac);

CREATE TABLE ps_umowy_okr_rozl (
    umowa_rok  integer NOT NULL,
    umowa_nr   varchar(24) NOT NULL,
    miesiac_od integer,
    miesiac_do integer,
    FOREIGN KEY (umowa_rok, umowa_nr) REFERENCES ps_umowy ON DELETE CASCADE
);

CREATE TABLE ps_umowy_par_mies (
    umowa_rok     integer NOT NULL,
    umowa_nr      varchar(24) NOT NULL,
    miesiac       integer,
    wersja_gr_jgp text,
    FOREIGN KEY (umowa_rok, umowa_nr) REFERENCES ps_umowy ON DELETE CASCADE
);

CREATE TABLE ps_umowy_grupy_poz (
    umowa_rok integer NOT NULL,
    umowa_nr  varchar(24) NOT NULL,
    kod_grupy text,
    FOREIGN KEY (umowa_rok, umowa_nr) REFERENCES ps_umowy ON DELETE CASCADE
);

-- Periods in which a unit may not be settled.
CREATE TABLE ps_um_plan_blok_prod_jedn (
    umowa_rok    integer NOT NULL,
    umowa_nr     varchar(24) NOT NULL,
    kod_prod     varchar(16),
    wyroznik     integer,
    kod_jedn     varchar(16),
    blok_data_od date,
    blok_data_do date,
    FOREIGN KEY (umowa_rok, umowa_nr) REFERENCES ps_umowy ON DELETE CASCADE
);
