-- A contract as it stood before an annex replaced it. All are written by position: keep the order of the columns.

CREATE TABLE ps_umowy_arch (
    id_umowy                integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    umowa_rok               integer NOT NULL,
    umowa_nr                varchar(24) NOT NULL,
    aneks_nr                text,
    data_podpisania         date,
    data_od                 date,
    data_do                 date,
    umowa_kwota             numeric(14, 2),
    delegatura_rozliczajaca text,
    rodzaj_swiadcz          text,
    kod_kontrah             text,
    aneks_data_podpisania   date,
    model_rozl              integer DEFAULT 0
);
CREATE INDEX ON ps_umowy_arch (umowa_rok, umowa_nr);

CREATE TABLE ps_plan_miejsca_arch (
    id_umowy       integer NOT NULL REFERENCES ps_umowy_arch ON DELETE CASCADE,
    kod_pozycji    varchar(17),
    kod_prod       varchar(16),
    wyroznik       integer,
    miesiac        integer,
    kod_nfz        varchar(12),
    komorka_liczba numeric(14, 4),
    maks_proc_utyl numeric
);

CREATE TABLE ps_plan_umow_arch (
    id_umowy       integer NOT NULL REFERENCES ps_umowy_arch ON DELETE CASCADE,
    kod_pozycji    varchar(17),
    kod_prod       varchar(16),
    wyroznik       integer,
    miesiac        integer,
    id_pakietu     integer,
    umowa_liczba   numeric(14, 4),
    umowa_cena     numeric(12, 4),
    status_akt     varchar(1),
    nr_importu     integer,
    okres_rozl     varchar(5),
    okres_spraw    varchar(5),
    schemat_rozl   varchar(4),
    proc_przen     integer,
    umowa_wsp_cena numeric,
    kod_grupy      text
);

CREATE TABLE ps_pakiety_arch (
    id_umowy   integer NOT NULL REFERENCES ps_umowy_arch ON DELETE CASCADE,
    id_pakietu integer,
    nazwa      text,
    rodzaj     text,
    kod_prod   varchar(16),
    status_akt varchar(1) DEFAULT 'A'
);

CREATE TABLE ps_pakiety_pozycje_arch (
    id_umowy         integer NOT NULL REFERENCES ps_umowy_arch ON DELETE CASCADE,
    id_pakietu       integer,
    kod_jedn         varchar(16),
    waga_bazowa      numeric(12, 4),
    wspolczynnik     numeric(8, 4),
    waga_efekt       numeric(12, 4),
    krotnosc_schemat varchar(2),
    miesiac_schemat  varchar(1)
);
