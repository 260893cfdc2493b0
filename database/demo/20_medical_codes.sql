-- Common diagnoses, procedures and drugs. A real clinic imports the full classifications.

INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa)
SELECT 'ICD10', code, name FROM (VALUES
    ('A09', 'Biegunka i zapalenie żołądkowo-jelitowe o prawdopodobnie zakaźnym pochodzeniu'),
    ('B01.9', 'Ospa wietrzna bez powikłań'), ('D50.9', 'Niedokrwistość z niedoboru żelaza, nieokreślona'),
    ('E03.9', 'Niedoczynność tarczycy, nieokreślona'), ('E11', 'Cukrzyca insulinoniezależna'),
    ('E11.9', 'Cukrzyca insulinoniezależna bez powikłań'), ('E66.9', 'Otyłość, nieokreślona'),
    ('E78.0', 'Czysta hipercholesterolemia'), ('F41.2', 'Zaburzenia depresyjne i lękowe mieszane'),
    ('G43.9', 'Migrena, nieokreślona'), ('H10.9', 'Zapalenie spojówek, nieokreślone'),
    ('H66.9', 'Zapalenie ucha środkowego, nieokreślone'), ('I10', 'Samoistne (pierwotne) nadciśnienie'),
    ('I20.8', 'Inne postacie dusznicy bolesnej'), ('I25.1', 'Choroba serca w przebiegu miażdżycy'),
    ('I48', 'Migotanie i trzepotanie przedsionków'), ('I50.9', 'Niewydolność serca, nieokreślona'),
    ('J00', 'Ostre zapalenie nosa i gardła (przeziębienie)'), ('J01.9', 'Ostre zapalenie zatok, nieokreślone'),
    ('J02.9', 'Ostre zapalenie gardła, nieokreślone'), ('J03.9', 'Ostre zapalenie migdałków, nieokreślone'),
    ('J06.9', 'Ostre zakażenie górnych dróg oddechowych, nieokreślone'), ('J18.9', 'Zapalenie płuc, nieokreślone'),
    ('J20.9', 'Ostre zapalenie oskrzeli, nieokreślone'), ('J44.9', 'Przewlekła obturacyjna choroba płuc, nieokreślona'),
    ('J45.9', 'Astma oskrzelowa, nieokreślona'), ('K02.1', 'Próchnica zębiny'),
    ('K21.9', 'Refluks żołądkowo-przełykowy bez zapalenia przełyku'), ('K29.7', 'Zapalenie żołądka, nieokreślone'),
    ('L20.9', 'Atopowe zapalenie skóry, nieokreślone'), ('M17.9', 'Choroba zwyrodnieniowa stawów kolanowych'),
    ('M54.5', 'Ból okolicy lędźwiowo-krzyżowej'), ('N30.0', 'Ostre zapalenie pęcherza moczowego'),
    ('R05', 'Kaszel'), ('R10.4', 'Inny i nieokreślony ból brzucha'), ('R51', 'Ból głowy'),
    ('S93.4', 'Skręcenie i naderwanie stawu skokowego'), ('Z00.0', 'Ogólne badanie lekarskie'),
    ('Z34.9', 'Nadzór nad ciążą prawidłową, nieokreśloną'), ('Z76.0', 'Powtórne wydanie recepty')) disease (code, name)
ON CONFLICT DO NOTHING;

INSERT INTO kod_procmed (klasyf_proc, kod_proc, nazwa, poziom)
SELECT edition, code, name, 1 FROM unnest('{ICD9,ICD94}'::text[]) edition, (VALUES
    ('88.72', 'Diagnostyczna ultrasonografia serca'), ('88.76', 'Diagnostyczna ultrasonografia brzucha'),
    ('89.00', 'Porada lekarska, konsultacja, asysta'), ('89.41', 'Badanie wysiłkowe serca na bieżni ruchomej'),
    ('89.50', 'Ambulatoryjne monitorowanie czynności elektrycznej serca'), ('89.52', 'Elektrokardiogram'),
    ('93.57', 'Założenie opatrunku na ranę'), ('99.29', 'Wstrzyknięcie innych substancji leczniczych')
  ) item (code, name);
