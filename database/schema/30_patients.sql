-- The patient register.

CREATE SEQUENCE pacjent_seq AS integer;

CREATE TABLE pacjent (
    id_pac                    integer PRIMARY KEY DEFAULT nextval('pacjent_seq'),
    id_dodatkowy              text,
    nazwisko                  varchar(81) NOT NULL, -- two parts are joined by "-"
    u_nazwisko                varchar(81),
    imiona                    varchar(61) NOT NULL,
    imie_1                    varchar(30),
    imie_2                    varchar(30),
    nazw_pan                  text,
    plec                      varchar(1),
    data_ur                   date,
    miejsce_ur                text,
    data_zgonu                date,
    czy_zyje                  varchar(1) DEFAULT '1',
    czy_archiwalny            varchar(1) DEFAULT '0',
    nn                        varchar(1) DEFAULT '0', -- identity unknown
    uwagi                     text,

    -- Identity numbers.
    pesel                     varchar(11), -- eleven zeros for none, so not unique
    status_nr_pesel           varchar(1), -- N given, B none, D newborn, U EU citizen, C other foreigner
    nr_dowosob                varchar(10),
    nr_paszport               varchar(20),
    nr_kartypobytu            varchar(35),
    nr_inny_dok               varchar(35),
    nr_pac_ue                 text,
    nr_eur_karty_ub           text,
    nip                       varchar(13),
    matka_pesel               varchar(11),
    matka_nr_dok_ident        varchar(35),

    -- Where the patient lives.
    ulica                     varchar(65),
    nr_domu                   varchar(9),
    nr_lokalu                 varchar(8),
    kod_poczt                 varchar(10),
    miasto                    varchar(60),
    kod_miejsc                varchar(7),
    kod_teryt                 varchar(7),
    telefon                   varchar(40),
    telefon2                  varchar(40),
    email                     varchar(120),

    -- The registered address, which letters go to.
    asz_ulica                 varchar(65),
    asz_nr_domu               varchar(9),
    asz_nr_lokalu             varchar(8),
    asz_kod_poczt             varchar(10),
    asz_miasto                varchar(60),
    asz_kod_miejsc            varchar(7),
    asz_kod_teryt             varchar(7),
    asz_telefon               varchar(40),

    -- Insurance.
    kod_kasa_ch               varchar(3), -- the payer's branch; 00 none, 099 EU
    nr_karty_ubezp            numeric(22),
    nr_dupl_karty_ub          numeric(2),
    status_potw_ub            text,
    czy_nieubezp_upraw        varchar(1) DEFAULT '0',
    uprawnienie               varchar(8),
    uprawnienia_po            varchar(8),
    ubezpieczony_w            varchar(1), -- 1 ZUS, 2 KRUS, 3 other, 4 abroad

    -- Carers and the legal representative.
    id_opiekuna               integer REFERENCES pacjent ON DELETE SET NULL,
    id_opiekuna2              integer REFERENCES pacjent ON DELETE SET NULL,
    opiekun_nii               varchar(142),
    opiekun_pesel             varchar(11),
    opiekun_kod_pokrewienstwa varchar(1), -- 1 child, 2 close family, 3 other
    opiekun_adr_ulica         text,
    opiekun_adr_nr_domu       text,
    opiekun_adr_nr_lokalu     text,
    opiekun_adr_kpoczt        varchar(10),
    opiekun_adr_miejsc        text,
    opiekun_telefon           text,
    opiekun_telefon2          text,
    opiekun2_nii              varchar(142),
    opiekun2_pesel            varchar(11),
    czy_ubezwlasnowolniony    boolean DEFAULT false,
    przedst_ustaw_nii         varchar(142),
    przedst_ustaw_adres       varchar(160),

    -- The row's own history.
    data_od                   timestamp DEFAULT localtimestamp,
    data_wpisu                timestamp DEFAULT localtimestamp,
    uzy_wpis                  integer DEFAULT get_dbap_user(),
    data_akt                  timestamp DEFAULT localtimestamp,
    uzy_akt                   integer DEFAULT get_dbap_user(),
    zrodlo_wpisu              varchar(2),
    rowver                    integer DEFAULT 1
);

