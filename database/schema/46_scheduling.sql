-- Who works when and where, and the bookings. A resource or visit type that is still referred to cannot be deleted;
-- the program then marks it unavailable.

CREATE SEQUENCE terminarz_seq AS integer;
CREATE SEQUENCE ter_seq AS integer;

-- Whether an entry of the schedule, a window or a block, covers a moment: from its start up to, not including, its
-- stop. The one rule for "this time lies in the window" and "a block covers this time"; inlined, it keeps the indexes.
CREATE FUNCTION schedule_covers(entry_start timestamp, entry_stop timestamp, moment timestamp) RETURNS boolean
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT entry_start <= moment AND moment < entry_stop $$;

CREATE TABLE zasob (
    idk_zas      varchar(16) PRIMARY KEY, -- for staff, the login in capitals
    nazwa        varchar(70),
    nazwa_krotka varchar(32),
    kod_mnem     varchar(20),
    stan_dostepn varchar(1) NOT NULL DEFAULT 'D', -- D available, Z not
    typ          varchar(3) NOT NULL, -- OSO staff, MIE place
    podtyp       varchar(3),
    zas_uzy      integer REFERENCES dbap_uzytkownicy,
    id_lekarza   integer REFERENCES lekarz,
    czy_predef   varchar(1) NOT NULL DEFAULT '0',
    rowver       integer DEFAULT 1
);

