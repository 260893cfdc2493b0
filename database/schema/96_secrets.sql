-- The installation's passwords and keys: the enciphered passwords of the mail, the FTP server and its proxy, the key
-- ring, the UBM archives and the enciphered dictionary packages, the key prefix that deciphers them, and the key rings
-- themselves. Any SQL client of a user reaches the tables, so the server itself keeps these rows from every user whose
-- work does not need them: only the rights of the exchange with the payer and of the installation's configuration see
-- or write them. The owner, who makes backups, sees everything.

-- The settings that hold a password or the key prefix.
CREATE FUNCTION kfg_czy_tajne(sekcja text, kod text) RETURNS boolean LANGUAGE sql IMMUTABLE
RETURN upper(sekcja) = 'SYSTEM'
   AND upper(kod) IN ('PREFIKS_KLUCZA', 'NFZMAIL\HASLO', 'FTP\PASSWORD', 'FTP\PROXYPASSWORD', 'NFZEXPIMP\HASLOKLUCZY',
                      'NFZEXPIMP\HASLOUBM', 'NFZEXPIMP\HASLOXSP1', 'NFZEXPIMP\HASLOXSP2');

-- Whether the logged-on user holds a right whose activities use the passwords: configuring the installation (20002),
-- exporting messages (21001), importing contracts (21002) and messages (21004), exchanging declarations (21005).
-- It runs as the owner, with a search path that no user's temporary objects can come before. It reads the tables of
-- rights, not their view, since a backup's pg_dump expands no view of ours while it reads a protected table.
CREATE FUNCTION kfg_dostep_do_hasel() RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = public, pg_temp
RETURN EXISTS (SELECT FROM dbap_prawa p
                 LEFT JOIN dbap_user_prawa own
                        ON (own.user_id, own.id_prawa, own.typ_grupy) = (get_dbap_user(), p.id_prawa, p.typ_grupy)
                WHERE p.typ_grupy = 'QOLT' AND p.id_prawa IN (20002, 21001, 21002, 21004, 21005)
                  AND coalesce(own.status,
                               CASE WHEN EXISTS (SELECT FROM dbap_user_grupy g JOIN dbap_sklad_grupy s USING (kod_grupy)
                                                  WHERE g.user_id = get_dbap_user() AND s.id_prawa = p.id_prawa
                                                    AND s.typ_grupy = p.typ_grupy)
                                    THEN 'A' ELSE 'N' END) = 'A');
REVOKE ALL ON FUNCTION kfg_dostep_do_hasel() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kfg_dostep_do_hasel() TO tavrel_users;

ALTER TABLE kfg_wart_param ENABLE ROW LEVEL SECURITY;
CREATE POLICY jawne_albo_uprawnieni ON kfg_wart_param
    USING (NOT kfg_czy_tajne(sekcja_kfg, kod_par_kfg) OR (SELECT kfg_dostep_do_hasel()))
    WITH CHECK (NOT kfg_czy_tajne(sekcja_kfg, kod_par_kfg) OR (SELECT kfg_dostep_do_hasel()));

ALTER TABLE lib_crypt_config ENABLE ROW LEVEL SECURITY;
CREATE POLICY uprawnieni ON lib_crypt_config
    USING ((SELECT kfg_dostep_do_hasel()))
    WITH CHECK ((SELECT kfg_dostep_do_hasel()));

-- The key prefix is made at installation (database/reference/50_settings.sql). Without it no stored password can be
-- read back, so it can be neither removed nor made short.
CREATE FUNCTION kfg_prefiks_zostaje() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        RAISE 'Nie można usunąć prefiksu klucza szyfrującego: bez niego nie da się odczytać zapisanych haseł.';
    END IF;
    IF length(coalesce(NEW.wartosc, '')) < 32 THEN
        RAISE 'Prefiks klucza szyfrującego musi mieć co najmniej 32 znaki.';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER prefiks_dlugi BEFORE INSERT OR UPDATE ON kfg_wart_param
    FOR EACH ROW WHEN (upper(NEW.sekcja_kfg) = 'SYSTEM' AND upper(NEW.kod_par_kfg) = 'PREFIKS_KLUCZA')
    EXECUTE FUNCTION kfg_prefiks_zostaje();
CREATE TRIGGER prefiks_zostaje BEFORE DELETE ON kfg_wart_param
    FOR EACH ROW WHEN (upper(OLD.sekcja_kfg) = 'SYSTEM' AND upper(OLD.kod_par_kfg) = 'PREFIKS_KLUCZA')
    EXECUTE FUNCTION kfg_prefiks_zostaje();
