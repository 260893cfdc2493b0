-- The grouper, which assigns a stay or a set of services to a group (JGP): its inputs and results, and the payer's
-- parameters. Bounds and conditions are kept as the texts that the payer sent.

CREATE SEQUENCE jgp_xml_id_seq AS integer;

CREATE TABLE jgp_xml (
    id  integer PRIMARY KEY DEFAULT nextval('jgp_xml_id_seq'),
    xml text
);

CREATE TABLE jgp_zestaw (
    id_inst           text NOT NULL,
    id_opi            integer NOT NULL, -- a set may come from another installation
    nr_wersji         integer DEFAULT 1,
    wersja_komunikatu text,
    status            integer,
    dt_wej            timestamp,
    dt_wys            timestamp,
    dt_odp            timestamp,
    xml_wej           integer REFERENCES jgp_xml ON DELETE SET NULL, -- the input
    xml_faza_0        integer REFERENCES jgp_xml ON DELETE SET NULL, -- its copy, by which a change is noticed
    xml_odp           integer REFERENCES jgp_xml ON DELETE SET NULL, -- the payer's answer
    xml_wyj           integer REFERENCES jgp_xml ON DELETE SET NULL, -- the result
    PRIMARY KEY (id_inst, id_opi)
);
CREATE INDEX ON jgp_zestaw (id_opi);
-- A stored copy belongs to one set; the requests export marks the sets it sent by it.
CREATE UNIQUE INDEX ON jgp_zestaw (xml_faza_0);

CREATE TABLE jgp_gruper_wersja (
    id_gruper    integer PRIMARY KEY,
    wersja       text,
    data_od      date,
    typ_grupera  text, -- SZP, REH or AOS
    wersja_proc  text,
    wersja_alg   text,
    wersja_param text
);

-- Restrictions to a range of values.
CREATE TABLE jgp_pp_ogr_wart (
    id_gruper   integer NOT NULL,
    rodzaj      text,
    kod_ogr     text,
    wieksze     text, -- the lower bound
    mniejsze_od text, -- the upper bound
    jedn_miary  text
);
CREATE INDEX ON jgp_pp_ogr_wart (id_gruper, rodzaj, kod_ogr);

-- Restrictions to a list of codes.
CREATE TABLE jgp_pp_ogr_slow (
    id_gruper integer NOT NULL,
    rodzaj    text,
    kod_ogr   text,
    kod       text,
    nazwa     text,
    ogr_dod   text
);
CREATE INDEX ON jgp_pp_ogr_slow (id_gruper, rodzaj, kod_ogr);

CREATE TABLE jgp_listy_icd (
    id_gruper    integer NOT NULL,
    klasyf_listy text, -- ICD9 or ICD10
    kod_listy    text,
    typ_listy    text,
    kod          text,
    ranga        integer
);
CREATE INDEX ON jgp_listy_icd (id_gruper, klasyf_listy, kod);

-- The groups' tariffs.
CREATE TABLE jgp_pp_katalog (
    id_gruper         integer NOT NULL,
    katalog           text,
    kod_jgp           text,
    kod_produktu      text,
    nazwa             text,
    czy_zabieg        varchar(1),
    taryfa_hosp       numeric,
    taryfa_hosp_plan  numeric,
    taryfa_hosp_1d    numeric,
    taryfa_mniej_2d   numeric,
    taryfa_osobodzien numeric,
    dni_do_jgp        numeric,
    aos_taryfa        numeric,
    aos_uwagi         text,
    reh_ocena_stanu   text,
    reh_zasady_przyj  text,
    reh_czas_trwania  text,
    reh_limit_dni     numeric,
    reh_pkt_osbdn     numeric
);
CREATE INDEX ON jgp_pp_katalog (kod_produktu);

-- The conditions of the groups of hospital stays.
CREATE TABLE jgp_param_jgp (
    id_gruper                integer NOT NULL,
    kod_jgp                  text,
    typ_listy                text,
    kod_listy                text,
    kod_alg                  text,
    ogr_wart_dl_pob          text,
    ogr_wart_wiek            text,
    ogr_plec                 text,
    ogr_slow_tryb_p          text,
    ogr_slow_tryb_w          text,
    ogr1_icd9_kod_listy      text,
    ogr1_icd9_krotnosc       text,
    ogr2_icd9_kod_listy      text,
    ogr2_icd9_krotnosc       text,
    ogr_icd9_neg             text,
    ogr_icd10_zas_kod_listy  text,
    ogr1_icd10_wsp_kod_listy text,
    ogr2_icd10_wsp_kod_listy text,
    ogr3_icd10_wsp_kod_listy text,
    ogr_icd10_neg            text
);
CREATE INDEX ON jgp_param_jgp (id_gruper, kod_listy);

-- Those of outpatient care.
CREATE TABLE jgp_aos_param (
    id_gruper              integer NOT NULL,
    kod_jgp                text,
    ogr1_icd9_kod_listy    text,
    ogr1_icd9_krotnosc     text,
    ogr2_icd9_kod_listy    text,
    ogr2_icd9_krotnosc     text,
    ogr1_icd9_krotnosc_max text,
    ogr1_icd9_fl_ident     text,
    ogr2_icd9_krotnosc_max text,
    ogr2_icd9_fl_ident     text,
    fl_wiz_domowa          text,
    fl_wiz_pohosp          text
);
CREATE INDEX ON jgp_aos_param (id_gruper);

-- Those of rehabilitation.
CREATE TABLE jgp_reh_param (
    id_gruper                integer NOT NULL,
    kod_jgp                  text,
    ogr_reh_dl_hosp          text,
    ogr_reh_wiek             text,
    ogr_reh_barthel_adl      text,
    ogr_reh_asia             text,
    ogr_reh_gmfcs            text,
    ogr_reh_oc_pb            text,
    ogr_reh_oc_dzieci        text,
    ogr1_icd9_kod_listy      text,
    ogr1_icd9_krotnosc       text,
    ogr2_icd9_kod_listy      text,
    ogr2_icd9_krotnosc       text,
    ogr3_icd9_kod_listy      text,
    ogr3_icd9_krotnosc       text,
    ogr_icd10_zas_kod_listy  text,
    ogr1_icd10_wsp_kod_listy text,
    ogr2_icd10_wsp_kod_listy text
);
CREATE INDEX ON jgp_reh_param (id_gruper);

-- Which catalogues and products may be settled together. 'ND' stands in the columns that a row does not use.
CREATE TABLE jgp_pp_macierz_sum (
    id_gruper    integer NOT NULL DEFAULT 0,
    katalog      text NOT NULL DEFAULT 'ND',
    katalog_sum  text NOT NULL DEFAULT 'ND',
    kod_produktu text NOT NULL DEFAULT 'ND',
    kod_prod_sum text NOT NULL DEFAULT 'ND',
    data_od      date
);
CREATE INDEX ON jgp_pp_macierz_sum (kod_produktu);
