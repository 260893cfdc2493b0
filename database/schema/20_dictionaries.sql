-- Dictionaries: where the items of each code list come from, how its chooser groups them into folders, and what every
-- user prefers, has chosen lately and has set up in the chooser.

-- The items of the plain code lists. Some writers insert by position, so the first three columns keep their order.
CREATE TABLE wart_kodowa (
    slownik   varchar(40)  NOT NULL,
    kod       varchar(60)  NOT NULL,
    nazwa     varchar(254),
    kod_mnem  varchar(60),
    status    varchar(1)   NOT NULL DEFAULT 'A',  -- A current, N not current
    grupa     varchar(1),
    dane_dod1 varchar(254),
    dane_dod2 varchar(254),
    dt_od     date         DEFAULT '1900-01-01',
    dt_do     date         DEFAULT '2100-01-01',
    PRIMARY KEY (slownik, kod)
);

-- One row a dictionary. The expressions are pieces of SQL; those of a table dictionary are put together as
--     SELECT naz_kol_kod, naz_kol_nazwa, ... FROM lokalizacja SL WHERE (sprecyz_lok) AND (sprecyz_user)
-- so a join must be a view or a sub-select. They may use :par1 to :par3 (NULL when not given) and :parUser.
-- The lookups compare naz_kol_kod and naz_kol_kod_mnem as they stand: on a large table both need an index.
CREATE TABLE slu_defin_sl (
    kod_systemu       varchar(10)  NOT NULL DEFAULT 'QOLT',
    id_slow           varchar(40)  NOT NULL,
    nazwa             varchar(254) NOT NULL,
    rodz_lok          varchar(1)   NOT NULL DEFAULT 'T',  -- T table, P held in memory, C alias of another definition
    lokalizacja       text,                               -- T: table, view or sub-select; C: the other definition
    sprecyz_lok       text,                               -- condition of every query
    naz_kol_kod       text,                               -- may begin with "DISTINCT "
    naz_kol_kod_mnem  text,                               -- the code that people type; empty: the code itself
    naz_kol_nazwa     text,
    naz_kol_kr_nazwa  text,
    naz_kol_alt_nazwa text,
    naz_kol_opis      text,
    wlasc             smallint,
    opis              text,
    staly             varchar(1),
    wyr_sort_kod      text,                               -- order by code; may use only the expressions above
    sprecyz_user      text,                               -- condition on :parUser
    PRIMARY KEY (kod_systemu, id_slow)
);

-- Named filters. 'WAR_SEL_AKTUALNYCH' says which items are current: the others are found by code but not offered.
-- On an alias that filter restricts the aliased dictionary instead.
CREATE TABLE slu_filtr (
    kod_systemu   varchar(10) NOT NULL DEFAULT 'QOLT',
    id_slow       varchar(40) NOT NULL,
    id_filtru     varchar(40) NOT NULL,
    nazwa         varchar(254),
    opis          text,
    typ_filtru    varchar(1)  DEFAULT 'W',  -- W expression, L items listed in slu_poz_w_filtrze, other: all items
    wyrazenie     text,
    pocz_kodu     varchar(60),
    kon_kodu      varchar(60),
    naz_kol_par_1 text,
    naz_kol_par_2 text,
    naz_kol_par_3 text,
    czy_par_1     varchar(1),               -- '1': the list is kept for each value of that parameter
    czy_par_2     varchar(1),
    czy_par_3     varchar(1),
    PRIMARY KEY (kod_systemu, id_slow, id_filtru),
    CONSTRAINT fk_slu_filtr_slu_defin_sl FOREIGN KEY (kod_systemu, id_slow) REFERENCES slu_defin_sl ON DELETE CASCADE
);