CREATE FUNCTION zasob_usunLekarza(staff integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM zasob WHERE id_lekarza = staff;
EXCEPTION WHEN foreign_key_violation THEN
    UPDATE zasob SET stan_dostepn = 'Z' WHERE id_lekarza = staff;
END $$;

-- The visit type of a unit, keyed by the unit's code: the lengths of its standard, short and long visit in minutes.
CREATE TABLE ter_r_wydarz (
    id_r_wyd        varchar(16) PRIMARY KEY,
    idk_jos         varchar(16) REFERENCES jos,
    nazwa           varchar(128),
    specj_kom_org   varchar(4),
    dom_nr_kom_org  varchar(4),
    naz_okrrez_typo varchar(15) DEFAULT 'standardowa',
    okr_rez_typo    integer DEFAULT 15,
    naz_okrrez_skro varchar(15) DEFAULT 'krótka',
    okr_rez_skro    integer DEFAULT 5,
    naz_okrrez_wydl varchar(15) DEFAULT 'długa',
    okr_rez_wydl    integer DEFAULT 30,
    czy_rez_godz    varchar(1) DEFAULT '1',
    st_aktual       varchar(1) NOT NULL DEFAULT 'A'
);

-- A weekly template, its windows, and the visit types that each window serves.
CREATE TABLE ter_sz_grafik (
    id_sz_grafiku integer PRIMARY KEY DEFAULT nextval('ter_seq'),
    idk_zas       varchar(16) NOT NULL REFERENCES zasob,
    nazwa         varchar(60),
    d_pocz_obow   date,
    d_konc_obow   date,
    st_aktual     varchar(1) NOT NULL DEFAULT 'A'
);

CREATE TABLE ter_sz_grafwpis (
    id_sz_wpisu_graf integer PRIMARY KEY DEFAULT nextval('ter_seq'),
    id_sz_grafiku    integer NOT NULL REFERENCES ter_sz_grafik ON DELETE CASCADE,
    r_szablonu_dnia  varchar(3) NOT NULL, -- PO to NI
    g_start          time NOT NULL,
    g_stop           time NOT NULL, -- 00:00 is the end of the day
    idk_zas_miejsca  varchar(16) REFERENCES zasob,
    czy_platnik_nfz  varchar(1),
    sredni_czas_wyd  integer,
    maks_il_wydarzen integer,
    status_dost      varchar(1)
);

CREATE TABLE ter_szgrwp_rwyd (
    id_sz_wpisu_graf integer NOT NULL REFERENCES ter_sz_grafwpis ON DELETE CASCADE,
    encja_r_wyd      varchar(5) NOT NULL DEFAULT 'R_WYD',
    id_r_wyd         varchar(16) NOT NULL REFERENCES ter_r_wydarz,
    PRIMARY KEY (id_sz_wpisu_graf, id_r_wyd)
);

-- A working window on a date or, when pow_niedost is set, a block.
CREATE TABLE ter_wpis_grafik (
    id_wpisu_grafiku integer PRIMARY KEY DEFAULT nextval('ter_seq'),
    idk_zas          varchar(16) NOT NULL REFERENCES zasob,
    r_szablonu_dnia  varchar(3), -- PO to NI; X for a block
    dt_start         timestamp NOT NULL,
    dt_stop          timestamp NOT NULL,
    idk_zas_miejsca  varchar(16) REFERENCES zasob,
    status           varchar(1),
    czy_platnik_nfz  varchar(1),
    sredni_czas_wyd  integer,
    maks_il_wydarzen integer,
    pow_niedost      varchar(15)
);
CREATE INDEX ON ter_wpis_grafik (idk_zas, dt_start);
CREATE INDEX ON ter_wpis_grafik (idk_zas_miejsca, dt_start);
CREATE INDEX ON ter_wpis_grafik (dt_start);
CREATE INDEX ON ter_wpis_grafik (idk_zas, dt_stop) WHERE pow_niedost IS NOT NULL;

CREATE TABLE ter_grwp_rwyd (
    id_wpisu_grafiku integer NOT NULL REFERENCES ter_wpis_grafik ON DELETE CASCADE,
    encja_r_wyd      varchar(5) NOT NULL DEFAULT 'R_WYD',
    id_r_wyd         varchar(16) NOT NULL REFERENCES ter_r_wydarz,
    PRIMARY KEY (id_wpisu_grafiku, id_r_wyd)
);

CREATE TABLE ter_wydarzenie (
    id_wydarzenia     integer PRIMARY KEY DEFAULT nextval('terminarz_seq'),
    idk_zas           varchar(16) NOT NULL REFERENCES zasob,
    id_r_wyd          varchar(16) REFERENCES ter_r_wydarz,
    idk_zas_miejsca   varchar(16) REFERENCES zasob,
    dt_pocz           timestamp NOT NULL,
    dt_konc           timestamp NOT NULL,
    status            varchar(1) NOT NULL DEFAULT 'P', -- P booked, G registered, W taken up, R realised, O cancelled
    czy_platnik_nfz   varchar(1),
    l_kat_dod         varchar(60), -- R_WIZYTY
    uwagi             varchar(254),
    id_wyd_poprz      integer REFERENCES ter_wydarzenie ON DELETE SET NULL, -- the booking that this one replaced
    id_plan_przyj     integer REFERENCES plan_przyjecie ON DELETE SET NULL,
    id_opi            integer REFERENCES opieka ON DELETE SET NULL,
    dt_tworz          timestamp NOT NULL DEFAULT localtimestamp,
    uzy_tworz         integer DEFAULT get_dbap_user(),

    -- The patient; someone who is not in the register has only the copies.
    id_pac            integer REFERENCES pacjent,
    pac_nii           varchar(150),
    pac_pesel         varchar(11),
    pac_data_ur       date,
    pac_kontakt       varchar(40),

    -- The referral that the booking rests on.
    dt_skier          date,
    typ_zlec          varchar(1),
    id_inst_kier      integer REFERENCES instytucja,
    id_lekarza_kier   integer REFERENCES lekarz,
    jos_kier_kod_res7 varchar(4),
    jos_kier_kod_res8 varchar(4),
    kod_chor          varchar(10),
    uwagi_kier        text
);
CREATE INDEX ON ter_wydarzenie (idk_zas, dt_pocz);
CREATE INDEX ON ter_wydarzenie (id_pac, dt_pocz);
-- The list of bookings searches the copies of the patient's data by their beginning and shows them by date. For a
-- common beginning the server walks the dates and compares the name inside this index, reading only the bookings that
-- match; for a rare one it takes the name index below. The same index serves every range of dates.
CREATE INDEX ON ter_wydarzenie (dt_pocz, upper(pac_nii) text_pattern_ops);
CREATE INDEX ON ter_wydarzenie (upper(pac_nii) text_pattern_ops);
CREATE INDEX ON ter_wydarzenie (pac_pesel text_pattern_ops);

-- Paid services planned for a booking.
CREATE TABLE ter_wydarzenie_uslugi (
    id_wydarzenia integer NOT NULL REFERENCES ter_wydarzenie ON DELETE CASCADE,
    id_uslugi     integer NOT NULL REFERENCES kom_uslugi,
    krotnosc      integer NOT NULL DEFAULT 1,
    rodzaj        varchar(1),
    id_pakietu    integer REFERENCES kom_umowa_pakiety
);
CREATE INDEX ON ter_wydarzenie_uslugi (id_wydarzenia);

-- Whom a booking is for, whether registered or not.
CREATE VIEW v_ter_wydarz_pac AS
SELECT w.id_wydarzenia,
       coalesce(p.nazwisko || ' ' || p.imiona, w.pac_nii)::varchar(150) AS pac_nii,
       adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto)::varchar(254) AS pac_adres,
       coalesce(w.pac_kontakt, p.telefon) AS pac_kontakt,
       CASE WHEN w.id_pac IS NULL THEN w.pac_pesel ELSE p.pesel END AS pac_pesel,
       CASE WHEN w.id_pac IS NULL THEN w.pac_data_ur ELSE p.data_ur END AS pac_data_ur
  FROM ter_wydarzenie w
  LEFT JOIN pacjent p ON p.id_pac = w.id_pac;
