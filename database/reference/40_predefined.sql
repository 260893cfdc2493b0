-- Rows that the program refers to by their codes.

INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nazwa) VALUES ('XXXXXX', 'XXX', 'Bez księgi');

-- A visit booked for the office, and not for a person, is led by this account.
INSERT INTO dbap_uzytkownicy (kod, nazwa, nazwisko, imiona) VALUES (2, 'Gabinet', 'Gabinet', '');
INSERT INTO zasob (idk_zas, kod_mnem, nazwa, nazwa_krotka, typ, podtyp, zas_uzy, czy_predef) VALUES
    ('GABINET', 'GABINET', 'Gabinet', 'Gabinet', 'OSO', 'XXX', 2, '1'),
    ('PRZYCH', 'PRZYCH', 'Przychodnia', 'Przychodnia', 'MIE', 'INN', NULL, '1'),
    ('WDOMU', 'WDOMU', 'Wizyta domowa', 'W domu', 'MIE', 'INN', NULL, '1');

INSERT INTO szczepienie_rodzaj (kod, nazwa) VALUES ('0', 'Inne (lek ze słownika)');

INSERT INTO poz_typ_dekl (kod_listy, nazwa) VALUES
    ('L', 'Lekarze'), ('P', 'Pielęgniarki'), ('O', 'Położne'), ('S', 'Medycyna szkolna'), ('C', 'KAOS-Cukrzyca'),
    ('H', 'KAOS-HIV');
INSERT INTO poz_st_dekl (kod_st_dekl, nazwa) VALUES
    ('0', 'aktywna'), ('1', 'wycofana'), ('3', 'wycofana z powodu scalenia lub odejścia ze szkoły'),
    ('6', 'wycofana z powodu zmiany danych'), ('12', 'wycofana w związku z pismem');

-- Pupils belong to the list of school medicine, the others to those of doctors, nurses and midwives.
INSERT INTO poz_typ_podop (typ_podop, nazwa) VALUES
    ('11', 'SI1'), ('12', 'SI2'), ('2', 'SII'), ('3A', 'SIIIA'), ('3B', 'SIIIB'), ('3C', 'SIIIC'), ('13A', 'SI3A'),
    ('13B', 'SI3B'), ('13C', 'SI3C'), ('DPS', 'Dom pomocy społecznej'), ('DSS', 'DSS'), ('DMD', 'DMD'), ('DPJ', 'DPJ'),
    ('OSW', 'OSW'), ('PPO', 'PPO'), ('MON', 'MON'), ('MS', 'MS'), ('MSWIA', 'MSWiA');
INSERT INTO poz_tpodop_tdek (kod_listy, typ_podop)
SELECT unnest(CASE WHEN typ_podop ~ '^[0-9]' THEN ARRAY['S'] ELSE ARRAY['L', 'P', 'O'] END), typ_podop
  FROM poz_typ_podop;
INSERT INTO poz_typ_podop (typ_podop, nazwa, st_aktual) VALUES ('1', 'SI', 'N');

-- Validation rules are entered by SQL; these are their groups and operators.
INSERT INTO wp_grupa (kod, nazwa) VALUES ('gabinet', 'Gabinet'), ('rozliczenia', 'Rozliczenia'), ('wizyty', 'Wizyty');
INSERT INTO wp_operator (kod, typ, nazwa, wyrazenie, quote)
SELECT kod, typ, nazwa, wyrazenie, quote
  FROM (VALUES ('EQ', 'równe', '{L} = {R}', 1), ('IN', 'na liście', '{L} IN ({R})', 2),
               ('N_IN', 'spoza listy', '{L} NOT IN ({R})', 2)) operator (kod, nazwa, wyrazenie, quote),
       unnest('{String,Integer,Float,FMTBCD,Date,DateTime}'::text[]) typ;

-- The last step of every export scheme.
INSERT INTO ekspmng_eksporty (id_eksportu, lp, rodzaj, status) VALUES (-1, 999999, 'BACKUP', 'T');
