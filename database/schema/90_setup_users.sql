-- The administrator's functions for accounts. docs/installation.md shows them at work.

-- Creates the login role, unless the server has it already, and its account in the given groups of rights.
CREATE FUNCTION setup.add_user(login text, surname text, given_names text, groups text[],
                               password_days integer DEFAULT NULL) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    account integer;
BEGIN
    BEGIN
        IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = add_user.login) THEN
            EXECUTE format('CREATE ROLE %I LOGIN IN ROLE tavrel_users', login);
        ELSIF NOT pg_has_role(login, 'tavrel_users', 'MEMBER') THEN
            EXECUTE format('GRANT tavrel_users TO %I', login);
        END IF;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN
        NULL; -- Another database of this server has just done the same.
    END;

    INSERT INTO dbap_uzytkownicy (login, nazwa, nazwisko, imiona, waznosc_hasla)
    VALUES (add_user.login, surname || ' ' || given_names, surname, given_names, password_days)
    RETURNING kod INTO account;
    INSERT INTO dbap_user_grupy (user_id, kod_grupy) SELECT account, unnest(groups);
    RETURN account;
END $$;

CREATE FUNCTION setup.user_id(login text) RETURNS integer LANGUAGE plpgsql STABLE AS $$
DECLARE
    account integer := (SELECT u.kod FROM dbap_uzytkownicy u WHERE u.login = user_id.login);
BEGIN
    IF account IS NULL THEN
        RAISE 'Nie ma użytkownika "%".', login;
    END IF;
    RETURN account;
END $$;

-- Sets a new password and starts its age afresh. The password may be given as a SCRAM verifier.
CREATE FUNCTION setup.set_password(login text, password text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    account integer := setup.user_id(login);
BEGIN
    IF coalesce(password, '') = '' THEN
        RAISE 'Hasło nie może być puste.';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', login, password);
    UPDATE dbap_uzytkownicy SET data_hasla = current_date WHERE kod = account;
END $$;

-- Grants or denies one functional right, whatever the user's groups say.
CREATE FUNCTION setup.set_right(login text, right_id integer, granted boolean) RETURNS void LANGUAGE sql AS $$
    INSERT INTO dbap_user_prawa (user_id, id_prawa, status)
    VALUES (setup.user_id(login), right_id, CASE WHEN granted THEN 'A' ELSE 'N' END)
    ON CONFLICT (user_id, id_prawa, typ_grupy) DO UPDATE SET status = excluded.status
$$;

-- Stores a setting for the whole installation, e.g. setup.set_setting('SYSTEM.WLASCIWY_ODDZIAL_NFZ', '07').
CREATE FUNCTION setup.set_setting(key text, value text) RETURNS void LANGUAGE sql AS $$
    INSERT INTO kfg_wart_param
    VALUES ('QOLT', upper(split_part(key, '.', 1)), upper(substr(key, strpos(key, '.') + 1)), 'X', 'X', value)
    ON CONFLICT ON CONSTRAINT kfg_wart_param_pkey DO UPDATE SET wartosc = excluded.wartosc
$$;
