-- Declarations by which patients choose their primary care, with the payer's lists and the schools that they name.

CREATE SEQUENCE dekl_seq AS integer;

CREATE TABLE poz_typ_dekl (
    kod_listy varchar(1) PRIMARY KEY,
    nazwa     text,
    st_aktual varchar(1) DEFAULT 'A',
    m_mod     timestamp
);

CREATE TABLE poz_st_dekl (
    kod_st_dekl varchar(5) PRIMARY KEY,
    nazwa       text,
    gdzie_ustaw text,
    st_aktual   varchar(1) DEFAULT 'A',
    m_mod       timestamp
);

CREATE TABLE poz_typ_podop (
    typ_podop varchar(5) PRIMARY KEY,
    nazwa     text,
    kod_dod   text,
    st_aktual varchar(1) DEFAULT 'A',
    m_mod     timestamp
);

-- The kinds of people that a list takes; no kind means all of them.
CREATE TABLE poz_tpodop_tdek (
    kod_listy varchar(1) NOT NULL REFERENCES poz_typ_dekl,
    typ_podop varchar(5) REFERENCES poz_typ_podop,
    st_aktual varchar(1) DEFAULT 'A',
    m_mod     timestamp,
    UNIQUE NULLS NOT DISTINCT (kod_listy, typ_podop)
);

-- The payer's reasons for questioning a declaration.
CREATE TABLE poz_kod_problemu (
    kod   text PRIMARY KEY,
    nazwa text
);

CREATE TABLE ms_typ_szkoly (
    kod       varchar(5) PRIMARY KEY,
    nazwa     varchar(128),
    st_aktual varchar(1) DEFAULT 'A',
    m_mod     timestamp
);

CREATE TABLE ms_szkola (
    id_szkoly  integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    nazwa      varchar(240),
    nip        varchar(13),
    regon      varchar(20),
    rodzaj     varchar(1),
    kod_gminy  varchar(7),
    kod_miasta varchar(7),
    kod_poczt  varchar(6),
    miasto     varchar(40),
    ulica      varchar(40),
    nr_domu    varchar(10),
    nr_lokalu  varchar(7),
    telefon    varchar(15),
    fax        varchar(15),
    email      varchar(64),
    st_aktual  varchar(1) DEFAULT 'A',
    m_mod      timestamp
);
CREATE INDEX ON ms_szkola (regon);

CREATE TABLE ms_szk_tszkoly (
    id_szkoly       integer NOT NULL REFERENCES ms_szkola ON DELETE CASCADE,
    kod_typu_szkoly varchar(5) NOT NULL REFERENCES ms_typ_szkoly,
    maks_klasa      numeric(2),
    st_aktual       varchar(1) DEFAULT 'A',
    m_mod           timestamp,
    PRIMARY KEY (id_szkoly, kod_typu_szkoly)
);

CREATE TABLE ms_szk_tpodop (
    id_szkoly integer NOT NULL REFERENCES ms_szkola ON DELETE CASCADE,
    typ_podop varchar(5) NOT NULL REFERENCES poz_typ_podop,
    st_aktual varchar(1) DEFAULT 'A',
    m_mod     timestamp,
    PRIMARY KEY (id_szkoly, typ_podop)
);

-- One row for each version of a declaration, with the patient's identity as it was declared.
CREATE TABLE poz_deklaracja (
    lid_dekl          integer PRIMARY KEY DEFAULT nextval('dekl_seq'),
    nr_inst_rum       varchar(38),
    nr_wersji         integer NOT NULL DEFAULT 1,
    typ_dekl          varchar(1) NOT NULL REFERENCES poz_typ_dekl,
    podtyp_dekl       varchar(1),
    st_deklar         varchar(5) NOT NULL DEFAULT '0', -- 0 active, otherwise why it was withdrawn
    id_pac_podop      integer NOT NULL REFERENCES pacjent,
    id_pac_zglasz     integer REFERENCES pacjent, -- who submitted it for the patient
    id_dok_ue         integer REFERENCES dokument_ue,
    id_ubezp          integer REFERENCES inne_ubezp,
    nazwisko          text,
    nazwisko_cz2      text,
    nazwisko_rodowe   text,
    imie              text,
    imie_2            text,
    pesel             varchar(11),
    status_nr_pesel   varchar(1),
    plec              varchar(1),
    d_urodz           date,
    typ_podopiecz     varchar(5),
    wskaznik          text,
    kod_platnika      varchar(3),
    tytul_prawa       varchar(1),
    nr_kol_wyb        text,
    id_pers           integer REFERENCES lekarz,
    d_podpisania      date,
    d_wycof           date,
    idk_jos_zloz      varchar(16) REFERENCES jos,

    -- School medicine.
    rok_szkolny       integer,
    ms_id_szkoly      integer REFERENCES ms_szkola,
    ms_typ_szkoly     varchar(5),
    ms_klasa          integer,
    ms_klasa_symbol   text,
    ms_czy_prof_fluor varchar(1) DEFAULT '0',

    -- Settlement with the payer.
    kapitacja         varchar(1) DEFAULT '1',
    kod_prod          varchar(16),
    prod_jedn         varchar(16),
    wyroznik          integer,
    pozycje_umowy     text[],
    st_exp            varchar(1) NOT NULL DEFAULT 'A', -- SL_ST_EXP
    m_exp             timestamp,
    st_potw_exp       text,
    m_potw_exp        timestamp,
    id_weryfikacji    integer,
    lid_dekl_ps       integer,
    lid_dekl_org      integer,

    -- Filled by the trigger.
    m_wprow           timestamp,
    uzy_wprow         integer,
    m_mod             timestamp,
    uzy_mod           integer
) WITH (fillfactor = 50);
-- The payer's answers and the export's marks change every declaration of a list at once, each month: the
-- verification its positions and product, the export its status, each with its sign. None of those columns is
-- indexed, so with room for one more version of the rows on their page such a change stays on the page and writes
-- none of the declarations' fourteen indexes.
CREATE INDEX ON poz_deklaracja (id_pac_podop, typ_dekl);
CREATE INDEX ON poz_deklaracja (pesel);

