-- The payer's own registers, as its dictionary packages deliver them, and their links to ours.

CREATE TABLE rum_swiadczeniodaw (
    kod_swiadcz   text PRIMARY KEY,
    nazwa_swiadcz text,
    skrot         text,
    kod_platnika  text,
    nr_biura_rum  text,
    kod_res       text,
    nip           text,
    regon         text,
    bank          text,
    nr_konta      text,
    nazwa_konta   text,
    kod_gminy     text,
    kod_miasta    text,
    miasto        text,
    ulica         text,
    nr_domu       text,
    nr_lokalu     text,
    kod_poczt     text,
    poczta        text,
    telefon       text,
    email         text,
    status_akt    varchar(1),
    data_mod      timestamp
);

CREATE TABLE rum_swiadcz_inst (
    id_inst     integer NOT NULL REFERENCES instytucja ON DELETE CASCADE,
    kod_swiadcz text NOT NULL REFERENCES rum_swiadczeniodaw ON DELETE CASCADE,
    PRIMARY KEY (id_inst, kod_swiadcz)
);

CREATE TABLE rum_personel (
    nr_pers_rum  text PRIMARY KEY,
    kod_platnika text,
    pesel        text,
    nazwisko     text,
    imiona       text,
    imie2        text,
    data_ur      date,
    telefon_s    text,
    nr_prawa     text,
    status_akt   varchar(1),
    data_mod     timestamp
);

CREATE TABLE rum_pers_lekarz (
    nr_pers_rum text NOT NULL REFERENCES rum_personel ON DELETE CASCADE,
    id_lekarza  integer NOT NULL REFERENCES lekarz ON DELETE CASCADE,
    PRIMARY KEY (nr_pers_rum, id_lekarza)
);

-- The competent institutions of other EU countries. The payer's lists repeat codes, so those are no key.
CREATE TABLE rum_sl_inst_wlas (
    id_inst_wlas text UNIQUE,
    kod_kraju    text,
    kod_inst     text,
    kod_inst_ue  text,
    nazwa_inst   text,
    typ_inst     text,
    miasto       text,
    ulica        text,
    nr_domu      text,
    nr_miesz     text,
    kod_poczt    text,
    poczta       text,
    telefon      text,
    fax          text,
    email        text,
    status_akt   varchar(1),
    data_mod     timestamp
);
CREATE INDEX ON rum_sl_inst_wlas (kod_inst, kod_kraju);
