-- STARTER SETS of what no import brings: examples to begin with, for the clinic to check against the current
-- regulations and to extend.

INSERT INTO szczepienie_rodzaj (kod, nazwa) VALUES
    ('BCG', 'Gruźlica'), ('WZWB', 'Wirusowe zapalenie wątroby typu B'), ('DTP', 'Błonica, tężec, krztusiec'),
    ('IPV', 'Poliomyelitis'), ('HIB', 'Haemophilus influenzae typu b'), ('MMR', 'Odra, świnka, różyczka'),
    ('GRYPA', 'Grypa');

-- Each list holds the ages, in months, at which the doses are due.
INSERT INTO szczepienie_kal (kod_szczep, nr_dawki, termin)
SELECT vaccine, dose, age
  FROM (VALUES ('BCG', '{0}'::integer[]), ('WZWB', '{0,2,7}'), ('DTP', '{2,4,6,16}'), ('IPV', '{4,6,16}'),
               ('HIB', '{2,4,6,16}'), ('MMR', '{13,72}')) calendar (vaccine, ages),
       unnest(ages) WITH ORDINALITY doses (age, dose);

INSERT INTO zaopatrzenie_przedmioty (kod, rodzaj, nazwa) VALUES
    ('9151.01', 'PO', 'Kula łokciowa'), ('9151.04', 'PO', 'Balkonik'), ('9161.01', 'PO', 'Wózek inwalidzki ręczny'),
    ('9221.01', 'SP', 'Soczewka okularowa korekcyjna'), ('9231.01', 'SP', 'Aparat słuchowy'),
    ('9341.01', 'SP', 'Cewniki urologiczne'), ('9394.01', 'SP', 'Pieluchomajtki');

INSERT INTO badania_lab (id_badania, grupa, nazwa, zalecenia) VALUES
    (-1, 'Hematologia', 'Morfologia krwi obwodowej', NULL),
    (-2, 'Hematologia', 'Odczyn opadania krwinek czerwonych (OB)', NULL),
    (-3, 'Biochemia', 'Glukoza', 'Na czczo.'),
    (-4, 'Biochemia', 'Cholesterol całkowity', 'Na czczo.'),
    (-5, 'Biochemia', 'Kreatynina', NULL),
    (-6, 'Biochemia', 'Aminotransferaza alaninowa (ALT)', NULL),
    (-7, 'Biochemia', 'Białko C-reaktywne (CRP)', NULL),
    (-8, 'Biochemia', 'Potas', NULL),
    (-9, 'Hormony', 'Hormon tyreotropowy (TSH)', NULL),
    (-10, 'Mocz', 'Ogólne badanie moczu', 'Pierwszy poranny mocz ze środkowego strumienia.');

INSERT INTO badania_diag (id_badania, grupa, nazwa, opis_przyg_przed_zab) VALUES
    (-1, 'Elektrokardiografia', 'EKG spoczynkowe', NULL),
    (-2, 'Radiologia', 'RTG klatki piersiowej', NULL),
    (-3, 'Radiologia', 'RTG kręgosłupa', NULL),
    (-4, 'Ultrasonografia', 'USG jamy brzusznej', 'Na czczo, z pełnym pęcherzem.'),
    (-5, 'Badania czynnościowe', 'Spirometria', NULL);

INSERT INTO ms_typ_szkoly (kod, nazwa) VALUES
    ('00003', 'Szkoła podstawowa'), ('00014', 'Liceum ogólnokształcące'), ('00016', 'Technikum');

INSERT INTO slu_teksty (id_tekstu, nazwa, tresc)
SELECT id, title, replace(entries, '|', E'\n')
  FROM (VALUES
    ('CZESTOSC_WYK_BADANIA', 'Częstość wykonania badania', 'jednorazowo|co tydzień|co miesiąc|co 3 miesiące'),
    ('OKOLICA_CIALA', 'Okolica ciała', 'kręgosłup szyjny|kręgosłup lędźwiowy|bark|kolano|biodro'),
    ('POMOC_RUCHOWA', 'Pomoc w poruszaniu się', 'laska|kule|balkonik|wózek inwalidzki'),
    ('JEDN_LEKU_W_OPAK', 'Jednostki leku w opakowaniu', 'tabl.|kaps.|amp.|sasz.|ml|g'),
    ('JEDN_DAWKOWANIA_LEKU', 'Jednostki dawkowania', 'tabl.|kaps.|amp.|sasz.|ml|kropli|dawka'),
    ('SPOSOB_PODANIA_LEKU', 'Sposób podania', 'doustnie|domięśniowo|podskórnie|wziewnie|na skórę'),
    ('CZAS_PODANIA_LEKU', 'Czas podania', 'rano|wieczorem|na czczo|po posiłku|przed snem'),
    ('LEK_UWAGI_ZALECENIA', 'Uwagi do leku', 'w razie bólu|do końca opakowania|popić szklanką wody'),
    ('JEDN_SUBST_CZYNNEJ', 'Jednostki substancji czynnej', 'mg|g|µg|j.m.'),
    ('PRZEBIEG_ZABIEGU', 'Przebieg zabiegu', 'bez powikłań'),
    ('RACH_OPIS_DOD', 'Opis dodatkowy rachunku', 'art. 43 ust. 1 pkt 18 ustawy o podatku od towarów i usług')
  ) texts (id, title, entries);