-- A name is searched by prefix (the pattern index) and listed in Polish order (the other), both in the register and,
-- as one text, in the choosers.
CREATE INDEX pacjent_upper_idx ON pacjent (upper(nazwisko) text_pattern_ops);
CREATE INDEX pacjent_upper_upper1_id_pac_idx ON pacjent (upper(nazwisko), upper(imiona), id_pac);
-- Surnames are few and some very common (Kowal... is one patient in a hundred): with the default sample the server took
-- such a beginning for a few hundred patients, read them all and sorted them in Polish order, where walking the name
-- index for the first screenful is ten times faster.
ALTER INDEX pacjent_upper_idx ALTER COLUMN 1 SET STATISTICS 1000;
ALTER INDEX pacjent_upper_upper1_id_pac_idx ALTER COLUMN 1 SET STATISTICS 1000;
CREATE INDEX ON pacjent (upper(nazwisko || ' ' || imiona) text_pattern_ops);
CREATE INDEX ON pacjent (upper(nazwisko || ' ' || imiona));
-- The choosers look for the typed text also at the start of the code that they show, and sort what they find by name:
-- the digits "123" begin a thousand codes of 200,000 patients, whose names the index gives without a page of the
-- register each.
CREATE INDEX ON pacjent (upper(id_pac::text) text_pattern_ops) INCLUDE (id_pac, nazwisko, imiona);
CREATE INDEX ON pacjent (upper(pesel) text_pattern_ops);
CREATE INDEX ON pacjent (upper(id_dodatkowy) text_pattern_ops);
CREATE INDEX ON pacjent (u_nazwisko);
CREATE INDEX ON pacjent (kod_poczt, kod_miejsc);
CREATE INDEX ON pacjent (pesel varchar_pattern_ops);
CREATE INDEX ON pacjent (id_dodatkowy text_pattern_ops) WHERE id_dodatkowy IS NOT NULL;
CREATE INDEX ON pacjent (nr_karty_ubezp) WHERE nr_karty_ubezp IS NOT NULL;
-- The settlement's lists show the patient of each of their hundreds of positions and visits, and a plan's realisation
-- sorts two whole days of them by name: the name and PESEL read from the index alone spare a page of the register for
-- each.
CREATE INDEX ON pacjent (id_pac) INCLUDE (nazwisko, imiona, pesel);

CREATE FUNCTION pacjent_fill_names() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.u_nazwisko := upper(NEW.nazwisko);
    NEW.imiona := coalesce(NEW.imiona, concat_ws(' ', NEW.imie_1, NEW.imie_2));
    RETURN NEW;
END $$;
-- A row that already holds what the function would give skips it: a bulk insert names both columns.
CREATE TRIGGER fill_names BEFORE INSERT OR UPDATE OF nazwisko, imiona ON pacjent
    FOR EACH ROW WHEN (NEW.u_nazwisko IS DISTINCT FROM upper(NEW.nazwisko) OR NEW.imiona IS NULL)
    EXECUTE FUNCTION pacjent_fill_names();

-- The lowest additional id from `start` on that no patient holds.
CREATE FUNCTION pac_pierwszy_wolny_id_dod(start integer) RETURNS integer LANGUAGE plpgsql STABLE AS $$
DECLARE
    candidate integer := coalesce(start, 1);
BEGIN
    WHILE EXISTS (SELECT FROM pacjent WHERE id_dodatkowy = candidate::text) LOOP
        candidate := candidate + 1;
    END LOOP;
    RETURN candidate;
END $$;

-- Employers, who receive the sick notes.
CREATE TABLE miejsca_pracy (
    id_miejsca_pracy integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    nazwa            text NOT NULL,
    nip              varchar(13)
);

CREATE TABLE pac_miejsca_pracy (
    id_pac           integer NOT NULL REFERENCES pacjent ON DELETE CASCADE,
    id_miejsca_pracy integer NOT NULL REFERENCES miejsca_pracy,
    czy_aktualne     boolean DEFAULT true,
    czy_glowne       boolean DEFAULT false,
    PRIMARY KEY (id_pac, id_miejsca_pracy)
);

-- The payer's list of insurance cards that are no longer valid. Written by position: keep the order of the columns.
CREATE TABLE uniew_karty_ub (
    nr_karty_ub   bigint NOT NULL,
    nr_dupl_karty smallint NOT NULL,
    rodzaj_karty  varchar(1),
    przycz_uniew  varchar(1),
    d_wazn        date,
    d_uniew       date,
    PRIMARY KEY (nr_karty_ub, nr_dupl_karty)
);

-- Treatment elements of a patient. Only the patient merge touches them.
CREATE TABLE wyk_elecz (
    id_wyk_elecz integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    id_pac       integer NOT NULL REFERENCES pacjent
);
