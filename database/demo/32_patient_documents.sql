-- One patient with documents of several kinds.

INSERT INTO pac_uprawnienia (id_pac, rodzaj, nr_dokumentu, data_wystawienia)
VALUES (37, 'ZK', 'PCK 1184/07', current_date - 900);

INSERT INTO pac_upowaznienia (id_pac, rodzaj, osoba_nii, osoba_telefon, data_od)
VALUES (37, 'I', 'Wrona Halina', '601 220 418', current_date - 200), (37, 'D', NULL, NULL, current_date - 200);

INSERT INTO inne_ubezp (id_pac, nazwa, umowa_nr, dt_od, dt_do)
VALUES (37, 'Polisa podróżna', 'PP/20931', current_date - 400, current_date - 35);
