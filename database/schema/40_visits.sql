-- Visits and hospital stays, with their book entries, diagnoses, procedures and coupons.

CREATE SEQUENCE opieka_seq AS integer;
CREATE SEQUENCE proc_seq AS integer;
CREATE SEQUENCE ks_rat_med_seq AS integer;
CREATE SEQUENCE sesja_psych_seq AS integer;
-- A session entered and then cancelled gives its number back while nobody has drawn a later one.
GRANT UPDATE ON SEQUENCE sesja_psych_seq TO tavrel_users;

-- A group session of psychotherapy, which several visits share.
CREATE TABLE sesja_psych (
    id_sesja   integer PRIMARY KEY DEFAULT nextval('sesja_psych_seq'),
    nazwa      varchar(100),
    typ        varchar(1),
    data_od    timestamp,
    data_do    timestamp,
    osoba_prow integer REFERENCES dbap_uzytkownicy,
    umowa_rok  integer,
    umowa_nr   varchar(24),
    kod_prod   varchar(16),
    kod_jedn   varchar(16),
    id_inst    varchar(38) -- the installation
);

CREATE TABLE opieka (
    id_opi               integer PRIMARY KEY DEFAULT nextval('opieka_seq'),
    id_pac               integer NOT NULL REFERENCES pacjent,
    idk_jos              varchar(16) REFERENCES jos,
    id_lek_prow          integer REFERENCES dbap_uzytkownicy,
    r_wizyty             varchar(1), -- H: a hospital stay
    dt_od                timestamp NOT NULL,
    dt_do                timestamp,
    liczba_dni           integer,
    status_gab           varchar(3), -- PO? registered, POB in the office, WYP closed
    czy_zamknieta        boolean NOT NULL DEFAULT false,
    czy_aktualna         boolean NOT NULL DEFAULT true, -- false once withdrawn
    czy_komercyjna       boolean NOT NULL DEFAULT false,
    czy_rat_zycie        boolean DEFAULT false,
    id_sesja             integer REFERENCES sesja_psych,

    -- The referral that the patient came with.
    czy_skierowanie      boolean DEFAULT false,
    tryb_przyj_skier     varchar(2),
    tryb_przyj_amb       varchar(1),
    dt_skier             date,
    typ_zlec             varchar(1),
    id_inst_kier         integer REFERENCES instytucja,
    id_lekarza_kier      integer REFERENCES lekarz,
    jos_kier_kod_res7    varchar(4),
    jos_kier_kod_res8    varchar(4),
    skier_uwagi          text,
    id_opi_skier         integer REFERENCES opieka, -- the earlier visit whose referral this one continues

    -- The patient's entitlement on the day.
    ubezp_pac            varchar(3),
    status_potw_ub       text,
    uprawnienia_po       varchar(8),
    uprawnienie_po       varchar(8),
    id_dec               integer REFERENCES decyzja,
    id_dok_upraw         integer REFERENCES pac_dokum_upraw,
    id_dok_inne          integer REFERENCES inne_ubezp,
    id_upraw             integer,

    -- What the payer is told.
    czy_eksport          boolean NOT NULL DEFAULT true,
    kupon_rum_nr         varchar(22),
    umowa_nr_nfz         varchar(24),
    umowa_rok_nfz        integer,
    kod_swiadcz          varchar(5),
    kod_swiadcz_podtyp   varchar(1),
    kod_swiadcz_wersja   varchar(1),
    eksp_nn              smallint,
    nr_inst_rum          varchar(38),
    id_ps                integer,
    id_swiadczenia_ps    varchar(20),

    -- What the payer's answers noted down (the versions and numbers of the export are in opieka_eksport).
    wer_kom_utw          text,
    wer_kom_zatw         text,
    czy_karta_upraw_hist boolean NOT NULL DEFAULT false,
    czy_karta_upraw_id   boolean NOT NULL DEFAULT false,
    czy_gmina_teryt      text, -- the decisions whose commune the message names by its code: "15#27#"

    -- Filled by the triggers.
    data_wprow           timestamp,
    uzy_wprow            integer,
    data_mod             timestamp,
    uzy_mod              integer
) WITH (fillfactor = 50);
-- A visit's row changes again within its first weeks: its office status, its end, and the sign (data_mod, uzy_mod)
-- of each change of its positions and details, which a bulk entry or recalculation gives every visit of a month at
-- once. A month's visits lie together, nearly a page each, so the room is for one more version of every row on its
-- page: a change that sets no indexed column then stays on the page and writes none of the indexes below.
CREATE INDEX ON opieka (id_pac, dt_od);
CREATE INDEX ON opieka (dt_od);
CREATE INDEX ON opieka (dt_od) WHERE czy_komercyjna;
CREATE INDEX ON opieka (dt_do);
CREATE INDEX ON opieka (idk_jos, dt_od);
CREATE INDEX ON opieka (id_lek_prow, dt_od);
CREATE INDEX ON opieka (kupon_rum_nr);
CREATE INDEX ON opieka (id_swiadczenia_ps, nr_inst_rum);
-- The withdrawn visits that the services export sends as deleted; no current visit is in it. They are few, and the
-- export reads them all and keeps those signed in its year: with the sign in the index, no sign could stay on its page.
CREATE INDEX ON opieka (id_opi) WHERE NOT czy_aktualna;

