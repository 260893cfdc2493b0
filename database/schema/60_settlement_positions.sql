-- What the clinic charges the payer for a visit, position by position, with every version that was ever sent and the
-- payer's bill templates that accepted them, and the bills.

CREATE SEQUENCE rozl_seq AS integer;

-- No foreign keys to the plan or the packages: a contract import deletes and rewrites those.
CREATE TABLE ps_rozliczenia (
    id_rozliczenia        integer PRIMARY KEY DEFAULT nextval('rozl_seq'),
    nr_wersji             integer NOT NULL DEFAULT 1,
    fl_korekta            varchar(1) DEFAULT 'N', -- T: this row cancels the position id_rozl_kor
    id_rozl_kor           integer,
    -- Checked as the transaction commits: new positions then mark their visits for a new version, and a visit that
    -- the check had locked first would take both the lock and the mark in a second, shared record of its row.
    id_opi                integer NOT NULL REFERENCES opieka DEFERRABLE INITIALLY DEFERRED,
    idk_jos               varchar(16),
    umowa_nr              varchar(24),
    umowa_rok             integer,
    miesiac               integer,
    kod_pozycji           varchar(17),
    kod_prod              varchar(16),
    wyroznik              integer,
    krotnosc              numeric,
    kod_jedn              varchar(16),
    id_tabeli_proc        varchar(5),
    kod_proc              varchar(10),
    data_od               date,
    data_do               date,
    status_potw           varchar(1) DEFAULT 'N', -- N to be sent, W sent, P confirmed, Z accepted, B rejected
    ue_dok_osoba_st       varchar(1),
    umiejsc_uslug         varchar(2),
    dok_ue_podst_re       integer REFERENCES dokument_ue,
    status_osob           varchar(1),
    kod_podstawy_real     varchar(2),
    sygn_pisma_zgody      text,
    czy_eksport           varchar(1) DEFAULT '1',
    czy_usuniete          varchar(1) NOT NULL DEFAULT '0',
    id_schematu           text,
    dzien_podania         integer,
    typ_param             varchar(1),
    wartosc_param         numeric(7, 4),
    nr_korekty            integer,
    czy_rat_zycie         varchar(1),
    nr_generacji          integer,
    status_rozl           varchar(2) DEFAULT '0', -- 1: settled in a report
    podane_do_domu        varchar(1),
    krotn_fakt            numeric(12, 4),
    koszt                 numeric(12, 2),
    kwalif_uzy            integer,
    dawka                 numeric(12, 4),
    spec_rozl             varchar(3),
    waga_efekt            numeric(12, 4),
    umowa_cena            numeric(12, 4),
    krotnosc_schemat      varchar(2),
    miesiac_schemat       varchar(1),
    rok_rozl              integer,
    miesiac_rozl          integer,
    nr_inst_rum           varchar(38),
    podst_ubezp           varchar(3),
    id_dec                integer REFERENCES decyzja,
    id_rozliczenia_ps     integer,
    umiejsc_pow           varchar(14),
    id_oper_akt_dok       integer,
    nfz_oc_status         varchar(1),
    nfz_oc_nr_pisma       text,
    dializ_pac_typ        text,
    dializ_wart_hem       numeric(6, 2),
    dializ_id_leku        text,
    dializ_jed_miary      text,
    dializ_ilosc_leku     numeric(12, 3),
    opieka_srod_barthel   integer,
    opieka_srod_zakw      boolean,
    opieka_srod_opieka_do date,
    chem_masa             numeric(7, 4),
    chem_pow              numeric(7, 4),
    chem_liczba_dni       numeric(3),
    nr_wersji_grupera     varchar(10),
    taryfa                numeric,
    taryfa_dod            numeric,
    doplata_pac           numeric(8, 2),
    kod_kasa_ch           varchar(3),
    uzy_wprow             integer,
    uzy_mod               integer,
    dt_wprow              timestamp,
    dt_mod                timestamp,
    id_dok                integer REFERENCES pac_dokum_upraw,
    wartosc               numeric(12, 4),
    wer_kom_zatw          text,
    stat_wal_d_poz_rozl   text,
    stat_wer_danych       text,
    nr_eksportu_kor       integer,
    data_odb              timestamp,
    kod_efekt_1           varchar(30),
    kod_efekt_2           varchar(30),
    nr_wersji_eksp        integer,
    dokumenty_dod         text,
    spo_skala_barthel     integer,
    spo_skala_glasgow     integer,
    kod_prod_handl        varchar(25),
    ean                   varchar(14),
    fakt_zak              text,
    id_upraw              integer,
    typ_zgody             text
) WITH (fillfactor = 50);
-- The services export marks a month's thousands of positions at once with its run and their version. With room for
-- one more version of the rows on their page, and no index that names those columns, the mark stays on the page and
-- writes none of the positions' indexes; the marks that set a status or a report month write them, but still on the
-- page of the row.
-- A plan position's positions of a month, also in the order in which its realisation lists them, by day and within a
-- day as they were written, so that a packet reads only its own rows however many a day holds.
CREATE INDEX ON ps_rozliczenia (umowa_rok, umowa_nr, kod_pozycji, miesiac, data_do, id_rozliczenia);
-- Also in the order of the positions list, which then reads a reporting or settlement month a packet at a time.
CREATE INDEX ON ps_rozliczenia (umowa_rok, miesiac, data_do, (COALESCE(id_rozl_kor, id_rozliczenia)) DESC);
CREATE INDEX ON ps_rozliczenia (umowa_rok, miesiac_rozl, data_do, (COALESCE(id_rozl_kor, id_rozliczenia)) DESC)
    WHERE miesiac_rozl IS NOT NULL;
