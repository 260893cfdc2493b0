-- The clinic itself and the issuer of its bills, both for the administrator to fill in, and the payer's branches.

INSERT INTO instytucja (id_inst, t_inst, nazwa) VALUES (-1, 'SWD', 'Przychodnia'), (-2, NULL, NULL);
INSERT INTO typy_inst (id_inst, kod_typu) VALUES (-1, 'SWD');

INSERT INTO instytucja (id_inst, t_inst, kod_kasa_ch, nazwa, adr_miejsc)
SELECT id, 'KCH', to_char(id, 'FM00'), region || ' Oddział Wojewódzki NFZ', seat
  FROM (VALUES (1, 'Dolnośląski', 'Wrocław'), (2, 'Kujawsko-Pomorski', 'Bydgoszcz'), (3, 'Lubelski', 'Lublin'),
               (4, 'Lubuski', 'Zielona Góra'), (5, 'Łódzki', 'Łódź'), (6, 'Małopolski', 'Kraków'),
               (7, 'Mazowiecki', 'Warszawa'), (8, 'Opolski', 'Opole'), (9, 'Podkarpacki', 'Rzeszów'),
               (10, 'Podlaski', 'Białystok'), (11, 'Pomorski', 'Gdańsk'), (12, 'Śląski', 'Katowice'),
               (13, 'Świętokrzyski', 'Kielce'), (14, 'Warmińsko-Mazurski', 'Olsztyn'), (15, 'Wielkopolski', 'Poznań'),
               (16, 'Zachodniopomorski', 'Szczecin')) branch (id, region, seat);
