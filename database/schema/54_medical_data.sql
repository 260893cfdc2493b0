-- What is known of a patient beside the visits: risk factors, chronic diseases, measurements, results, stays,
-- treatments, vaccinations and sick notes. A record that a referral cites is marked deleted instead of removed.

CREATE TABLE pac_dane_med (
    id_pac               integer PRIMARY KEY REFERENCES pacjent ON DELETE CASCADE,
    grupa_krwi           varchar(1),
    uczulenia            text,
    przebyte_choroby     text,
    urazy                text,
    inne_czynniki_ryzyka text,
    uzal_papierosy       boolean DEFAULT false,
    uzal_alkohol         boolean DEFAULT false,
    uzal_narkotyki       boolean DEFAULT false,
    uzal_leki            boolean DEFAULT false,
    uzal_kawa            boolean DEFAULT false,
    uzal_inne            text,
    nosic_wzw            boolean DEFAULT false,
    nosic_hiv            boolean DEFAULT false,
    nosic_inne           text,
    wywiad_rodz          text,
    wywiad_ginek         text,
    wywiad_srod          text,
    czy_opieka_srod      boolean DEFAULT false,
    opieka_srod_data_do  date,
    wynik_barthel        integer,
    spo_skala_barthel    integer,
    spo_skala_glasgow    integer,
    ped_wynik_apgar      integer,
    ped_masa_ur          integer,
    ped_dlugosc_ciala    integer,
    ped_nietoler_pokarm  text,
    ped_zaburz_rozw      text,
    ped_karmienie        text,
    ped_inne             text,

    -- What the visit form shows of it.
    czy_wysw_grupe_krwi  boolean DEFAULT true,
    czy_wysw_grupy_dysp  boolean DEFAULT true,
    czy_wysw_inne        boolean DEFAULT true,
    czy_wysw_nosic       boolean DEFAULT true,
    czy_wysw_przeb_chor  boolean DEFAULT true,
    czy_wysw_uczul       boolean DEFAULT true,
    czy_wysw_urazy       boolean DEFAULT true,
    czy_wysw_uzal        boolean DEFAULT true,
    czy_wysw_wyw_ginek   boolean DEFAULT true,
    czy_wysw_ped         boolean DEFAULT true,
    czy_wysw_wyw_rodz    boolean DEFAULT true,
    czy_wysw_wyw_srod    boolean DEFAULT true
);

CREATE TABLE gr_dysppac (
    id_pac integer NOT NULL REFERENCES pacjent ON DELETE CASCADE,
    kod    varchar(5) NOT NULL, -- GRUPY_DYSPAN
    PRIMARY KEY (id_pac, kod)
);

-- No key: a row is told from the others by all of patient, disease and dates.
CREATE TABLE chor_przewl (
    id_pac        integer NOT NULL REFERENCES pacjent,
    klasyf_ch     varchar(10) NOT NULL,
    kod_ch        varchar(10) NOT NULL,
    data_od       date,
    data_do       date, -- NULL until cured
    id_uzytk_wpis integer DEFAULT get_dbap_user(),
    FOREIGN KEY (klasyf_ch, kod_ch) REFERENCES kod_choroby ON UPDATE CASCADE
);

CREATE TABLE wyniki_antropometria (
    id_wyniku          integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac             integer NOT NULL REFERENCES pacjent,
    data               date NOT NULL,
    wzrost             numeric(4, 1),
    waga               numeric(6, 3),
    obwod_pasa         numeric(4, 1),
    obwod_glowy        numeric(3, 1),
    obwod_klatki_piers numeric(4, 1),
    liczba_zebow       numeric(2),
    id_uzytk_wpis      integer DEFAULT get_dbap_user()
);
CREATE INDEX ON wyniki_antropometria (id_pac, data);

CREATE TABLE wyniki_badania_diag (
    id_wyniku      integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac         integer NOT NULL REFERENCES pacjent,
    id_skier       integer REFERENCES skierowanie ON DELETE SET NULL,
    id_badania     integer REFERENCES badania_diag,
    nazwa          varchar(459), -- of a test that is not in the dictionary
    id_pracowni    integer REFERENCES instytucja,
    data_wykonania date,
    opis           text,
    czy_usuniety   boolean NOT NULL DEFAULT false
);
CREATE INDEX ON wyniki_badania_diag (data_wykonania);

CREATE TABLE wyniki_badania_lab (
    id_wyniku       integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac          integer NOT NULL REFERENCES pacjent,
    id_skier        integer REFERENCES skierowanie ON DELETE SET NULL,
    nazwa           text,
    id_laboratorium integer REFERENCES instytucja,
    data_wykonania  date,
    opis            text,
    czy_usuniety    boolean NOT NULL DEFAULT false
);
CREATE INDEX ON wyniki_badania_lab (data_wykonania);

CREATE TABLE wyniki_konsultacje (
    id_wyniku      integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac         integer NOT NULL REFERENCES pacjent,
    id_skier       integer REFERENCES skierowanie ON DELETE SET NULL,
    kod_poradni    varchar(4),
    nazwa          varchar(459),
    data_wykonania date,
    opis           text,
    czy_usuniety   boolean NOT NULL DEFAULT false
);

CREATE TABLE wyniki_rehab (
    id_wyniku            integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac               integer NOT NULL REFERENCES pacjent,
    id_skier             integer REFERENCES skierowanie ON DELETE SET NULL,
    id_zabiegu           integer REFERENCES zabiegi_rehab,
    data_od              date,
    data_do              date,
    liczba_powt_lub_czas varchar(10),
    parametry            varchar(50),
    okolica_ciala        varchar(50),
    opis                 text,
    id_uzytk_wpis        integer DEFAULT get_dbap_user(),
    czy_usuniety         boolean NOT NULL DEFAULT false
);