-- The export's own record of each visit: a visit is due while a current (akt) version is above the exported one, and
-- the generation names the file that sent it. Kept beside the visit, in a row of its own, so that marking the thousands
-- of visits of a file as sent writes this narrow table and its two indexes, not the wide row of the visit and its
-- many. Every visit has one, made with it.
CREATE TABLE opieka_eksport (
    id_opi              integer PRIMARY KEY REFERENCES opieka ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
    akt_nr_wersji       integer NOT NULL DEFAULT 1,
    eksp_nr_wersji      integer NOT NULL DEFAULT 0,
    akt_nr_wersji_rozl  integer NOT NULL DEFAULT 1,
    eksp_nr_wersji_rozl integer NOT NULL DEFAULT 0,
    nr_generacji        integer,
    status_eksp         varchar(1) -- E exported, P confirmed, B wrong
);
CREATE INDEX ON opieka_eksport (id_opi)
 WHERE akt_nr_wersji > eksp_nr_wersji OR akt_nr_wersji_rozl > eksp_nr_wersji_rozl;

-- The visit's entry in the admissions book.
CREATE TABLE ks_amb (
    id_opi             integer PRIMARY KEY REFERENCES opieka,
    idk_ks_przych      varchar(6) REFERENCES ksiega,
    ks_przych_rok      integer,
    ks_przych_nr       integer,
    ks_przych_nr_rozsz integer DEFAULT -1,
    rowver             integer DEFAULT 1,
    UNIQUE (idk_ks_przych, ks_przych_rok, ks_przych_nr)
);

CREATE TABLE hospitalizacja (
    id_opi             integer PRIMARY KEY REFERENCES opieka,
    idk_ks_glo         varchar(6) REFERENCES ksiega,
    ks_glo_rok         integer,
    ks_glo_nr          integer,
    ks_glo_nr_rozsz    integer DEFAULT -1,
    idk_ks_wyp         varchar(6) REFERENCES ksiega,
    ks_wyp_rok         integer,
    ks_wyp_nr          integer,
    ks_wyp_nr_rozsz    integer DEFAULT -1,
    tryb_hosp          varchar(1),
    tryb_wypisu        varchar(3),
    r_skierowania      varchar(1), -- S: by a court's decision
    kod_jedn_kalk_pzh  varchar(15),
    typ_swiadcz_pzh    varchar(15),
    swiadcz_charakter  text,
    zlec_transportu    varchar(1),
    czy_pobrano_oplate boolean,
    nr_kwitu_depoz     varchar(10),
    reh_uplyw_czas     integer,
    reh_przyj_wypis    integer,
    reh_barthel_adl    integer,
    reh_asia           integer,
    reh_gmfcs          integer,
    rowver             integer DEFAULT 1,
    UNIQUE (idk_ks_glo, ks_glo_rok, ks_glo_nr)
);

CREATE TABLE zgon (
    id_opi          integer PRIMARY KEY REFERENCES opieka,
    id_pac          integer NOT NULL REFERENCES pacjent,
    dt_zgon         timestamp,
    czy_sekcja      varchar(1),
    idk_ks_zgo      varchar(6) REFERENCES ksiega,
    ks_zgo_rok      integer,
    ks_zgo_nr       integer,
    ks_zgo_nr_rozsz integer DEFAULT -1,
    uzy_potw        integer,
    rowver          integer DEFAULT 1
);

-- This table and the next three are written by position: keep the order of their columns.
CREATE TABLE przepustka (
    id_opi        integer NOT NULL REFERENCES opieka ON DELETE CASCADE,
    nr_przepustki integer,
    data_od       timestamp,
    data_do       timestamp
);

