-- What saves the doctor typing: standard texts in folders, and templates of a whole visit.

CREATE SEQUENCE seq_tekst_std AS integer;

CREATE TABLE tekst_std (
    id_tekstu       integer PRIMARY KEY DEFAULT nextval('seq_tekst_std'),
    id_tekstu_nadrz integer REFERENCES tekst_std ON DELETE CASCADE, -- the folder that holds it
    idk_zestawu     varchar(25) NOT NULL, -- the kind of text
    czy_folder      varchar(1) NOT NULL DEFAULT '0',
    czy_prywatny    varchar(1) NOT NULL DEFAULT '0',
    nazwa           varchar(254) NOT NULL,
    tresc           text,
    system          varchar(4) DEFAULT 'QOLT',
    uzy             integer DEFAULT get_dbap_user()
);
CREATE INDEX ON tekst_std (idk_zestawu);

-- The texts of a kind that a user may see (everybody's, for no user). Folder 0 means all of them, -1 the user's
-- preferred ones, any other that folder with its sub-folders.
CREATE FUNCTION tekst_std_pozycje(kind text, reader integer, folder integer) RETURNS SETOF tekst_std
LANGUAGE sql STABLE AS $$
    WITH RECURSIVE subtree (id) AS (
        SELECT folder
        UNION
        SELECT f.id_tekstu FROM tekst_std f JOIN subtree ON f.id_tekstu_nadrz = subtree.id WHERE f.czy_folder = '1'
    )
    SELECT t.* FROM tekst_std t
     WHERE t.idk_zestawu = kind AND t.czy_folder = '0'
       AND (t.czy_prywatny = '0' OR reader IS NULL OR t.uzy = reader)
       AND CASE folder
               WHEN 0 THEN true
               WHEN -1 THEN EXISTS (SELECT FROM slu_poz_w_filtrze p
                                     WHERE (p.kod_systemu, p.id_slow, p.id_filtru, p.wart_par_1, p.kod_poz_sl)
                                         = ('QOLT', 'TEKST_STD', kind, reader::text, t.id_tekstu::text))
               ELSE t.id_tekstu_nadrz IN (SELECT id FROM subtree)
           END
$$;

CREATE TABLE schematy_wizyt_gab (
    id_schematu           integer PRIMARY KEY DEFAULT nextval('sysdbsequence'),
    nazwa                 varchar(60) NOT NULL,
    id_uzytk              integer DEFAULT get_dbap_user() REFERENCES dbap_uzytkownicy,
    czy_prywatny          boolean DEFAULT false,
    czy_uwzgledniac_puste boolean DEFAULT false, -- an empty text clears the visit's
    wywiad                text,
    badanie_fiz           text,
    zalecenia             text,
    kod_rozp              varchar(10)
);