CREATE INDEX ON ps_rozliczenia (rok_rozl, umowa_nr, miesiac_rozl);
CREATE INDEX ON ps_rozliczenia (id_rozliczenia_ps, nr_inst_rum);
CREATE INDEX ON ps_rozliczenia (id_rozl_kor) WHERE id_rozl_kor IS NOT NULL;
CREATE INDEX ON ps_rozliczenia (umowa_rok, umowa_nr) WHERE status_potw <> 'P';
-- A contract's positions by month, reported or not, which the generation of report headers asks whether any follow a
-- contract's last reported month: one descent, where the plan position's index above reads the contract's whole year.
CREATE INDEX ON ps_rozliczenia (umowa_rok, umowa_nr, miesiac);
-- The positions that no monthly report holds yet, which the generation of report headers looks for.
CREATE INDEX ON ps_rozliczenia (umowa_rok, umowa_nr, miesiac) WHERE nr_korekty IS NULL;
-- The positions marked into a report month that no report holds yet, which a new report header sends back to be
-- marked again: few, where every position that a year's reports hold is marked. Without the contract, whose number
-- is costly to compare, so that marking a month's tens of thousands of positions pays little for it.
CREATE INDEX ON ps_rozliczenia (rok_rozl, miesiac_rozl) WHERE nr_korekty IS NULL AND rok_rozl IS NOT NULL;

-- Filled by INSERT ... SELECT *, and it outlives the position.
CREATE TABLE ps_rozliczenia_arch (LIKE ps_rozliczenia, PRIMARY KEY (id_rozliczenia, nr_wersji));
CREATE INDEX ON ps_rozliczenia_arch (id_opi);
CREATE INDEX ON ps_rozliczenia_arch (umowa_rok, umowa_nr);

CREATE TABLE ps_szablon_rach (
    id_szablonu     integer PRIMARY KEY,
    id_szablonu_kor integer, -- the template that this one corrects
    umowa_nr        varchar(24),
    okres_rok       integer,
    okres_nr        integer,
    okres_typ       varchar(5),
    typ_rach        varchar(2),
    typ_dok         varchar(1),
    podtyp_dok      varchar(1)
);

-- It may name positions of another installation, so they have no foreign key.
CREATE TABLE ps_szablon_rach_poz (
    id_szablonu       integer NOT NULL REFERENCES ps_szablon_rach ON DELETE CASCADE,
    kod_pozycji       varchar(17),
    kod_prod          varchar(16),
    wyroznik          integer,
    id_rozliczenia    integer,
    nr_wersji         integer,
    nr_inst_rum       varchar(38),
    lb_jedn_rozlicz   numeric,
    umowa_cena        numeric(12, 4),
    przyczyna_korekty varchar(2)
);
CREATE INDEX ON ps_szablon_rach_poz (id_rozliczenia, nr_wersji);