SELECT setup.set_setting('SYSTEM.KLASYF_PROC_MED', 'ICD94');

INSERT INTO badania_lab (grupa, nazwa) VALUES
    ('Biochemia', 'Hemoglobina glikowana (HbA1c)'), ('Biochemia', 'Witamina D3'), ('Biochemia', 'Ferrytyna');
INSERT INTO badania_diag (grupa, nazwa) VALUES
    ('Ultrasonografia', 'Echo serca'), ('Elektrokardiografia', 'Holter EKG'), ('Ultrasonografia', 'USG tarczycy');
INSERT INTO zabiegi_rehab (nazwa, liczba_powt_lub_czas, okolica_ciala, parametry) VALUES
    ('Laseroterapia punktowa', '10', 'kolano', '4 J/cm²'), ('Pole magnetyczne', '10', 'kręgosłup lędźwiowy', '15 min'),
    ('Ćwiczenia indywidualne', '10', NULL, '30 min'), ('Krioterapia miejscowa', '10', 'bark', '3 min');

INSERT INTO lek (nazwa, postac, dawka, pojemnosc_opak, jednostka, opakowanie, kod_grupy)
SELECT name, form, dose, size, unit, size || ' ' || unit, kind FROM (VALUES
    ('Azytromycyna', 'tabl. powl.', '500 mg', 3, 'tabl.', 'ANTYBIOTYKI'),
    ('Cefuroksym', 'tabl. powl.', '500 mg', 14, 'tabl.', 'ANTYBIOTYKI'),
    ('Furazydyna', 'tabl.', '50 mg', 30, 'tabl.', 'ANTYBIOTYKI'),
    ('Ibuprofen', 'tabl. powl.', '400 mg', 20, 'tabl.', 'BOL'),
    ('Naproksen', 'tabl.', '500 mg', 20, 'tabl.', 'BOL'),
    ('Paracetamol', 'tabl.', '500 mg', 20, 'tabl.', 'BOL'),
    ('Amlodypina', 'tabl.', '5 mg', 30, 'tabl.', 'KRAZENIE'),
    ('Atorwastatyna', 'tabl. powl.', '20 mg', 30, 'tabl.', 'KRAZENIE'),
    ('Bisoprolol', 'tabl. powl.', '5 mg', 30, 'tabl.', 'KRAZENIE'),
    ('Ramipryl', 'tabl.', '5 mg', 28, 'tabl.', 'KRAZENIE'),
    ('Salbutamol', 'aerozol wziewny', '100 µg', 200, 'dawek', 'ODDECH'),
    ('Metformina', 'tabl. powl.', '850 mg', 60, 'tabl.', 'METABOLIZM'),
    ('Pantoprazol', 'tabl. dojelitowe', '20 mg', 28, 'tabl.', 'METABOLIZM'),
    ('Lewotyroksyna', 'tabl.', '50 µg', 100, 'tabl.', 'INNE'),
    ('Szczepionka przeciw grypie', 'zawiesina do wstrzykiwań', '0,5 ml', 1, 'amp.', 'SZCZEPIONKI')
  ) drug (name, form, dose, size, unit, kind);
INSERT INTO lek (nazwa, czy_recepturowy, opis)
VALUES ('Maść z mocznikiem', '1', E'Ureae 10,0\nAquae purificatae 20,0\nEucerini ad 100,0\nM.f. unguentum');

INSERT INTO tekst_std (idk_zestawu, nazwa, tresc) VALUES
    ('WYWST', 'Bez dolegliwości', 'Nie zgłasza dolegliwości'),
    ('WYWST', 'Infekcja', 'Od kilku dni katar, kaszel i stan podgorączkowy'),
    ('BADFIZ', 'Płuca bez zmian', 'Nad polami płucnymi szmer pęcherzykowy prawidłowy'),
    ('BADFIZ', 'Serce bez zmian', 'Czynność serca miarowa, tony czyste'),
    ('BADFIZ', 'Brzuch bez zmian', 'Brzuch miękki, niebolesny, bez oporów patologicznych');
