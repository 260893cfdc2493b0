-- What users may read but not change: accounts and rights, and the tables whose rows hold SQL that other users run.

REVOKE INSERT, UPDATE, DELETE
    ON dbap_uzytkownicy, dbap_prawa, dbap_grupy, dbap_sklad_grupy, dbap_user_grupy, dbap_user_prawa, dbap_upr_dane,
       v_dbap_prawa, pgu_systems, kfg_parametr, slu_defin_sl, slu_filtr, slu_view_folfil,
       wp_operator, wp_walidacja, wp_walidacja_pole, wp_walidacja_warunek
  FROM tavrel_users;

-- The record of logons only grows.
REVOKE UPDATE, DELETE ON log_zapisy FROM tavrel_users;