CREATE TABLE pobyty_szpit (
    id_pob_szpit   integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac         integer NOT NULL REFERENCES pacjent,
    data_od        date,
    data_do        date,
    kod_oddzialu   varchar(4),
    nazwa_oddzialu varchar(254),
    opis           text,
    czy_usuniety   boolean NOT NULL DEFAULT false
);

CREATE TABLE pobyty_uzdr (
    id_pob_uzdr    integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac         integer NOT NULL REFERENCES pacjent,
    id_skier       integer REFERENCES skierowanie ON DELETE SET NULL,
    data_od        date,
    data_do        date,
    nazwa          varchar(120),
    rodzaj_swiadcz varchar(1),
    typ_uzdrowiska varchar(1),
    opis           text,
    id_uzytk_wpis  integer DEFAULT get_dbap_user(),
    czy_usuniety   boolean NOT NULL DEFAULT false
);

-- id_wyniku is the key of the result or stay that typ_elecz says.
CREATE TABLE wyniki_zalaczniki (
    id_zalacznika integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_wyniku     integer NOT NULL,
    typ_elecz     varchar(5) NOT NULL,
    nazwa         varchar(254),
    rodzaj        varchar(10), -- the file's extension
    sciezka       varchar(260), -- of a linked file
    zawartosc     text, -- of a stored file, in Base64
    opis          text,
    data_wpisu    timestamp NOT NULL DEFAULT localtimestamp,
    id_uzytk_wpis integer DEFAULT get_dbap_user()
);
CREATE INDEX ON wyniki_zalaczniki (id_wyniku);

-- Results that the referring doctor has not seen yet.
CREATE TABLE wyniki_powiadomienia (
    id_wyniku                    integer NOT NULL,
    kod_elecz                    varchar(9) NOT NULL,
    id_uzytk                     integer REFERENCES dbap_uzytkownicy,
    id_pac                       integer NOT NULL REFERENCES pacjent ON DELETE CASCADE,
    idk_jos                      varchar(16) REFERENCES jos,
    czy_przeczytany_przez_innych boolean NOT NULL DEFAULT false,
    PRIMARY KEY (id_wyniku, kod_elecz)
);

-- Treatments given by a nurse; they make up the procedures book.
CREATE TABLE zabiegi (
    id_zabiegu             integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac                 integer NOT NULL REFERENCES pacjent,
    id_skier               integer REFERENCES skierowanie ON DELETE SET NULL,
    czy_szczepienie        boolean DEFAULT false,
    czy_podanie_leku       boolean DEFAULT false,
    czy_pobranie_materialu boolean DEFAULT false,
    czy_opatrunek          boolean DEFAULT false,
    czy_inny               boolean DEFAULT false,
    nazwa                  varchar(60),
    data_wykonania         date,
    idk_jos                varchar(16) REFERENCES jos,
    id_uzytk_real          integer REFERENCES dbap_uzytkownicy,
    id_inst_zlec           integer REFERENCES instytucja,
    id_lekarza_zlec        integer REFERENCES lekarz,
    idk_ksiegi             varchar(6) REFERENCES ksiega,
    ksiega_rok             integer,
    ksiega_nr              integer,
    przebieg               varchar(100),
    opis                   text,
    czy_usuniety           boolean NOT NULL DEFAULT false,
    UNIQUE (idk_ksiegi, ksiega_rok, ksiega_nr)
);
CREATE INDEX ON zabiegi (data_wykonania);

CREATE TABLE szczepienie (
    id_szczep          integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac             integer NOT NULL REFERENCES pacjent,
    czy_z_kalendarza   boolean DEFAULT false,
    kod_szczep         varchar(10) REFERENCES szczepienie_rodzaj,
    id_leku            integer REFERENCES lek,
    nazwa_leku         varchar(254),
    dawka              varchar(16),
    nr_dawki           varchar(10),
    termin             date, -- planned
    data_szczep        date, -- given
    nr_serii           varchar(30),
    data_wazn_prep     date,
    opis               varchar(254),
    uwagi              varchar(100),
    czy_informacja_pac boolean DEFAULT false,
    uzy_wpis           integer DEFAULT get_dbap_user(),
    czy_usuniete       boolean NOT NULL DEFAULT false
);

CREATE TABLE zwol_lekar (
    id_zwol_lekar      integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_opi             integer REFERENCES opieka,
    id_pac             integer NOT NULL REFERENCES pacjent, -- the insured person
    czy_opieka         varchar(1) DEFAULT '0',
    id_pac_podop       integer REFERENCES pacjent, -- the person cared for
    powod_kod_chor     varchar(10),
    nr_stat_choroby    varchar(3),
    data_pocz          date,
    data_konc          date,
    l_dni_zwol         integer,
    l_dni_w_szpitalu   integer,
    czy_moze_chodzic   varchar(1),
    kod_niezd_do_pracy varchar(9),
    id_miejsca_pracy   integer REFERENCES miejsca_pracy,
    nip_platnika       varchar(13),
    dt_wyst            date,
    uzy_wyst           integer REFERENCES dbap_uzytkownicy,
    status             varchar(6) DEFAULT 'G', -- G to be written out, W written out
    data_wydruku       timestamp,
    wersja_form        varchar(1)
);
CREATE INDEX ON zwol_lekar (dt_wyst);
