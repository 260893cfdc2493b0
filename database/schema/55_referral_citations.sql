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

-- The cited results as the printouts list them: one a line, "date - name: description", the newest first.
CREATE FUNCTION skier_wyniki_lab_tekst(referral integer) RETURNS text LANGUAGE sql STABLE
RETURN (SELECT string_agg(w.data_wykonania || ' - ' || w.nazwa || coalesce(': ' || w.opis, ''), E'\r\n'
                          ORDER BY w.data_wykonania DESC NULLS LAST, upper(w.nazwa))
          FROM skier_wyniki_badania_lab l JOIN wyniki_badania_lab w USING (id_wyniku)
         WHERE l.id_skier = referral);

CREATE FUNCTION skier_wyniki_diag_tekst(referral integer) RETURNS text LANGUAGE sql STABLE
RETURN (SELECT string_agg(w.data_wykonania || ' - ' || coalesce(b.nazwa, w.nazwa) || coalesce(': ' || w.opis, ''),
                          E'\r\n' ORDER BY w.data_wykonania DESC NULLS LAST, upper(coalesce(b.nazwa, w.nazwa)))
          FROM skier_wyniki_badania_diag l JOIN wyniki_badania_diag w USING (id_wyniku)
          LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
         WHERE l.id_skier = referral);