CREATE TABLE dysfunkcje (
    id_opi    integer NOT NULL REFERENCES opieka ON DELETE CASCADE,
    rodzaj    text NOT NULL,
    typ_oceny varchar(1) NOT NULL,
    stopien   integer,
    PRIMARY KEY (id_opi, rodzaj, typ_oceny)
);

CREATE TABLE procedury (
    id_proc     integer PRIMARY KEY DEFAULT nextval('proc_seq'),
    id_opi      integer NOT NULL REFERENCES opieka,
    klasyf_proc varchar(5),
    kod_proc    varchar(10) NOT NULL,
    krotnosc    integer DEFAULT 1,
    dt_wykon    timestamp,
    dt_zakoncz  timestamp,
    id_opi_zew  integer REFERENCES opieka ON DELETE SET NULL -- the visit that reports it, when not its own
);
CREATE INDEX ON procedury (dt_wykon);
CREATE INDEX ON procedury (coalesce(id_opi_zew, id_opi));

-- Additional primary-care services of a visit.
CREATE TABLE dane_dod_poz (
    id_opi         integer NOT NULL REFERENCES opieka,
    krotnosc       integer,
    r_swiadcz_poz  varchar(6),
    gr_swiadcz_poz varchar(4)
);

-- The primary-care services and tests that are reported to the payer, and the tests done in a visit.
CREATE TABLE swiad_dod_poz (
    kod_swiad_nfz  varchar(6) NOT NULL,
    kod_typu_swiad varchar(4) NOT NULL,
    nazwa_wiz      text,
    PRIMARY KEY (kod_swiad_nfz, kod_typu_swiad)
);

CREATE TABLE badania_poz (
    kod_badania    varchar(16) PRIMARY KEY,
    nazwa_badania  varchar(128),
    kodnfz         varchar(10),
    kodrozmz       varchar(6),
    podtyp_swiadcz text,
    sl_order       integer,
    status_akt     varchar(1) DEFAULT 'A'
);

CREATE TABLE opieka_badania_poz (
    id_opi      integer NOT NULL REFERENCES opieka ON DELETE CASCADE,
    kod_badania varchar(16) NOT NULL REFERENCES badania_poz,
    PRIMARY KEY (id_opi, kod_badania)
);

CREATE TABLE ksiega_rat_med (
    id_ks_rat_med         integer PRIMARY KEY DEFAULT nextval('ks_rat_med_seq'),
    id_opi                integer NOT NULL REFERENCES opieka,
    idk_ks_rat            varchar(6) REFERENCES ksiega,
    ks_rat_rok            integer,
    ks_rat_nr             integer,
    ks_rat_nr_rozsz       integer DEFAULT -1,
    rat_nr_ksiegi         varchar(7),
    rat_nr_powiadomienia  varchar(16),
    rat_kod_zespolu       varchar(10),
    rat_dt_powiadomienia  timestamp,
    rat_dt_przekaz_dysp   timestamp,
    rat_dt_wyjazdu        timestamp,
    rat_dt_przybycia      timestamp,
    rat_dt_zakoncz        timestamp,
    rat_dt_przekaz_opieki timestamp,
    rat_przycz_wyjazdu    varchar(1),
    rat_miejsce_zdarz     varchar(1),
    rat_przyjecie         varchar(1),
    rat_przewoz           varchar(1), -- whether the team took the patient away
    rat_zgon              varchar(1),
    rat_tryb_zakoncz      varchar(1),
    czy_powyzej_10_tys    varchar(1),
    miasto                varchar(20),
    rat_personel_1        integer REFERENCES lekarz,
    rat_personel_2        integer REFERENCES lekarz,
    rat_personel_3        integer REFERENCES lekarz,
    UNIQUE (idk_ks_rat, ks_rat_rok, ks_rat_nr)
);

-- No key: the office tells a visit's diagnoses apart by their codes, settlement by their markers.
CREATE TABLE chor_rozp (
    id_opi         integer NOT NULL REFERENCES opieka,
    id_elecz       varchar(5) NOT NULL, -- ROKON final, ROSKI of the referral; a stay has more kinds
    klasyf_ch      varchar(10) NOT NULL DEFAULT 'ICD10',
    kod_ch         varchar(10) NOT NULL,
    znacz_chor     varchar(3), -- ZAS main, DOD additional
    kod_grupy_dysp varchar(5),
    FOREIGN KEY (klasyf_ch, kod_ch) REFERENCES kod_choroby ON UPDATE CASCADE
);

