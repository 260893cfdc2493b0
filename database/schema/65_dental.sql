-- The dental chart: its configuration first, then the patients' charts and the work done on them. Flags are 0 or 1.

-- Ids below 10000 are left to the configuration that ships with the program.
CREATE SEQUENCE stomatologia_seq AS integer START 10000;

CREATE TABLE diag3_obraz (
    id_obrazu integer PRIMARY KEY DEFAULT nextval('stomatologia_seq'),
    id_symbol integer,
    nazwa     varchar(100),
    rodzaj    varchar(1),
    obraz     text -- a BMP file in Base64
);

CREATE TABLE diag3_warstwa (
    kod        varchar(5) PRIMARY KEY,
    nazwa      varchar(120),
    priorytet  integer,
    tryb_podst integer,
    tryb_spec  integer
);

CREATE TABLE diag3_widok (
    kod   varchar(5) PRIMARY KEY,
    nazwa varchar(120)
);

CREATE TABLE diag3_widok_skl (
    kod_widoku  varchar(5) NOT NULL REFERENCES diag3_widok ON DELETE CASCADE,
    kod_warstwy varchar(5) NOT NULL
);

CREATE INDEX ON diag3_widok_skl (kod_widoku);

CREATE TABLE diag3_pow_msk (
    pow   varchar(5) PRIMARY KEY,
    nazwa text,
    kolor integer
);

CREATE TABLE diag3_def_pow (
    pow            varchar(5) NOT NULL,
    umiejscowienie varchar(5) NOT NULL,
    kodwysw        text,
    kodrozl        text
);

-- A crown, a root or another element that a chart is drawn from; the last five columns are its pictures.
CREATE INDEX ON diag3_def_pow (pow);
CREATE INDEX ON diag3_def_pow (umiejscowienie);

CREATE TABLE diag3_def (
    id_def      integer PRIMARY KEY DEFAULT nextval('stomatologia_seq'),
    kod         varchar(10),
    nazwa       varchar(120),
    rodzaj      varchar(1),
    rodzaj_umsc varchar(1),
    typ_umsc    varchar(1),
    czy_mleczny integer,
    glowny      integer REFERENCES diag3_obraz,
    kontur      integer REFERENCES diag3_obraz,
    siatka      integer REFERENCES diag3_obraz,
    maska       integer REFERENCES diag3_obraz,
    brak        integer REFERENCES diag3_obraz
);

CREATE TABLE diag3_def_umsc (
    id_def         integer NOT NULL REFERENCES diag3_def ON DELETE CASCADE,
    umiejscowienie varchar(5) NOT NULL
);
CREATE INDEX ON diag3_def_umsc (id_def);

CREATE TABLE diag3_def_powlist (
    id_def     integer NOT NULL REFERENCES diag3_def ON DELETE CASCADE,
    pow        varchar(5) NOT NULL,
    kontur     integer REFERENCES diag3_obraz,
    konturszcz integer REFERENCES diag3_obraz
);
CREATE INDEX ON diag3_def_powlist (id_def);

CREATE TABLE diag3_symbol (
    id_symbol       integer PRIMARY KEY DEFAULT nextval('stomatologia_seq'),
    kod             varchar(5),
    nazwa           varchar(120),
    lp              integer,
    rodzaj          varchar(1),
    kod_warstwy     varchar(5) REFERENCES diag3_warstwa,
    valign          varchar(2),
    halign          varchar(2),
    id_def          integer REFERENCES diag3_def,
    ikona           integer REFERENCES diag3_obraz,
    obraz_poj_id    integer REFERENCES diag3_obraz,
    obraz_wiel_id   integer REFERENCES diag3_obraz,
    obraz_poj_szcz  integer REFERENCES diag3_obraz,
    obraz_wiel_szcz integer REFERENCES diag3_obraz,
    czy_brak_z      integer,
    czy_brak_k      integer,
    wym_korona      integer,
    wym_korzen      integer,
    blok_korona     integer,
    blok_korzen     integer,
    algorytm        integer,
    autokrotnosc    integer
);

CREATE TABLE diag3_atr (
    id_atrybut  integer PRIMARY KEY DEFAULT nextval('stomatologia_seq'),
    id_symbol   integer NOT NULL REFERENCES diag3_symbol ON DELETE CASCADE,
    lp          integer,
    kod_atrybut varchar(5),
    nazwa       varchar(120),
    kolor       integer,
    id_obrazu   integer REFERENCES diag3_obraz,
    waznosc     varchar(3),
    kod_proc    varchar(10),
    kod_jedn    varchar(16),
    id_uslugi   integer REFERENCES kom_uslugi
);
CREATE INDEX ON diag3_atr (id_symbol);

