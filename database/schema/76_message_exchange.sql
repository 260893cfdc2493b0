-- The messages exchanged with the payer: the logs of exports and imports, the export schemes and the keys.

CREATE TABLE ps_eksporty (
    nr_eksportu      integer PRIMARY KEY,
    status           varchar(1), -- T running, Z done, B failed
    komunikat_typ    varchar(5),
    komunikat_wersja varchar(8),
    komunikat_data   timestamp,
    umowa_rok        integer,
    umowa_nr         varchar(24),
    miesiac          integer,
    nazwa_pliku      varchar(254),
    oper_eksp        integer,

    -- The payer's acknowledgement.
    potw_status      varchar(1), -- N none yet, A the run was stopped, 0 received, 1 received with a problem
    kod_bledu        varchar(10),
    opis_bledu       varchar(250),
    potw_dt_gen      timestamp,
    potw_dt_imp      timestamp,
    oper_potw        integer
);
CREATE INDEX ON ps_eksporty (komunikat_typ, komunikat_data);

CREATE SEQUENCE ekspmng_seq AS integer;

-- A scheme is a list of exports that are run together.
CREATE TABLE ekspmng_schematy (
    id_eksp_sch integer PRIMARY KEY DEFAULT nextval('ekspmng_seq'),
    nazwa_sch   varchar(64)
);

CREATE TABLE ekspmng_eksporty (
    id_eksportu integer PRIMARY KEY DEFAULT nextval('ekspmng_seq'),
    id_eksp_sch integer REFERENCES ekspmng_schematy ON DELETE CASCADE, -- NULL: a step of every scheme
    lp          integer,
    rodzaj      varchar(6),
    wersja      varchar(6),
    status      varchar(1) DEFAULT 'T', -- N skipped
    czy_oblig   varchar(1) DEFAULT 'N' -- T: its failure stops the scheme
);

-- The filter values of a scheme's export. One run outside any scheme has an id of its own, hence no foreign key.
CREATE TABLE ekspmng_params (
    id_eksportu integer NOT NULL,
    kod         text NOT NULL,
    wartosc     text,
    PRIMARY KEY (id_eksportu, kod)
);

CREATE TABLE ps_importy_log (
    id_importu       integer PRIMARY KEY,
    kod_modulu       text,
    wersja_modulu    text,
    komunikat_typ    text,
    komunikat_wersja text,
    oddzial_nfz      text,
    kod_swiadcz      text,
    kod_umowy        varchar(24),
    nr_generacji     numeric,
    nr_generacji_odb integer,
    czas_generacji   timestamp,
    rok              integer,
    data_importu     timestamp,
    status_importu   varchar(1), -- T running, O imported, B failed
    nazwa_pliku      text,
    blad_kod         text,
    blad_opis        text,
    blad_nr_linii    integer,
    -- Drawn by the desk for its run: when the answer to the row's insert is lost, the run finds its row by it
    -- instead of adding a second.
    klucz_importu    uuid UNIQUE
);

-- Written by position: keep the order of the columns.
CREATE TABLE ps_importy_log_szcz (
    id_importu integer NOT NULL REFERENCES ps_importy_log ON DELETE CASCADE,
    opis       text
);

-- The parts of the key rings with which messages are encrypted.
CREATE TABLE lib_crypt_config (
    system       text NOT NULL,
    obiekt       text NOT NULL,
    wersja_szyfr integer,
    typ_b1       varchar(1), -- S, P or R
    b1           text,
    b2           integer,
    b3           text,
    plik         text
);

-- Short notices from the payer.
CREATE TABLE tekst (
    id_tekstu integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    tresc     text
);

CREATE TABLE tv_sms (
    id_sms       bigint NOT NULL,
    kod_platnika varchar(3) NOT NULL,
    tt_tekstu    integer REFERENCES tekst,
    typ          text,
    grupa_uzyt   text,
    d_wyslania   date,
    m_odbioru    timestamp,
    m_odczytu    timestamp, -- NULL while unread
    PRIMARY KEY (id_sms, kod_platnika)
);
