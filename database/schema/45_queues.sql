-- The payer's waiting queues, their entries and their monthly statistics.

CREATE SEQUENCE kol_seq AS integer;

CREATE TABLE ps_sl_kolejka_proc (
    kod_kol_proc text PRIMARY KEY,
    nazwa        text,
    status_akt   varchar(1) DEFAULT 'A'
);

-- The procedures and the kinds of cell whose queues are reported in more detail.
CREATE TABLE ps_sl_kol_proc_ext (
    kod_kol_proc text NOT NULL,
    dt_od        date NOT NULL,
    dt_do        date NOT NULL DEFAULT '2100-01-01',
    zakres_spraw varchar(1),
    PRIMARY KEY (kod_kol_proc, dt_od)
);

CREATE TABLE ps_sl_kol_komorki (
    kod_kol_komorki text NOT NULL,
    dt_od           date NOT NULL,
    dt_do           date NOT NULL DEFAULT '2100-01-01',
    zakres_spraw    varchar(1),
    PRIMARY KEY (kod_kol_komorki, dt_od)
);

CREATE TABLE kolejka (
    id_kolejki         integer PRIMARY KEY DEFAULT nextval('kol_seq'),
    nazwa              varchar(250),
    rodzaj_kolejki     varchar(1), -- K of a cell, P of a procedure
    kod_tech_komor_new varchar(12),
    kod_komorki        varchar(4),
    kod_kom_ext        varchar(4),
    kod_kol_proc       text,
    kod_proc           text,
    czy_usuniete       varchar(1) NOT NULL DEFAULT 'N', -- T deleted, U deletion confirmed by the payer
    czy_eksport        varchar(1) DEFAULT 'T',
    akt_nr_wersji      integer NOT NULL DEFAULT 1,
    eksp_nr_wersji     integer,
    nr_generacji       integer,
    data_oceny         date,
    data_eksportu_ost  date
);

CREATE TABLE plan_przyjecie (
    id_plan_przyj         integer PRIMARY KEY DEFAULT nextval('kol_seq'),
    id_kolejki            integer NOT NULL REFERENCES kolejka,
    kol_rok               integer,
    kol_nr_poz            integer,
    id_pac                integer NOT NULL REFERENCES pacjent,
    pac_typ_id            varchar(1),
    pac_id_os             text,
    kontakt_inny          varchar(40),
    dt_rozp               timestamp, -- when the patient was entered
    id_lek_plan           integer REFERENCES dbap_uzytkownicy,
    data_na               timestamp, -- the planned date
    doklad_plan           varchar(1),
    kat_medyczna          varchar(1), -- P urgent, S stable
    kod_ch                varchar(10),
    tt_tresc_rozpozn      integer REFERENCES txt ON DELETE SET NULL,
    dt_skier              date,
    uwagi                 text,
    dt_przes              timestamp,
    powod_zmiany          varchar(200),
    status                varchar(1) NOT NULL DEFAULT '0', -- 0 new, 1 changed, 2 moved out of turn, 3 closed
    status_ost            varchar(1), -- as last reported
    data_dezakt           timestamp,
    powod_dezakt          varchar(1) DEFAULT '0', -- 0 while active
    powod_dezakt_inny_kod varchar(1),
    powod_dezakt_opis     varchar(1000),
    id_opi_realiz         integer REFERENCES opieka,
    idk_ks_ocz            varchar(6) DEFAULT 'XXXXXX',
    ks_ocz_rok            integer,
    ks_ocz_nr             integer,
    ks_ocz_nr_rozsz       integer DEFAULT -1,
    uzy_modyf             integer DEFAULT get_dbap_user(),
    data_modyf            timestamp DEFAULT localtimestamp
) WITH (fillfactor = 50);
-- The waiting-list message sets the reported status of every entry of its queues at once, each month. That column is
-- indexed nowhere, so with room for one more version of the rows on their page the change stays on the page and writes
-- none of the entries' eight indexes.
CREATE INDEX ON plan_przyjecie (id_kolejki, status);
-- A queue's list in its order, a packet at a time: by number, and entries without one as they were made.
CREATE INDEX ON plan_przyjecie (id_kolejki, kol_rok, kol_nr_poz, id_plan_przyj);
-- The monthly statistics, read from the indexes alone: a queue's entries of a category still waiting or ended within a
-- period, and the moments of their removal.
CREATE INDEX ON plan_przyjecie (id_kolejki, kat_medyczna, (coalesce(data_dezakt, 'infinity')))
    INCLUDE (dt_rozp, data_dezakt, data_na, powod_dezakt, id_pac) WHERE kat_medyczna IN ('P', 'S');
CREATE INDEX ON plan_przyjecie
    (id_kolejki, kat_medyczna, (coalesce(data_dezakt, CASE WHEN powod_dezakt = '1' THEN data_na END)))
    INCLUDE (data_dezakt, data_na, powod_dezakt) WHERE kat_medyczna IN ('P', 'S');

-- Changes of an entry's date or category.
CREATE TABLE plan_przyj_hist (
    id_hist_plan_przyj integer PRIMARY KEY DEFAULT nextval('kol_seq'),
    id_plan_przyj      integer NOT NULL REFERENCES plan_przyjecie ON DELETE CASCADE,
    id_kolejki         integer REFERENCES kolejka ON DELETE CASCADE,
    dt_przes           timestamp,
    data_na            timestamp,
    doklad_plan        varchar(1),
    kat_medyczna       varchar(1),
    powod_zmiany       text,
    czy_zmiana_kol     varchar(1) DEFAULT '0',
    uzy_modyf          integer DEFAULT get_dbap_user(),
    m_modyf            timestamp DEFAULT localtimestamp
);

-- Each number comes for the urgent (pil) and the stable (sta) cases.
CREATE TABLE kolejka_stat (
    id_stat                   integer PRIMARY KEY DEFAULT nextval('kol_seq'),
    id_kolejki                integer NOT NULL REFERENCES kolejka ON DELETE CASCADE,
    dt_oceny                  date NOT NULL, -- the last day of the month
    dt_dok_oceny              date,
    lb_oczek_pil              integer,
    lb_oczek_sta              integer,
    lb_oczek_od_pil           integer,
    lb_oczek_od_sta           integer,
    rz_sr_czas_ocz_pil        integer,
    rz_sr_czas_ocz_sta        integer,
    sz_sr_czas_ocz_pil        integer,
    sz_sr_czas_ocz_sta        integer,
    lb_skresl_m_pil           integer,
    lb_skresl_m_sta           integer,
    lb_skresl_m_wyk_swiad_pil integer,
    lb_skresl_m_wyk_swiad_sta integer,
    lb_skresl_p_wyk_swiad_pil integer,
    lb_skresl_p_wyk_swiad_sta integer,
    status                    varchar(1) DEFAULT 'N', -- N to be reported, W reported, P confirmed, B or O rejected
    nr_generacji              integer,
    problem_waga              text,
    problem_kod               text,
    problem_opis              text,
    zakwestionowana           varchar(1),
    nie_publikowana           varchar(1),
    uzy_modyf                 integer DEFAULT get_dbap_user(),
    dt_modyf                  timestamp DEFAULT localtimestamp,
    UNIQUE (id_kolejki, dt_oceny)
);