-- Symbols that exclude each other.
CREATE TABLE diag3_symb_wykl (
    id_symbol integer NOT NULL REFERENCES diag3_symbol ON DELETE CASCADE,
    id_wykl   integer NOT NULL REFERENCES diag3_symbol ON DELETE CASCADE
);
CREATE INDEX ON diag3_symb_wykl (id_symbol);
CREATE INDEX ON diag3_symb_wykl (id_wykl);

CREATE TABLE diag3_diagram (
    id_diagramu integer PRIMARY KEY DEFAULT nextval('stomatologia_seq'),
    id_pac      integer NOT NULL REFERENCES pacjent,
    id_opi      integer REFERENCES opieka,
    typ         varchar(1),
    tt_opis     integer,
    data_sporz  timestamp,
    uzy_autor   integer,
    data_autor  date,
    status      integer NOT NULL DEFAULT 0 -- 1: marked wrong
);
CREATE INDEX ON diag3_diagram (id_pac);
CREATE INDEX ON diag3_diagram (id_opi);

-- A chart's header may be deleted before its elements, so they have no foreign key to it.
CREATE TABLE diag3_elem (
    id_elem       integer PRIMARY KEY DEFAULT nextval('stomatologia_seq'),
    id_diagramu   integer NOT NULL,
    rodzaj        varchar(1),
    czy_mleczny   integer,
    umsc_od       varchar(20),
    umsc_do       varchar(20),
    czy_dod       integer,
    lp            integer,
    def_zab_id    integer,
    def_korzen_id integer,
    pow           varchar(5),
    x             integer,
    y             integer,
    brakkorony    integer,
    brakkorzenia  integer
);
CREATE INDEX ON diag3_elem (id_diagramu);
-- A definition that a stored chart uses may not be deleted.
CREATE INDEX ON diag3_elem (def_zab_id);
CREATE INDEX ON diag3_elem (def_korzen_id);

-- A symbol placed on an element, with its surfaces and the places that it covers.
CREATE TABLE diag3_elem_skl (
    id_skl     integer PRIMARY KEY DEFAULT nextval('stomatologia_seq'),
    id_elem    integer NOT NULL REFERENCES diag3_elem ON DELETE CASCADE,
    id_atrybut integer REFERENCES diag3_atr,
    x          integer,
    y          integer,
    krotnosc   integer,
    lp         integer,
    dt_wprow   timestamp
);
CREATE INDEX ON diag3_elem_skl (id_elem);
CREATE INDEX ON diag3_elem_skl (id_atrybut);

CREATE TABLE diag3_elem_spow (
    id_skl integer NOT NULL REFERENCES diag3_elem_skl ON DELETE CASCADE,
    pow    varchar(5) NOT NULL
);
CREATE INDEX ON diag3_elem_spow (id_skl);

CREATE TABLE diag3_elem_umsc (
    id_skl         integer NOT NULL REFERENCES diag3_elem_skl ON DELETE CASCADE,
    umiejscowienie varchar(5) NOT NULL,
    aktywny        integer
);
CREATE INDEX ON diag3_elem_umsc (id_skl);

-- The position, procedure and service are saved in the same go and in any order, so they have no foreign keys.
CREATE TABLE diag3_wykon (
    id_wykon            integer PRIMARY KEY DEFAULT nextval('stomatologia_seq'),
    id_opi              integer NOT NULL REFERENCES opieka,
    id_atrybut          integer REFERENCES diag3_atr,
    id_rozliczenia      integer,
    id_proc_wyk_elecz   integer,
    id_uslugi_wyk       integer,
    dt_wyk              timestamp,
    umiejscowienie      varchar(5),
    umiejscowienie_do   varchar(10),
    umiejscowienie_rozl varchar(5),
    lp                  integer
);
CREATE INDEX ON diag3_wykon (id_rozliczenia);
CREATE INDEX ON diag3_wykon (id_opi);

CREATE TABLE diag3_wykon_pow (
    id_wykon       integer NOT NULL REFERENCES diag3_wykon ON DELETE CASCADE,
    umiejscowienie varchar(5),
    pow            varchar(5)
);
CREATE INDEX ON diag3_wykon_pow (id_wykon);
