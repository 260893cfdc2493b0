-- Referrals, orders and certificates: one row of skierowanie each, and what its kind adds.

CREATE SEQUENCE nrskierowania_seq AS integer;

CREATE TABLE skierowanie (
    id_skier                 integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac                   integer NOT NULL REFERENCES pacjent,
    id_opi                   integer REFERENCES opieka,
    kod_elecz                varchar(9), -- the kind: RODZAJ_SKIER
    t_elecz                  varchar(5), -- the group of kinds
    nazwa                    text,
    status                   varchar(1) NOT NULL DEFAULT 'W', -- W issued, Z realised, N not current, O rejected
    nr_skierowania           text,
    nr_kuponu                varchar(22),
    nr_umowy                 varchar(24),
    dt_wystawienia           date,
    klasyf_ch                varchar(10) DEFAULT 'ICD10',
    kod_ch                   varchar(10),

    -- From whom and to whom.
    id_inst_kier             integer REFERENCES instytucja,
    idk_jos_kier             varchar(16) REFERENCES jos,
    id_lekarza_kier          integer REFERENCES lekarz,
    jos_kier_kod_res7        varchar(4),
    jos_kier_kod_res8        varchar(4),
    id_inst_platnik          integer,
    id_inst_do               integer REFERENCES instytucja,
    adres_inst_do            text,
    kod_res_8_do             varchar(4),

    -- Each used by a few kinds.
    kat_skier                varchar(2),
    liczba_wyk               integer,
    czestosc_wyk             varchar(30),
    data_wyk_do              date,
    dt_pierwszego_rozp       date,
    czy_wymaga_leczenia_spec varchar(1),
    czy_zdolny_do_podrozy    varchar(1),
    powod_niezd_do_podrozy   varchar(30),
    dokument                 text,
    id_sz_kal                integer -- SZCZEPIENIA_OBOW
);
CREATE INDEX ON skierowanie (nr_kuponu);
-- The referrals written during visits, newest first, a year at a time.
CREATE INDEX ON skierowanie (dt_wystawienia);

-- Free texts by their codes; an empty one has no row.
CREATE TABLE skier_teksty (
    id_skier   integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    typ_tekstu varchar(5) NOT NULL,
    tresc      text,
    PRIMARY KEY (id_skier, typ_tekstu)
);

-- The referral's text of that kind; NULL where it has none.
CREATE FUNCTION skier_tekst(referral integer, kind text) RETURNS text LANGUAGE sql STABLE
RETURN (SELECT tresc FROM skier_teksty WHERE id_skier = referral AND typ_tekstu = kind);

CREATE TABLE skier_rozpoznania_dod (
    id_skier  integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    klasyf_ch varchar(10) NOT NULL,
    kod_ch    varchar(10) NOT NULL,
    PRIMARY KEY (id_skier, klasyf_ch, kod_ch),
    FOREIGN KEY (klasyf_ch, kod_ch) REFERENCES kod_choroby ON UPDATE CASCADE
);

CREATE TABLE skier_badania_diag (
    id_skier   integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_badania integer NOT NULL REFERENCES badania_diag,
    PRIMARY KEY (id_skier, id_badania)
);

CREATE TABLE skier_badania_lab (
    id_skier   integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_badania integer NOT NULL REFERENCES badania_lab,
    PRIMARY KEY (id_skier, id_badania)
);

CREATE TABLE skier_zabiegi_rehab (
    id_skier             integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    numer                integer NOT NULL,
    id_zabiegu           integer NOT NULL REFERENCES zabiegi_rehab,
    liczba_powt_lub_czas varchar(10),
    parametry            varchar(50),
    okolica_ciala        varchar(50),
    PRIMARY KEY (id_skier, numer)
);

CREATE TABLE skier_uzdr (
    id_skier              integer PRIMARY KEY REFERENCES skierowanie ON DELETE CASCADE,
    rodzaj_skier          varchar(1), -- L treatment, R rehabilitation
    rodzaj_swiadcz        varchar(1),
    typ_uzdrowiska        varchar(1),
    czy_samoobsluga       boolean,
    ocena_sprawnosci_ruch varchar(1),
    srodek_ruchu          varchar(30),
    czy_przeciwwskazania  boolean,
    waga                  numeric(4, 1),
    wzrost                numeric(3),
    cisnienie_skurcz      numeric(3),
    cisnienie_rozkurcz    numeric(3),
    tetno                 numeric(3),
    ms_typ_szkoly         varchar(5),
    ms_klasa              integer
);

