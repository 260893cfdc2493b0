-- The first rows of the dictionaries that only the payer's general package fills: the communes and localities of
-- some of the largest cities and a few diagnoses of everyday practice, so that a new installation can register a
-- patient and a visit before its first package arrives. The package updates them by their codes.

INSERT INTO teryt (kod, nazwa, x_nazwa, rodzaj, x_rodzaj) VALUES
    ('1261011', 'Kraków', 'Kraków', 'G', 'gmina miejska'),
    ('0264011', 'Wrocław', 'Wrocław', 'G', 'gmina miejska'),
    ('3064011', 'Poznań', 'Poznań', 'G', 'gmina miejska'),
    ('2261011', 'Gdańsk', 'Gdańsk', 'G', 'gmina miejska');

INSERT INTO miejscowosc (kod_miejsc, kod_gminy, nazwa) VALUES
    ('0950463', '1261011', 'Kraków'), ('0986283', '0264011', 'Wrocław'), ('0969400', '3064011', 'Poznań'),
    ('0933016', '2261011', 'Gdańsk');

INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa)
SELECT 'ICD10', code, name FROM (VALUES
    ('Z00.0', 'Ogólne badanie lekarskie'),
    ('J02.9', 'Ostre zapalenie gardła, nieokreślone'),
    ('J45.9', 'Astma oskrzelowa, nieokreślona'),
    ('E78.0', 'Czysta hipercholesterolemia'),
    ('K21.9', 'Refluks żołądkowo-przełykowy bez zapalenia przełyku'),
    ('K29.7', 'Zapalenie żołądka, nieokreślone')
) AS seeds (code, name);