-- The chooser's folder tree, depth first by numer. A folder has a filter of its own (id_filtru set), a named one
-- (id_filtru_nd) or none. A row with szabsel is a template: each row of that query (name, level counted from the
-- template's own, up to three values for :parFold1 to :parFold3) becomes a folder.
CREATE TABLE slu_view_folfil (
    kod_systemu   varchar(10)  NOT NULL DEFAULT 'QOLT',
    id_slow       varchar(40)  NOT NULL,
    id_folderu    varchar(40),
    poziom        integer      NOT NULL DEFAULT 1,
    numer         integer      NOT NULL,
    id_filtru     varchar(40),
    id_filtru_nd  varchar(40),
    nazwa         varchar(254),
    szabsel       text,
    typ_filtru    varchar(1),
    wyrazenie     text,
    pocz_kodu     varchar(60),
    kon_kodu      varchar(60),
    naz_kol_par_1 text,
    naz_kol_par_2 text,
    naz_kol_par_3 text,
    czy_par_1     varchar(1),
    czy_par_2     varchar(1),
    czy_par_3     varchar(1),
    PRIMARY KEY (kod_systemu, id_slow, numer),
    CONSTRAINT fk_slu_view_folfil_slu_defin_sl FOREIGN KEY (kod_systemu, id_slow)
        REFERENCES slu_defin_sl ON DELETE CASCADE
);

-- The items of the list filters; 'X' stands for a parameter that the list does not use. The office keeps its preferred
-- standard texts here too, which have no filter row, so there is no foreign key.
CREATE TABLE slu_poz_w_filtrze (
    kod_systemu varchar(10) NOT NULL,
    id_slow     varchar(40) NOT NULL,
    id_filtru   varchar(40) NOT NULL,
    kod_poz_sl  varchar(60) NOT NULL,
    wart_par_1  varchar(60) NOT NULL DEFAULT 'X',
    wart_par_2  varchar(60) NOT NULL DEFAULT 'X',
    wart_par_3  varchar(60) NOT NULL DEFAULT 'X',
    PRIMARY KEY (kod_systemu, id_slow, id_filtru, wart_par_1, wart_par_2, wart_par_3, kod_poz_sl)
);

-- Ready-made entries of the free-text combo boxes, one a line.
CREATE TABLE slu_teksty (
    id_tekstu varchar(40) PRIMARY KEY,
    nazwa     varchar(254),
    tresc     text
);

-- In the next three tables id_uzytk -100 means "everybody", so they have no foreign key to the users.

CREATE TABLE slu_poz_preferowane (
    kod_systemu varchar(10) NOT NULL,
    id_slow     varchar(40) NOT NULL,
    id_uzytk    integer     NOT NULL,
    kod_pozycji text        NOT NULL,
    PRIMARY KEY (kod_systemu, id_slow, id_uzytk, kod_pozycji)
);

CREATE TABLE slu_poz_wybierane (
    kod_systemu varchar(10) NOT NULL,
    id_slow     varchar(40) NOT NULL,
    id_uzytk    integer     NOT NULL,
    kod_pozycji text        NOT NULL,
    kolejnosc   bigint      NOT NULL,  -- the latest choice has the highest
    PRIMARY KEY (kod_systemu, id_slow, id_uzytk, kod_pozycji)
);

-- How a chooser looks. System and dictionary 'XXX' mean "every dictionary".
CREATE TABLE slu_ustawienia (
    kod_systemu       varchar(10) NOT NULL,
    id_slow           varchar(40) NOT NULL,
    id_uzytk          integer     NOT NULL,
    widoki            varchar(60),
    pocz_widok        integer,
    kolumna_sort      varchar(63),
    kolejnosc_sort    integer,
    czy_globalne_pref boolean,
    typ_filtrowania   integer,
    czy_auto_filtr    boolean,
    rozmiar_historii  integer,
    szerokosc_okna    integer,
    wysokosc_okna     integer,
    rozmiar_czcionki  integer,
    m_zapisu          timestamptz NOT NULL DEFAULT clock_timestamp(),
    PRIMARY KEY (kod_systemu, id_slow, id_uzytk)
);

-- Of the rows that cover this dictionary and this user the one saved last holds. So a save for everybody takes effect
-- at once, and whoever then changes something has it their own way again.
CREATE FUNCTION slu_PobierzUstawienia(p_system text, p_slow text, p_uzytk integer)
RETURNS TABLE (r_Widoki varchar, r_PoczWidok integer, r_KolumnaSort varchar, r_KolejnoscSort integer,
               r_CzyGlobalnePref boolean, r_TypFiltrowania integer, r_CzyAutoFiltr boolean, r_RozmiarHistorii integer,
               r_SzerokoscOkna integer, r_WysokoscOkna integer, r_RozmiarCzcionki integer)
LANGUAGE sql STABLE AS $$
    SELECT widoki, pocz_widok, kolumna_sort, kolejnosc_sort, czy_globalne_pref, typ_filtrowania, czy_auto_filtr,
           rozmiar_historii, szerokosc_okna, wysokosc_okna, rozmiar_czcionki
      FROM slu_ustawienia
     WHERE (kod_systemu, id_slow) IN ((p_system, p_slow), ('XXX', 'XXX')) AND id_uzytk IN (p_uzytk, -100)
     ORDER BY m_zapisu DESC
     LIMIT 1
$$;

CREATE FUNCTION slu_ZapiszUstawienia(p_system text, p_slow text, p_uzytk integer, p_widoki text, p_pocz_widok integer,
                                     p_kolumna_sort text, p_kolejnosc_sort integer, p_globalne_pref boolean,
                                     p_typ_filtrowania integer, p_auto_filtr boolean, p_rozmiar_historii integer,
                                     p_szerokosc integer, p_wysokosc integer, p_rozmiar_czcionki integer)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO slu_ustawienia
    VALUES (p_system, p_slow, p_uzytk, p_widoki, p_pocz_widok, p_kolumna_sort, p_kolejnosc_sort, p_globalne_pref,
            p_typ_filtrowania, p_auto_filtr, p_rozmiar_historii, p_szerokosc, p_wysokosc, p_rozmiar_czcionki)
    ON CONFLICT (kod_systemu, id_slow, id_uzytk) DO UPDATE
    SET (widoki, pocz_widok, kolumna_sort, kolejnosc_sort, czy_globalne_pref, typ_filtrowania, czy_auto_filtr,
         rozmiar_historii, szerokosc_okna, wysokosc_okna, rozmiar_czcionki, m_zapisu)
      = (p_widoki, p_pocz_widok, p_kolumna_sort, p_kolejnosc_sort, p_globalne_pref, p_typ_filtrowania, p_auto_filtr,
         p_rozmiar_historii, p_szerokosc, p_wysokosc, p_rozmiar_czcionki, clock_timestamp())
$$;

-- Puts the code on top of the user's recent choices and keeps the latest p_rozmiar of them.
CREATE FUNCTION slu_DodajDoHistorii(p_system text, p_slow text, p_uzytk integer, p_kod text, p_rozmiar integer)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO slu_poz_wybierane
    SELECT p_system, p_slow, p_uzytk, p_kod, coalesce(max(kolejnosc), 0) + 1
      FROM slu_poz_wybierane
     WHERE (kod_systemu, id_slow, id_uzytk) = (p_system, p_slow, p_uzytk)
    HAVING p_kod IS NOT NULL
    ON CONFLICT (kod_systemu, id_slow, id_uzytk, kod_pozycji) DO UPDATE SET kolejnosc = excluded.kolejnosc;

    DELETE FROM slu_poz_wybierane
     WHERE (kod_systemu, id_slow, id_uzytk) = (p_system, p_slow, p_uzytk)
       AND kod_pozycji IN (SELECT kod_pozycji FROM slu_poz_wybierane
                            WHERE (kod_systemu, id_slow, id_uzytk) = (p_system, p_slow, p_uzytk)
                            ORDER BY kolejnosc DESC OFFSET p_rozmiar);
$$;

-- True when the item was not on the list yet.
CREATE FUNCTION slu_DodajDoPreferowanych(p_system text, p_slow text, p_uzytk integer, p_kod text)
RETURNS boolean LANGUAGE sql STRICT AS $$
    WITH dodane AS (
        INSERT INTO slu_poz_preferowane VALUES (p_system, p_slow, p_uzytk, p_kod)
        ON CONFLICT DO NOTHING RETURNING 1)
    SELECT EXISTS (SELECT FROM dodane)
$$;

-- True when the item was on the list.
CREATE FUNCTION slu_UsunZPreferowanych(p_system text, p_slow text, p_uzytk integer, p_kod text)
RETURNS boolean LANGUAGE sql STRICT AS $$
    WITH usuniete AS (
        DELETE FROM slu_poz_preferowane
         WHERE (kod_systemu, id_slow, id_uzytk, kod_pozycji) = (p_system, p_slow, p_uzytk, p_kod)
        RETURNING 1)
    SELECT EXISTS (SELECT FROM usuniete)
$$;

-- The name of a dictionary's item, current or not, for use inside queries; NULL for an unknown dictionary or code.
-- The dictionary's parameters count as not given.
CREATE FUNCTION slu_nazwa(p_system text, p_slow text, p_kod text)
RETURNS varchar LANGUAGE plpgsql STABLE STRICT AS $$
DECLARE
    def        record;
    szukany    text := p_slow;
    poprzednie text[] := '{}';
    warunek    text := '';
    wynik      text;
BEGIN
    LOOP
        SELECT d.rodz_lok, d.lokalizacja, d.sprecyz_lok, d.naz_kol_kod, d.naz_kol_nazwa,
               nullif(f.wyrazenie, '') AS aktualne
          INTO def
          FROM slu_defin_sl d
          LEFT JOIN slu_filtr f
            ON (f.kod_systemu, f.id_slow, f.id_filtru) = (d.kod_systemu, d.id_slow, 'WAR_SEL_AKTUALNYCH')
         WHERE d.kod_systemu = p_system AND d.id_slow = szukany;
        IF NOT FOUND OR def.rodz_lok NOT IN ('T', 'C') OR szukany = ANY (poprzednie) THEN
            RETURN NULL;
        END IF;
        EXIT WHEN def.rodz_lok = 'T';
        warunek := warunek || coalesce(' AND (' || def.aktualne || ')', '');
        poprzednie := poprzednie || szukany;
        szukany := def.lokalizacja;
    END LOOP;

    -- Lists call this for every row, nearly always on a plain code list: that one needs no statement to be planned.
    IF warunek = '' AND (def.lokalizacja, def.naz_kol_kod, def.naz_kol_nazwa) = ('wart_kodowa', 'kod', 'nazwa')
       AND replace(def.sprecyz_lok, ' ', '') = 'slownik=' || quote_literal(szukany) THEN
        RETURN (SELECT nazwa FROM wart_kodowa WHERE slownik = szukany AND kod = p_kod);
    END IF;

    -- The code goes in as an untyped literal, which takes the column's type and so finds its index.
    BEGIN
        EXECUTE regexp_replace(
                    format('SELECT %s FROM %s sl WHERE (%s) %s AND %s = ', def.naz_kol_nazwa, def.lokalizacja,
                           coalesce(nullif(def.sprecyz_lok, ''), 'TRUE'), warunek,
                           regexp_replace(def.naz_kol_kod, '^\s*DISTINCT ', '')),
                    '(?<!:):par(1|2|3|User)\M', 'NULL', 'gi')
                || quote_literal(p_kod)
                || coalesce(' ORDER BY (' || regexp_replace(def.aktualne, '(?<!:):par(1|2|3|User)\M', 'NULL', 'gi')
                            || ') IS FALSE', '')
                || ' LIMIT 1'
           INTO wynik;
    EXCEPTION WHEN data_exception THEN
        RETURN NULL;  -- not a value of the code column's type
    END;
    RETURN wynik;
END
$$;

-- The same for a code that is held as a number.
CREATE FUNCTION slu_nazwa(p_system text, p_slow text, p_kod double precision)
RETURNS varchar LANGUAGE sql STABLE STRICT AS $$
    SELECT slu_nazwa(p_system, p_slow, p_kod::text)
$$;
