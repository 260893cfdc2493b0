-- Institutions: the clinic itself (-1), the issuer of its bills (-2), the payer's branches (1-16) and everyone that
-- the clinic refers patients to or takes referrals from.

CREATE TABLE instytucja (
    id_inst              integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    t_inst               varchar(3), -- SWD provider, DST supplier, KCH payer's branch
    nazwa                varchar(254),
    kod_inst             varchar(16), -- the provider's code at the payer
    kod_kasa_ch          varchar(3),
    regon                varchar(20),
    nip                  varchar(15),
    nr_wpisu_rej         varchar(20),
    kod_resort1          varchar(12),
    kod_resort7          varchar(4),
    kod_resort8          varchar(4),
    kod_teryt            varchar(7),
    adr_ulica_nr         varchar(60),
    adr_kod_poczt        varchar(6),
    adr_miejsc           varchar(60),
    ofic_tel             varchar(60),
    ofic_fax             text,
    email                text,
    adr_koresp_ulica     text,
    adr_koresp_kod_poczt text,
    adr_koresp_miejsc    text,
    adr_koresp_telefon   text,
    adr_koresp_email     text,
    nazwa_banku          text,
    nr_konta             text,
    uwagi                text,
    czy_adres_na_skier   boolean DEFAULT false,
    czy_uwagi_na_skier   boolean DEFAULT false
);
CREATE INDEX ON instytucja (regon);
CREATE INDEX ON instytucja (kod_kasa_ch) WHERE t_inst = 'KCH';

-- What an institution does: LAB laboratory, PDG diagnostics, SZP hospital, RTR transport, SWD provider.
CREATE TABLE typy_inst (
    id_inst      integer NOT NULL REFERENCES instytucja ON DELETE CASCADE,
    kod_typu     varchar(3) NOT NULL,
    czy_domyslny varchar(1) NOT NULL DEFAULT '0',
    PRIMARY KEY (id_inst, kod_typu)
);
