-- The administrator's functions for units, staff, prescription numbers and code lists. Each writes all the rows that
-- belong together. docs/installation.md shows them at work.

-- Gives a unit a book of a kind (AMB admissions, GLO main, ZAB procedures, RAT ambulance) and returns the book's id.
CREATE FUNCTION setup.add_book(unit text, kind text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    book text := (SELECT coalesce(max(try_to_int(idk_ksiegi)), 0) + 1 FROM ksiega);
BEGIN
    IF kind NOT IN ('AMB', 'GLO', 'ZAB', 'RAT') THEN
        RAISE 'Nieznany rodzaj księgi "%".', kind;
    END IF;
    INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nr_ksiegi, nazwa)
    VALUES (book, kind, book, (SELECT nazwa FROM jos WHERE idk_jos = unit));
    INSERT INTO ksiega_w_jos (idk_jos, idk_ksiegi) VALUES (unit, book);
    RETURN book;
END $$;

-- A unit's code at the payer for a whole year. Importing a contract does the same.
CREATE FUNCTION setup.set_payer_code(unit text, payer_code text, year integer) RETURNS void LANGUAGE sql AS $$
    DELETE FROM jos_kody_nfz WHERE idk_jos = unit AND rok = year;
    INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, kod_res_8, kod_res_7)
    VALUES (unit, payer_code, year, (SELECT specj_kom_org FROM ter_r_wydarz WHERE id_r_wyd = unit),
            (SELECT dom_nr_kom_org FROM ter_r_wydarz WHERE id_r_wyd = unit));
    INSERT INTO komorki_swiadcz (kod_nfz, rok, nazwa, kod_res_8, kod_res_7, kod_teryt, kod_poczt, miejscowosc, ulica)
    SELECT payer_code, year, j.nazwa, k.kod_res_8, k.kod_res_7, j.kod_teryt, j.adr_kod_poczt, j.adr_miejsc,
           j.adr_ulica_nr
      FROM jos j JOIN jos_kody_nfz k USING (idk_jos)
     WHERE j.idk_jos = unit AND k.rok = year
    ON CONFLICT DO NOTHING;
$$;

