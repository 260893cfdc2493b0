-- Views and functions that several dictionaries draw their items from.

-- The users who are medical staff.
CREATE VIEW v_uzytkownicy_personel AS
SELECT u.kod, u.nazwisko, u.imiona, l.nr_prawa_zawodu, l.pesel, u.status = 'A' AND l.czy_aktualny = 'A' AS czy_aktualny
  FROM dbap_uzytkownicy u
  JOIN lekarz l ON l.kod_uz_dbap = u.kod;

-- The payer's contracts that each unit works under.
CREATE VIEW v_umowy_komorek AS
SELECT DISTINCT k.idk_jos, m.umowa_rok, m.umowa_nr
  FROM ps_plan_miejsca m
  JOIN jos_kody_nfz k ON k.kod_nfz = m.kod_nfz AND k.rok = m.umowa_rok;

-- The working windows of a day, of one staff member or of all.
CREATE FUNCTION scheduled_windows(day date, staff text) RETURNS SETOF ter_wpis_grafik LANGUAGE sql STABLE AS $$
    SELECT * FROM ter_wpis_grafik
     WHERE dt_start >= day AND dt_start < day + 1 AND pow_niedost IS NULL AND (staff IS NULL OR idk_zas = staff)
$$;

-- The years from that of `day` to the current one, which is always among them.
CREATE FUNCTION years_since(day date) RETURNS SETOF integer LANGUAGE sql STABLE AS $$
    SELECT generate_series(extract(YEAR FROM least(day, current_date))::integer,
                           extract(YEAR FROM current_date)::integer)
$$;