CREATE TABLE ps_szablon_rach_wart (
    id_szablonu     integer NOT NULL REFERENCES ps_szablon_rach ON DELETE CASCADE,
    kod_pozycji     varchar(17),
    prod_kontr      varchar(16),
    wyroznik        integer,
    cena_stawka     numeric,
    lb_jedn_rozlicz numeric,
    oplata_plat     numeric
);

-- What the bulk recalculations of positions did.
CREATE TABLE serwis_log (
    log_date timestamp NOT NULL DEFAULT clock_timestamp(),
    log_user text DEFAULT session_user,
    context  text,
    message  text
);

-- A bill to the payer.
CREATE TABLE ps_rachunek (
    id_rachunku     integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    nr_rachunku     varchar(25) UNIQUE,
    data_wyst       date,
    rok             integer,
    umowa_nr        varchar(24),
    miesiac         integer,
    rok_rozl        integer,
    miesiac_rozl    integer,
    status          varchar(1) DEFAULT 'W', -- W entered, Z approved, A withdrawn
    id_szablonu     integer, -- of either kind of template
    id_rachunku_kor integer REFERENCES ps_rachunek,
    sposob_wylicz   varchar(1),
    termin_zapl     text,
    jedn_rozl       text,
    czy_poz         varchar(1) DEFAULT 'N',
    czy_rozbicie    varchar(1) DEFAULT 'N',
    czy_ugoda       varchar(1),
    opis_dodatkowy  text,
    rowver          integer DEFAULT 1
);
CREATE INDEX ON ps_rachunek (rok, umowa_nr, miesiac);
CREATE INDEX ON ps_rachunek (id_szablonu);

CREATE TABLE ps_rachunek_poz (
    id_rachunku    integer NOT NULL REFERENCES ps_rachunek ON DELETE CASCADE,
    id_pozycji     integer NOT NULL,
    kod_prod       varchar(16),
    kod_pozycji    varchar(17),
    ilosc          numeric,
    cena           numeric,
    id_pozycji_kor integer,
    PRIMARY KEY (id_rachunku, id_pozycji)
);

-- A code of PS_STATUS_POZ_ROZL; its tens are the group.
CREATE FUNCTION position_status(correction text, deleted text, confirmation text, settled text,
                                exported_version integer) RETURNS integer LANGUAGE sql IMMUTABLE
RETURN CASE WHEN correction = 'T' THEN 62
            WHEN deleted = '1' THEN 61
            WHEN confirmation = 'B' THEN 51
            WHEN confirmation = 'Z' THEN 41
            WHEN confirmation = 'P' AND settled = '1' THEN 32
            WHEN confirmation = 'P' THEN 31
            WHEN confirmation = 'W' THEN 21
            WHEN exported_version IS NOT NULL THEN 12
            ELSE 11 END;

CREATE VIEW v_ps_rozliczenia_new AS
SELECT r.*, position_status(fl_korekta, czy_usuniete, status_potw, status_rozl, nr_wersji_eksp) AS v_status
  FROM ps_rozliczenia r;

-- One row for each version. Under the settlement model of 2011 no report marks a position: it is settled in the period
-- of the first template that accepted it.
DO $$
BEGIN
    EXECUTE format($view$
        CREATE VIEW v_ps_rozliczenia_arch AS
        SELECT %s, accepted.id_szablonu,
               position_status(fl_korekta, czy_usuniete, status_potw, status_rozl, nr_wersji_eksp) AS v_status
          FROM ps_rozliczenia_arch r
          LEFT JOIN LATERAL (SELECT s.id_szablonu, s.okres_rok AS rok_rozl, s.okres_nr AS miesiac_rozl, 0 AS nr_korekty
                               FROM ps_szablon_rach_poz p JOIN ps_szablon_rach s USING (id_szablonu)
                              WHERE (p.id_rozliczenia, p.nr_wersji) = (r.id_rozliczenia, r.nr_wersji)
                              ORDER BY s.id_szablonu LIMIT 1) accepted ON true$view$,
        (SELECT string_agg(format(CASE WHEN attname IN ('rok_rozl', 'miesiac_rozl', 'nr_korekty')
                                       THEN 'coalesce(r.%1$I, accepted.%1$I) AS %1$I' ELSE 'r.%I' END, attname),
                           ', ' ORDER BY attnum)
           FROM pg_attribute WHERE attrelid = 'ps_rozliczenia_arch'::regclass AND attnum > 0));
END $$;
