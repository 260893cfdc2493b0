-- The state of a new installation.

INSERT INTO zainstal_skladnik (kod_systemu, kod_skladn_inst, wer_sys, dt_inst) VALUES
    ('QOLT', 'BD', '1', localtimestamp),
    ('UBM', 'BD_PHR', '0', NULL);

INSERT INTO pgu_systems (kod_systemu) VALUES ('QOLT');

-- The database's owner signs what is entered by SQL. The account has no rights in the program.
INSERT INTO dbap_uzytkownicy (kod, login, nazwa, nazwisko, imiona)
VALUES (1, session_user, 'System', 'System', 'Tavrel');