-- The coded diagnoses of a hospital stay, one column for each marker and element that its form shows.
CREATE VIEW v_stay_diagnoses AS
SELECT id_opi,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'ZAS' AND id_elecz = 'ROSKI') AS varchar(10)) AS rozpoznanie_skier,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'ZAS' AND id_elecz = 'ROZGO') AS varchar(10)) AS przycz_zgonu_gl,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'ZAS' AND id_elecz = 'ROSEK') AS varchar(10)) AS rozpoznanie_sekc,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'ZAS' AND id_elecz = 'ROWYP') AS varchar(10)) AS przycz_wyp_gl,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'WS1' AND id_elecz = 'ROWYP') AS varchar(10)) AS przycz_wyp_wsp1,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'WS2' AND id_elecz = 'ROWYP') AS varchar(10)) AS przycz_wyp_wsp2,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'WS3' AND id_elecz = 'ROWYP') AS varchar(10)) AS przycz_wyp_wsp3,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'WS4' AND id_elecz = 'ROWYP') AS varchar(10)) AS przycz_wyp_wsp4,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'WS5' AND id_elecz = 'ROWYP') AS varchar(10)) AS przycz_wyp_wsp5,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'ZAS' AND id_elecz = 'ROWST') AS varchar(10)) AS rozp_wstepne_sk,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'DOD' AND id_elecz = 'ROWST') AS varchar(10)) AS rozp_wstepne_dod,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'ZAS' AND id_elecz = 'ROKON') AS varchar(10)) AS chor_zas_sk,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'VXY' AND id_elecz = 'ROKON') AS varchar(10)) AS chor_zas_vy,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'DOD' AND id_elecz = 'ROKON') AS varchar(10)) AS chor_zas_dod,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'WS1' AND id_elecz = 'ROKON') AS varchar(10)) AS chor_wspol_1,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'WS2' AND id_elecz = 'ROKON') AS varchar(10)) AS chor_wspol_2,
       CAST(max(kod_ch) FILTER (WHERE znacz_chor = 'WS3' AND id_elecz = 'ROKON') AS varchar(10)) AS chor_wspol_3
  FROM chor_rozp
 GROUP BY id_opi;

-- What the doctor wrote down.
CREATE TABLE wyniki_wizyta (
    id_opi             integer PRIMARY KEY REFERENCES opieka ON DELETE CASCADE,
    wywiad             text,
    badanie_fiz        text,
    zalecenia          text,
    komentarz          text,
    cisnienie_skurcz   numeric(3),
    cisnienie_rozkurcz numeric(3),
    tetno              numeric(3),
    temperatura        numeric(3, 1),
    data_nast_wizyty   timestamp
);

CREATE TABLE rum_kupon (
    nr_kuponu       varchar(22) PRIMARY KEY,
    id_pac          integer REFERENCES pacjent,
    idk_jos         varchar(16) REFERENCES jos,
    id_opi          integer REFERENCES opieka ON DELETE SET NULL, -- the visit that it paid for
    id_opi_zlec     integer REFERENCES opieka ON DELETE SET NULL, -- the visit that issued it with a referral
    -- T temporary, P usable, A annulled, Z ordered, R realised, H hospital stay
    status_real     varchar(1) NOT NULL DEFAULT 'P',
    status_pers     varchar(1), -- S personalised, V free, W free and blank
    rodzaj_danych   varchar(1), -- R prescription, Z referral, otherwise the visit's admission mode
    fl_recepta      varchar(1),
    czy_wydruk      varchar(1),
    m_utworzenia    timestamp DEFAULT localtimestamp,
    m_wydruku       timestamp,
    m_autoryz_karta timestamp,
    m_rejestracji   timestamp,
    m_modyf         timestamp DEFAULT localtimestamp,
    uzy_mod         integer DEFAULT get_dbap_user()
);
CREATE INDEX ON rum_kupon (uzy_mod) WHERE status_real = 'T';

-- The payer's remarks on a visit (r_obiektu 'O'), on its positions ('P') and on other imported objects.
CREATE TABLE ps_imp_tekst (
    r_obiektu      varchar(1) NOT NULL,
    id_obiektu     integer NOT NULL,
    waga           varchar(2),
    kod            text,
    opis           text,
    potw_nr_wersji integer
);
CREATE INDEX ON ps_imp_tekst (r_obiektu, id_obiektu);
