-- The clinic's units with their payer codes and books, and the staff.

CREATE TABLE jos (
    idk_jos        varchar(16) PRIMARY KEY,
    nazwa          varchar(128) NOT NULL,
    kod_mnem       text, -- the code that people type
    stan_dostepn   varchar(1) NOT NULL DEFAULT 'D', -- D available
    nazwa_jedn_org varchar(100),
    kod_resort5    varchar(3),
    kod_teryt      varchar(7),
    adr_ulica_nr   varchar(60),
    adr_kod_poczt  varchar(6),
    adr_miejsc     varchar(60),
    telefon        varchar(40)
);

-- A unit's code at the payer for a run of months. Written by position: keep the order of the columns.
CREATE TABLE jos_kody_nfz (
    idk_jos    varchar(16) NOT NULL REFERENCES jos ON DELETE CASCADE,
    kod_nfz    varchar(12) NOT NULL,
    rok        integer NOT NULL,
    kod_res_8  varchar(4),
    kod_res_7  varchar(4),
    miesiac_od integer NOT NULL DEFAULT 1,
    miesiac_do integer NOT NULL DEFAULT 12,
    PRIMARY KEY (idk_jos, rok, miesiac_od, kod_nfz)
);
CREATE INDEX ON jos_kody_nfz (kod_nfz, rok);

-- The clinic's cells as the payer has them registered.
CREATE TABLE komorki_swiadcz (
    kod_nfz     varchar(12) NOT NULL,
    rok         integer NOT NULL,
    nazwa       text,
    kod_res_8   varchar(4),
    kod_res_7   varchar(4),
    kod_swd     text,
    kod_teryt   varchar(7),
    kod_teryt_m text,
    kod_poczt   varchar(6),
    miejscowosc text,
    ulica       text,
    status_akt  varchar(1) DEFAULT 'A',
    PRIMARY KEY (kod_nfz, rok)
);

-- Register books. 'XXXXXX' stands in where an entry belongs to no real book.
CREATE TABLE ksiega (
    idk_ksiegi           varchar(6) PRIMARY KEY,
    k_typu_ks            varchar(3) NOT NULL, -- the book's kind, the one name for it: AMB admissions, GLO main, ZAB procedures, RAT ambulance
    nr_ksiegi            varchar(7),
    nazwa                text,
    czy_numeracja_roczna boolean NOT NULL DEFAULT true -- numbers start from 1 each year
);

CREATE TABLE ksiega_w_jos (
    idk_jos            varchar(16) NOT NULL REFERENCES jos ON DELETE CASCADE,
    idk_ksiegi         varchar(6) NOT NULL REFERENCES ksiega ON DELETE CASCADE,
    karta_stat_eksport varchar(1) NOT NULL DEFAULT '0', -- its stays go into the statistical cards
    PRIMARY KEY (idk_jos, idk_ksiegi)
);

-- Numbers given back by deleted entries, to be used again.
CREATE TABLE wolny_num_ks (
    idk_ksiegi varchar(6) NOT NULL REFERENCES ksiega ON DELETE CASCADE,
    rok        integer NOT NULL,
    nr         integer NOT NULL,
    PRIMARY KEY (idk_ksiegi, rok, nr)
);

-- The clinic's medical staff, and outside doctors who refer patients; those have no account.
CREATE TABLE lekarz (
    id_lekarza           integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    kod_uz_dbap          integer UNIQUE REFERENCES dbap_uzytkownicy,
    nazwisko             varchar(40) NOT NULL,
    imie                 varchar(24) NOT NULL,
    pesel                varchar(11),
    nr_prawa_zawodu      varchar(16),
    r_personelu          varchar(2), -- 11 and 12 doctor, 18 nurse, 19 midwife
    czy_aktualny         varchar(1) NOT NULL DEFAULT 'A', -- A current, N not
    czy_staly_jos        varchar(1),
    telefon              varchar(40),
    ulica                text,
    nr_domu              text,
    kod_poczt            varchar(6),
    miasto               text,
    rec_opis             text, -- printed on prescriptions
    min_liczba_nr_recept integer, -- warn when fewer prescription numbers are left
    rozl_limit           numeric -- settlement units a month
);
CREATE INDEX ON lekarz (nr_prawa_zawodu);
CREATE INDEX ON lekarz (pesel);

CREATE TABLE lekarz_gr_zaw (
    id_lekarza integer NOT NULL REFERENCES lekarz ON DELETE CASCADE,
    kod_g      text NOT NULL, -- R_PERSONELU
    PRIMARY KEY (id_lekarza, kod_g)
);

CREATE TABLE lekarz_spec (
    id_lekarza integer NOT NULL REFERENCES lekarz ON DELETE CASCADE,
    kod        text NOT NULL, -- SPECJALNOSC_PERS
    PRIMARY KEY (id_lekarza, kod)
);

ALTER TABLE par_dom_pers ADD FOREIGN KEY (id_pers) REFERENCES lekarz ON DELETE CASCADE;