-- Signs a declaration that is added or changed with the time and the account.
CREATE FUNCTION poz_deklaracja_stamp() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.m_mod := localtimestamp;
    NEW.uzy_mod := get_dbap_user();
    IF TG_OP = 'INSERT' THEN
        NEW.m_wprow := NEW.m_mod;
        NEW.uzy_wprow := NEW.uzy_mod;
    END IF;
    RETURN NEW;
END $$;
-- A set of declarations comes signed by its statement, which looks the account up once for all of them: a new row
-- that holds the transaction's time twice and one name twice, or a changed one that holds the transaction's time,
-- needs no call of its own. A row that a statement of the same transaction signed before keeps its signature, which
-- is the one the call would give. Whose name a statement signs with is checked once for it (see
-- poz_deklaracja_signer).
CREATE TRIGGER stamp BEFORE INSERT ON poz_deklaracja FOR EACH ROW
    WHEN (NEW.m_wprow IS DISTINCT FROM localtimestamp OR NEW.m_mod IS DISTINCT FROM localtimestamp
          OR NEW.uzy_wprow IS DISTINCT FROM NEW.uzy_mod)
    EXECUTE FUNCTION poz_deklaracja_stamp();
CREATE TRIGGER stamp_change BEFORE UPDATE ON poz_deklaracja FOR EACH ROW
    WHEN (NEW.m_mod IS DISTINCT FROM localtimestamp)
    EXECUTE FUNCTION poz_deklaracja_stamp();

-- Refuses a statement that signed a declaration in another name than the session's account, so that nobody signs a
-- row as someone else. The rows that the row trigger signed bear the session's name already.
CREATE FUNCTION poz_deklaracja_signer() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    signer integer := get_dbap_user();
    forged integer;
BEGIN
    SELECT lid_dekl INTO forged FROM new_rows WHERE uzy_mod IS DISTINCT FROM signer LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'Deklaracja nr % jest podpisana kontem innego użytkownika niż zalogowany.', forged
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NULL;
END $$;
-- Transition tables take one event a trigger.
CREATE TRIGGER signer AFTER INSERT ON poz_deklaracja REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION poz_deklaracja_signer();
CREATE TRIGGER signer_change AFTER UPDATE ON poz_deklaracja REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION poz_deklaracja_signer();

-- The staff member, the submitter and the addresses as they were when a declaration stopped being active.
-- Written by position: keep the order of the columns.
CREATE TABLE poz_dekl_zamr (
    lid_dekl              integer PRIMARY KEY REFERENCES poz_deklaracja ON DELETE CASCADE,
    pers_pesel            varchar(11),
    pers_nr_prawa         varchar(16),
    zgl_nazwisko          text,
    zgl_imie              text,
    zgl_imie_2            text,
    zgl_d_urodz           date,
    zgl_czy_obcokrajowiec varchar(1),
    adr_miejsc            text,
    adr_kod_miejsc        text,
    adr_kod_gminy         text,
    adr_kod_poczt         text,
    adr_ulica             text,
    adr_nr_domu           text,
    adr_nr_lokalu         text,
    asz_miejsc            text,
    asz_kod_miejsc        text,
    asz_kod_gminy         text,
    asz_kod_poczt         text,
    asz_ulica             text,
    asz_nr_domu           text,
    asz_nr_lokalu         text
);

-- The register lists declarations in name order and finds them by the beginning of the whole name or of the PESEL.
CREATE INDEX ON poz_deklaracja (upper(nazwisko), upper(imie), typ_dekl, st_deklar, lid_dekl);
CREATE INDEX ON poz_deklaracja
    (upper(nazwisko || coalesce('-' || nazwisko_cz2, '') || ' ' || imie || coalesce(' ' || imie_2, '')) text_pattern_ops);
CREATE INDEX ON poz_deklaracja (pesel varchar_pattern_ops);
CREATE INDEX ON poz_deklaracja (id_pers);
CREATE INDEX ON poz_deklaracja (ms_id_szkoly, ms_typ_szkoly, rok_szkolny) WHERE st_deklar = '0';
