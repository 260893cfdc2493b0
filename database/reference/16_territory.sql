-- "No data" in an address, and the countries whose insurance is honoured. The payer's files bring the rest.

INSERT INTO teryt (kod, nazwa, x_nazwa, rodzaj) VALUES ('0000000', 'Brak danych', 'Brak danych', 'G');
INSERT INTO miejscowosc (kod_miejsc, kod_gminy, nazwa) VALUES ('0000000', '0000000', 'Nieznana');

INSERT INTO rum_sl_kraje (kod_kraju, nazwa) VALUES
    ('AT', 'Austria'), ('BE', 'Belgia'), ('BG', 'Bułgaria'), ('CH', 'Szwajcaria'), ('CY', 'Cypr'), ('CZ', 'Czechy'),
    ('DE', 'Niemcy'), ('DK', 'Dania'), ('EE', 'Estonia'), ('ES', 'Hiszpania'), ('FI', 'Finlandia'), ('FR', 'Francja'),
    ('GB', 'Wielka Brytania'), ('GR', 'Grecja'), ('HR', 'Chorwacja'), ('HU', 'Węgry'), ('IE', 'Irlandia'),
    ('IS', 'Islandia'), ('IT', 'Włochy'), ('LI', 'Liechtenstein'), ('LT', 'Litwa'), ('LU', 'Luksemburg'),
    ('LV', 'Łotwa'), ('MT', 'Malta'), ('NL', 'Holandia'), ('NO', 'Norwegia'), ('PL', 'Polska'), ('PT', 'Portugalia'),
    ('RO', 'Rumunia'), ('SE', 'Szwecja'), ('SI', 'Słowenia'), ('SK', 'Słowacja');
