-- What entitles a patient to care, and whom the patient has authorised. Where a document has a status, 'A' (active)
-- and 'E' (exported) are the valid ones.

CREATE TABLE dokument_ue (
    id_dok_ue          integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    dok_rodzaj         varchar(1), -- E EHIC, C replacement certificate, F form E, P confirmation of form E
    status             varchar(1) NOT NULL DEFAULT 'A',
    form_typ           text,
    form_nr            text,
    form_data_wyst     date,
    form_data_od       date,
    form_data_do       date,
    ue_dok_art         text,
    podm_fin_nfz_min   text,

    -- The competent institution.
    inst_ue_kraj       varchar(3),
    inst_ue_kod        text,
    inst_ue_akr        text,
    inst_ue_cwu        text,

    -- The holder, with the home address (adrw) and the temporary one in Poland (adrt).
    os_nr_ewid         varchar(30),
    os_nazwisko        varchar(81),
    os_nazwisko_rod    text,
    os_imiona          varchar(61),
    os_plec            varchar(1),
    os_urodz_dt        date,
    os_st_zatrudnienia text,
    os_adrw_panstwo    varchar(2),
    os_adrw_teryt      varchar(7),
    os_adrw_kodp       text,
    os_adrw_miasto     text,
    os_adrw_ulica      text,
    os_adrw_nr         text,
    os_adrw_nrl        text,
    os_adrt_teryt      varchar(7),
    os_adrt_kodp       text,
    os_adrt_miejsc     text,
    os_adrt_ulica      text,
    os_adrt_nrd        text,
    os_adrt_nrl        text,

    -- The family member whom it covers.
    czl_nazwisko       text,
    czl_nazwisko_rod   text,
    czl_imiona         text,
    czl_plec           varchar(1),
    czl_urodz_dt       date,

    -- The row's own history.
    -- for whom it was entered; pac_dok_ue says whom it entitles
    id_pac             integer REFERENCES pacjent ON DELETE SET NULL,
    id_dokumentu_ps    text,
    nr_wersji          integer DEFAULT 1,
    data_mod           timestamp DEFAULT localtimestamp,
    uzy_mod            integer DEFAULT get_dbap_user()
);

CREATE TABLE pac_dok_ue (
    id_pac    integer NOT NULL REFERENCES pacjent ON DELETE CASCADE,
    id_dok_ue integer NOT NULL REFERENCES dokument_ue ON DELETE CASCADE,
    PRIMARY KEY (id_pac, id_dok_ue)
);

-- A mayor's decision.
CREATE TABLE decyzja (
    id_dec    integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac    integer NOT NULL REFERENCES pacjent,
    numer     text,
    organ     text,
    kod_gminy varchar(7),
    dt_od     date,
    dt_do     date,
    status    varchar(1) NOT NULL DEFAULT 'A'
);

-- Proof of a basis of care other than insurance.
CREATE TABLE pac_dokum_upraw (
    id_dok       integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac       integer NOT NULL REFERENCES pacjent,
    r_upraw      varchar(3), -- SL_PODST_UBEZP
    nazwa        text,
    nr_dokum     text,
    podmiot_wyst text,
    id_lekarza   integer REFERENCES lekarz,
    dt_wyst      date,
    dt_wazn      date,
    status       varchar(1) NOT NULL DEFAULT 'A'
);
-- A patient's documents are listed by the patient.
CREATE INDEX ON pac_dokum_upraw (id_pac);

CREATE TABLE inne_ubezp (
    id_ubezp        integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac          integer NOT NULL REFERENCES pacjent,
    nazwa           text,
    umowa_nr        text,
    organ_wyd_nazwa text,
    dt_od           date,
    dt_do           date,
    data_mod        timestamp DEFAULT localtimestamp,
    uzy_mod         integer DEFAULT get_dbap_user()
);

-- Entitlements printed on prescriptions.
CREATE TABLE pac_uprawnienia (
    id_uprawnienia   integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac           integer NOT NULL REFERENCES pacjent,
    rodzaj           text NOT NULL, -- RECEPTA_UPRAW
    nr_dokumentu     text,
    data_wystawienia date,
    data_dezakt      date, -- the last day; NULL: no end
    data_wpisu       timestamp NOT NULL DEFAULT localtimestamp,
    czy_usuniete     boolean NOT NULL DEFAULT false
);

-- Who may be told about the patient's health (rodzaj 'I') or be given the records ('D'). A row without a person is
-- the patient's statement that nobody may.
CREATE TABLE pac_upowaznienia (
    id_upowaznienia integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac          integer NOT NULL REFERENCES pacjent,
    rodzaj          varchar(1) NOT NULL CHECK (rodzaj IN ('I', 'D')),
    osoba_nii       varchar(142),
    osoba_pesel     varchar(11),
    osoba_adres     varchar(160),
    osoba_telefon   varchar(40),
    data_od         date NOT NULL DEFAULT current_date,
    data_do         date,
    data_wpisu      timestamp NOT NULL DEFAULT localtimestamp,
    czy_usuniete    boolean NOT NULL DEFAULT false
);
