-- Diseases, procedures, tests, vaccinations and supplies that records and referrals choose from.

CREATE SEQUENCE badania_diag_seq AS integer;
CREATE SEQUENCE badania_lab_seq AS integer;
CREATE SEQUENCE zabiegi_rehab_seq AS integer;

-- Long descriptions of the codes below.
CREATE TABLE txt (
    id_txt integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    tresc  text
);

CREATE TABLE kod_choroby (
    klasyf_ch        varchar(10) NOT NULL, -- ICD10, or ZZZ for the clinic's own codes
    kod_ch           varchar(10) NOT NULL,
    nazwa            varchar(254) NOT NULL,
    czy_zasadniczy   varchar(1) DEFAULT '1',
    czy_wlasciwy     varchar(1) DEFAULT '1',
    czy_drukowac_kod boolean DEFAULT true,
    txt_opis         integer REFERENCES txt ON DELETE SET NULL,
    PRIMARY KEY (klasyf_ch, kod_ch)
);
CREATE INDEX ON kod_choroby (kod_ch varchar_pattern_ops);

CREATE TABLE kod_procmed (
    klasyf_proc   varchar(5) NOT NULL,
    kod_proc      varchar(10) NOT NULL,
    nazwa         text,
    nazwa_dluga   text,
    nazwa_lac     text,
    gr_proc       text,
    poziom        integer,
    klasyf_proc_p varchar(5),
    kod_proc_p    varchar(10), -- the same procedure in another edition
    czy_wlasciwy  varchar(1) DEFAULT '1', -- may be chosen
    czy_dopisany  varchar(1) DEFAULT '0',
    czy_aktualna  varchar(1) DEFAULT '1',
    wlaczenia     text,
    wylaczenia    text,
    data_od       date DEFAULT '1900-01-01',
    data_do       date DEFAULT '2100-01-01',
    txt_opis      integer REFERENCES txt ON DELETE SET NULL,
    PRIMARY KEY (klasyf_proc, kod_proc)
);

-- In both tables of tests a negative id marks one that the payer refunds.
CREATE TABLE badania_diag (
    id_badania           integer PRIMARY KEY DEFAULT nextval('badania_diag_seq'),
    nazwa                varchar(340) NOT NULL,
    grupa                text,
    opis_przyg_przed_zab text,
    czy_aktualne         boolean DEFAULT true
);

CREATE TABLE badania_lab (
    id_badania   integer PRIMARY KEY DEFAULT nextval('badania_lab_seq'),
    nazwa        varchar(340) NOT NULL,
    grupa        text,
    zalecenia    text,
    czy_aktualne boolean DEFAULT true
);

CREATE TABLE zabiegi_rehab (
    id_zabiegu           integer PRIMARY KEY DEFAULT nextval('zabiegi_rehab_seq'),
    nazwa                varchar(128) NOT NULL,
    liczba_powt_lub_czas varchar(10),
    okolica_ciala        varchar(50),
    parametry            varchar(50),
    cena                 numeric(10, 2),
    czy_aktualny         boolean DEFAULT true
);

CREATE TABLE szczepienie_rodzaj (
    kod   varchar(10) PRIMARY KEY, -- '0': the vaccine is a drug from lek
    nazwa varchar(254) NOT NULL
);

CREATE TABLE szczepienie_kal (
    id_sz_kal  integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    kod_szczep varchar(10) NOT NULL REFERENCES szczepienie_rodzaj,
    nr_dawki   varchar(10),
    opis       varchar(254),
    termin     integer NOT NULL, -- the age in months
    st_aktual  varchar(1) NOT NULL DEFAULT 'A'
);

CREATE TABLE zaopatrzenie_przedmioty (
    id_przedm integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    kod       text,
    nazwa     text NOT NULL,
    rodzaj    varchar(2) NOT NULL -- PO orthopaedic device, SP auxiliary supply
);