CREATE TABLE skier_pielegniarka (
    id_skier               integer PRIMARY KEY REFERENCES skierowanie ON DELETE CASCADE,
    czy_szczepienie        boolean DEFAULT false,
    czy_podanie_leku       boolean DEFAULT false,
    czy_pobranie_materialu boolean DEFAULT false,
    czy_opatrunek          boolean DEFAULT false,
    czy_inny               boolean DEFAULT false,
    liczba_zabiegow        integer,
    miejsce_zabiegu        varchar(1) -- G in the surgery, D at home
);

CREATE TABLE skier_transport (
    id_skier              integer PRIMARY KEY REFERENCES skierowanie ON DELETE CASCADE,
    adres_startowy        varchar(385),
    adres_koncowy         varchar(385),
    cel_przewozu          varchar(1),
    stopien_niespr        varchar(1),
    data_transportu       date,
    godzina_transportu    time,
    pozycja               varchar(1),
    doplata_pac           numeric(10, 4),
    czy_z_powrotem        boolean,
    id_inst_real          integer REFERENCES instytucja,
    wnioskujacy_nii       varchar(143),
    wnioskujacy_telefon   varchar(40),
    wnioskujacy_ulica     varchar(84),
    wnioskujacy_kod_poczt varchar(6),
    wnioskujacy_miejsc    varchar(60),
    zalacznik             varchar(1)
);

CREATE TABLE skier_zaopatrzenie (
    id_skier                  integer PRIMARY KEY REFERENCES skierowanie ON DELETE CASCADE,
    id_przedm                 integer REFERENCES zaopatrzenie_przedmioty,
    liczba_sztuk              integer,
    dokument_upraw            varchar(100),
    nr_ewidencyjny            varchar(20),
    czy_dysfunkcja_trwala     boolean,
    czy_zaopatrz_prawostronne boolean,
    czy_zaopatrz_lewostronne  boolean,
    miesiace                  boolean[], -- January to December

    -- Lenses for distance (dal) and for near vision (bliz).
    socz_dal_prawe_sfera      varchar(10),
    socz_dal_prawe_cylinder   varchar(10),
    socz_dal_prawe_os         varchar(10),
    socz_dal_prawe_pryzma     varchar(10),
    socz_dal_lewe_sfera       varchar(10),
    socz_dal_lewe_cylinder    varchar(10),
    socz_dal_lewe_os          varchar(10),
    socz_dal_lewe_pryzma      varchar(10),
    socz_dal_odl_zrenic       varchar(10),
    socz_bliz_prawe_sfera     varchar(10),
    socz_bliz_prawe_cylinder  varchar(10),
    socz_bliz_prawe_os        varchar(10),
    socz_bliz_prawe_pryzma    varchar(10),
    socz_bliz_lewe_sfera      varchar(10),
    socz_bliz_lewe_cylinder   varchar(10),
    socz_bliz_lewe_os         varchar(10),
    socz_bliz_lewe_pryzma     varchar(10),
    socz_bliz_odl_zrenic      varchar(10)
);

CREATE TABLE skier_niepelnospr (
    id_skier                   integer PRIMARY KEY REFERENCES skierowanie ON DELETE CASCADE,
    data_pocz_opieki           date,
    data_pocz_dok_med          date,
    czy_pelny_wglad_do_dok_med boolean DEFAULT false,
    czy_wymaga_opieki          boolean DEFAULT false,
    czy_niezdolny_do_podrozy   boolean DEFAULT false,
    czy_pogorszenie_zdrowia    boolean DEFAULT false,
    waznosc_zaop               varchar(1)
);

-- Sets of tests and of procedures that are often ordered together; shared when they have no user.
CREATE TABLE schematy_badan_lab (
    id_schematu integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_uzytk    integer REFERENCES dbap_uzytkownicy,
    nazwa       varchar(60) NOT NULL
);

CREATE TABLE schematy_badan_lab_badania (
    id_schematu integer NOT NULL REFERENCES schematy_badan_lab ON DELETE CASCADE,
    id_badania  integer NOT NULL REFERENCES badania_lab,
    PRIMARY KEY (id_schematu, id_badania)
);

CREATE TABLE schematy_zabiegow_rehab (
    id_schematu integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_uzytk    integer REFERENCES dbap_uzytkownicy,
    nazwa       varchar(60) NOT NULL
);

CREATE TABLE schematy_zabiegow_rehab_zabiegi (
    id_schematu          integer NOT NULL REFERENCES schematy_zabiegow_rehab ON DELETE CASCADE,
    id_zabiegu           integer NOT NULL REFERENCES zabiegi_rehab,
    liczba_powt_lub_czas varchar(10),
    parametry            varchar(50),
    okolica_ciala        varchar(50)
);
