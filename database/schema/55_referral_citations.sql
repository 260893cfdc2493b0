-- The patient's records that a referral cites. The citation goes with the referral, and keeps the record from being
-- deleted.

CREATE TABLE skier_wyniki_badania_diag (
    id_skier  integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_wyniku integer NOT NULL REFERENCES wyniki_badania_diag,
    PRIMARY KEY (id_skier, id_wyniku)
);

CREATE TABLE skier_wyniki_badania_lab (
    id_skier  integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_wyniku integer NOT NULL REFERENCES wyniki_badania_lab,
    PRIMARY KEY (id_skier, id_wyniku)
);

CREATE TABLE skier_wyniki_konsultacje (
    id_skier  integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_wyniku integer NOT NULL REFERENCES wyniki_konsultacje,
    PRIMARY KEY (id_skier, id_wyniku)
);

CREATE TABLE skier_pobyty_szpit (
    id_skier     integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_pob_szpit integer NOT NULL REFERENCES pobyty_szpit,
    PRIMARY KEY (id_skier, id_pob_szpit)
);

CREATE TABLE skier_pobyty_uzdr (
    id_skier    integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_pob_uzdr integer NOT NULL REFERENCES pobyty_uzdr,
    PRIMARY KEY (id_skier, id_pob_uzdr)
);

CREATE TABLE skier_szczepienia (
    id_skier  integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_szczep integer NOT NULL REFERENCES szczepienie,
    PRIMARY KEY (id_skier, id_szczep)
);

CREATE TABLE skier_zwol_lekar (
    id_skier      integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_zwol_lekar integer NOT NULL REFERENCES zwol_lekar,
    PRIMARY KEY (id_skier, id_zwol_lekar)
);

CREATE TABLE skier_recepta_leki (
    id_skier integer NOT NULL REFERENCES skierowanie ON DELETE CASCADE,
    id_wpisu integer NOT NULL REFERENCES recepta_leki,
    PRIMARY KEY (id_skier, id_wpisu)
);