-- A unit at the clinic's address, with its visit type, its books and, when given, this year's code at the payer.
-- The two resort codes are part VII (the cell's number) and part VIII (its speciality).
CREATE FUNCTION setup.add_unit(unit text, short_code text, name text, resort_code_7 text, resort_code_8 text,
                               payer_code text DEFAULT NULL, books text[] DEFAULT '{AMB,ZAB}')
RETURNS void LANGUAGE sql AS $$
    INSERT INTO jos (idk_jos, kod_mnem, nazwa, nazwa_jedn_org, kod_resort5, kod_teryt, adr_ulica_nr, adr_kod_poczt,
                     adr_miejsc, telefon)
    SELECT unit, short_code, name, left(nazwa, 100), '01', kod_teryt, adr_ulica_nr, adr_kod_poczt, adr_miejsc,
           left(ofic_tel, 40)
      FROM instytucja WHERE id_inst = -1;
    INSERT INTO ter_r_wydarz (id_r_wyd, idk_jos, nazwa, dom_nr_kom_org, specj_kom_org)
    VALUES (unit, unit, name, resort_code_7, resort_code_8);
    SELECT setup.add_book(unit, kind) FROM unnest(books) kind;
    SELECT setup.set_payer_code(unit, payer_code, extract(YEAR FROM current_date)::integer)
     WHERE payer_code IS NOT NULL;
$$;

-- Makes a user a member of the medical staff, who can be booked, and returns id_lekarza. The profession is a code of
-- R_PERSONELU and the specialities are codes of SPECJALNOSC_PERS.
CREATE FUNCTION setup.add_staff(login text, profession text, licence text, pesel text DEFAULT NULL,
                                specialities text[] DEFAULT '{}') RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    account integer := setup.user_id(login);
    staff lekarz;
BEGIN
    INSERT INTO lekarz (kod_uz_dbap, nazwisko, imie, r_personelu, nr_prawa_zawodu, pesel)
    SELECT kod, nazwisko, imiona, profession, licence, pesel FROM dbap_uzytkownicy WHERE kod = account
    RETURNING * INTO staff;
    INSERT INTO lekarz_gr_zaw (id_lekarza, kod_g) VALUES (staff.id_lekarza, profession);
    INSERT INTO lekarz_spec (id_lekarza, kod) SELECT staff.id_lekarza, unnest(specialities);
    INSERT INTO zasob (idk_zas, kod_mnem, nazwa, nazwa_krotka, typ, podtyp, zas_uzy, id_lekarza)
    VALUES (upper(login), upper(login), staff.nazwisko || ' ' || staff.imie, left(staff.nazwisko, 32), 'OSO',
            CASE profession WHEN '11' THEN 'LEK' WHEN '12' THEN 'LEK' WHEN '18' THEN 'PIE' WHEN '19' THEN 'POL'
                            ELSE 'XXX' END,
            account, staff.id_lekarza);
    RETURN staff.id_lekarza;
END $$;

-- A pool of `count` prescription numbers from `first` on (20 or 22 digits), for one unit or for any. With a contract
-- it is the pool of that commercial contract. Returns id_puli.
CREATE FUNCTION setup.add_prescription_pool(login text, first text, count integer, unit text DEFAULT NULL,
                                            contract text DEFAULT NULL) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    pool integer;
    added integer;
BEGIN
    IF first IS DISTINCT FROM with_check_digit(left(first, -1),
                                               CASE length(first) WHEN 22 THEN ARRAY[7, 9, 1, 3]
                                                                  ELSE ARRAY[1, 3, 7, 9] END) THEN
        RAISE 'Numer recepty "%" ma błędną cyfrę kontrolną.', first;
    END IF;
    INSERT INTO pula_recept (id_uzytk, idk_jos, czy_poradnia, czy_komercyjna, nr_umowy)
    VALUES (setup.user_id(login), unit, true, contract IS NOT NULL, contract)
    RETURNING id_puli INTO pool;
    IF length(first) = 22 THEN
        PERFORM dodaj_do_puli_recept_22(pool, first, count);
    ELSE
        PERFORM dodaj_do_puli_recept(pool, first, count);
    END IF;

    SELECT count(*) INTO added FROM pula_recept_numery WHERE id_puli = pool;
    IF added < count THEN
        RAISE WARNING 'Dodano % z % numerów: pozostałe są już w puli albo zostały użyte.', added, count;
    END IF;
    RETURN pool;
END $$;

-- A plain code list with its dictionary. The items are written 'code=name | code=name'.
CREATE FUNCTION setup.add_code_list(list text, title text, items text) RETURNS void LANGUAGE sql AS $$
    INSERT INTO slu_defin_sl (id_slow, nazwa, lokalizacja, sprecyz_lok, naz_kol_kod, naz_kol_nazwa, wyr_sort_kod)
    VALUES (list, title, 'wart_kodowa', 'slownik = ' || quote_literal(list), 'kod', 'nazwa', 'try_to_int(kod), kod');
    INSERT INTO slu_filtr (id_slow, id_filtru, wyrazenie) VALUES (list, 'WAR_SEL_AKTUALNYCH', 'status = ''A''');
    INSERT INTO wart_kodowa (slownik, kod, nazwa)
    SELECT list, split_part(item, '=', 1), substr(item, strpos(item, '=') + 1)
      FROM regexp_split_to_table(btrim(items, E' \n'), '\s*\|\s*') item
     WHERE item <> '';
$$;

-- A dictionary over a table. Only rows that meet `fixed` belong to it; of those, only the `offered` ones can be chosen,
-- while a code that is already stored still finds its name. 20_dictionaries.sql says what the expressions may hold.
CREATE PROCEDURE setup.add_dictionary(id text, title text, location text, code text, name text,
                                      fixed text DEFAULT NULL, offered text DEFAULT NULL, edit_code text DEFAULT NULL,
                                      alt_name text DEFAULT NULL, description text DEFAULT NULL) LANGUAGE sql AS $$
    INSERT INTO slu_defin_sl (id_slow, nazwa, lokalizacja, naz_kol_kod, naz_kol_nazwa, sprecyz_lok, naz_kol_kod_mnem,
                              naz_kol_alt_nazwa, naz_kol_opis)
    VALUES (id, title, location, code, name, fixed, edit_code, alt_name, description);
    INSERT INTO slu_filtr (id_slow, id_filtru, wyrazenie)
    SELECT id, 'WAR_SEL_AKTUALNYCH', offered WHERE offered IS NOT NULL;
$$;
