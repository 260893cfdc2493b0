-- Code lists whose codes the program relies on. Names may be reworded; codes may not.

-- General.
SELECT setup.add_code_list('TAK_NIE_10', 'Tak / nie', '1=Tak | 0=Nie');
SELECT setup.add_code_list('TAK_NIE_TN', 'Tak / nie', 'T=Tak | N=Nie');
SELECT setup.add_code_list('ST_AKTUAL', 'Aktualność', 'A=Aktualny | N=Nieaktualny');
SELECT setup.add_code_list('MIESIACE', 'Miesiące',
    '1=Styczeń | 2=Luty | 3=Marzec | 4=Kwiecień | 5=Maj | 6=Czerwiec | 7=Lipiec | 8=Sierpień | 9=Wrzesień |
     10=Październik | 11=Listopad | 12=Grudzień');
SELECT setup.add_code_list('POLROCZE', 'Półrocza', '6=I półrocze | 12=II półrocze');
SELECT setup.add_code_list('RODZ_AUTOR_SWIADCZ', 'Rodzaje autoryzacji świadczeń',
    '1=kupony | 2=karty ubezpieczenia | 3=numery świadczeń');
SELECT setup.add_code_list('T_INSTYTUCJI', 'Typy instytucji', 'SWD=Świadczeniodawca | DST=Dostawca | KCH=Oddział NFZ');
SELECT setup.add_code_list('T_INSTYTUCJI_SWIAD', 'Rodzaje świadczeniodawców',
    'SWD=Świadczeniodawca | LAB=Laboratorium | PDG=Pracownia diagnostyczna | SZP=Szpital | RTR=Transport sanitarny');
SELECT setup.add_code_list('R_PERSONELU', 'Grupy zawodowe',
    '0=brak | 5=felczer | 7=higienistka szkolna | 8=higienistka stomatologiczna | 11=lekarz | 12=lekarz dentysta |
     18=pielęgniarka | 19=położna');

-- What a person or an institution is looked up by; the codes are dictionaries.
SELECT setup.add_code_list('CMBSLUTYPIDINST', 'Identyfikator instytucji',
    'QOLT&INST_KOD_SWIADCZ=Kod świadcz. | QOLT&INST_REGON=REGON | QOLT&INST_NIP=NIP | QOLT&INSTYTUCJA=ID.');
SELECT setup.add_code_list('CMBSLUTYPPAC', 'Identyfikator pacjenta',
    'QOLT&PACJENCI_PESEL=PESEL | QOLT&PACJENCI=ID | QOLT&PACJENCI_DODID=Dod. ID');
SELECT setup.add_code_list('CMBSLUTYPREAL', 'Identyfikator realizującego',
    'QOLT&UZYTK^PERS_NRP=Nr prawa | QOLT&UZYTK^PERS_PESEL=PESEL | QOLT&UZYTK^PERS=ID.');
SELECT setup.add_code_list('CMBSLUTYPZLEC', 'Identyfikator zlecającego',
    'QOLT&PERSONEL_NRP=Nr prawa | QOLT&PERSONEL_PESEL=PESEL | QOLT&PERSONEL=ID.');

-- Patients and their entitlements.
SELECT setup.add_code_list('PLEC', 'Płeć', 'M=Mężczyzna | K=Kobieta');
SELECT setup.add_code_list('PAC_UPOWAZNIENIE', 'Zakresy upoważnień',
    'I=Informacje o stanie zdrowia | D=Dokumentacja medyczna');
SELECT setup.add_code_list('PAC_R_DOK', 'Rodzaje identyfikatorów pacjenta',
    'P=PESEL | R=Numer ubezpieczenia UE | D=Dowód osobisty | T=Paszport | I=Inny dokument');
SELECT setup.add_code_list('ST_NR_PESEL', 'Status numeru PESEL',
    'N=Podany | B=Brak numeru PESEL | D=Noworodek | U=Osoba z kraju UE | C=Cudzoziemiec spoza UE');
SELECT setup.add_code_list('RODZ_DOK_UP', 'Rodzaje dokumentów UE',
    'C=Cert. zast. | E=EKUZ | F=Form. E | P=Potw. form. E');
SELECT setup.add_code_list('KASA_CHORYCH', 'Oddziały NFZ', '00=Brak oddziału | 099=Unia Europejska');
INSERT INTO wart_kodowa (slownik, kod, nazwa)
SELECT 'KASA_CHORYCH', kod_kasa_ch, split_part(nazwa, ' ', 1) FROM instytucja WHERE t_inst = 'KCH';
SELECT setup.add_code_list('UPRAWNIENIE_PO', 'Uprawnienia dodatkowe',
    '31C=Kobieta w ciąży lub połogu | 31D=Dziecko do 18 roku życia | 42MON=Żołnierz poszkodowany (MON) |
     42MSWIA=Funkcjonariusz poszkodowany (MSWiA) | 42MS=Funkcjonariusz Służby Więziennej | 47IB=Inwalida wojenny |
     47IW=Inwalida wojskowy | 47OR=Osoba represjonowana');

-- Scheduling and waiting queues.
SELECT setup.add_code_list('T_ZASOBU', 'Typy zasobów', 'OSO=Personel | MIE=Miejsce');
SELECT setup.add_code_list('PT_ZASOBU', 'Grupy zasobów',
    'LEK=Lekarz | PIE=Pielęgniarka | POL=Położna | XXX=Inny personel | GAB=Gabinet | PRA=Pracownia | INN=Inne miejsce');
UPDATE wart_kodowa SET grupa = CASE WHEN kod IN ('LEK', 'PIE', 'POL', 'XXX') THEN 'O' ELSE 'M' END
 WHERE slownik = 'PT_ZASOBU';
SELECT setup.add_code_list('TER_ST_DOST_TER', 'Statusy rezerwacji',
    'P=Zarezerwowana | G=Zarejestrowana | W=W trakcie | R=Zrealizowana | O=Odwołana');
SELECT setup.add_code_list('KOL_CZY_USUNIETE', 'Stan kolejki', 'N=Aktywna | T=Usunięta | U=Usunięcie potwierdzone');
SELECT setup.add_code_list('KS_OCZEK_PRZYP', 'Kategorie medyczne', 'P=Przypadek pilny | S=Przypadek stabilny');
SELECT setup.add_code_list('KS_OCZEK_R_KOLEJKI', 'Rodzaje kolejek', 'K=Do komórki organizacyjnej | P=Do procedury');

-- Visits.
SELECT setup.add_code_list('WIZYTA', 'Rodzaje wizyt',
    'P=POZ | S=Specjalistyczna | R=Ratownictwo medyczne | X=Inna | H=Hospitalizacja');
SELECT setup.add_code_list('WIZYTA_G', 'Rodzaje wizyt w gabinecie',
    'P=POZ | S=Specjalistyczna | X=Komercyjna | H=Hospitalizacja');
SELECT setup.add_code_list('TRYB_PRZYJECIA', 'Przyjęcie',
    'B=Bez skierowania | K=Bez skierowania - kontynuacja | S=Ze skierowaniem | Q=Kontynuacja skierowania');
SELECT setup.add_code_list('TRYB_PRZYJ_AMB', 'Tryby przyjęcia',
    '0=Nie dotyczy (POZ) | 1=Przyjęcie planowe | 4=Ze skierowaniem | 5=Bez skierowania');
SELECT setup.add_code_list('FUN_OCH_ZDR_WERSJA', 'Wersje kodów świadczeń', '1=Wersja 1 | 2=Wersja 2');
SELECT setup.add_code_list('KLASYF_CH', 'Klasyfikacje chorób', 'ICD10=ICD-10 | ZZZ=Własna');
SELECT setup.add_code_list('EDYCJA_ICD9', 'Edycje ICD-9', 'ICD9=3.x | ICD94=4.x');
SELECT setup.add_code_list('KLASYF_PROC', 'Klasyfikacje procedur', 'ICD9=ICD-9 edycja 3 | ICD94=ICD-9 edycja 4');
UPDATE wart_kodowa SET kod_mnem = CASE kod WHEN 'ICD9' THEN 'ICD93' ELSE kod END WHERE slownik = 'KLASYF_PROC';
SELECT setup.add_code_list('GRUPY_DYSPAN', 'Grupy dyspanseryjne',
    '10.01=Gruźlica | 10.02=Nowotwory | 10.03=Choroby tarczycy | 10.04=Cukrzyca | 10.05=Niedokrwistości |
     10.06=Choroby układu nerwowego i naczyń mózgowych | 10.07=Choroby układu krążenia |
     10.08=Przewlekłe choroby dolnych dróg oddechowych | 10.09=Choroba wrzodowa |
     10.10=Przewlekłe choroby układu trawiennego | 10.11=Choroby układu moczowego |
     10.12=Choroby układu mięśniowo-kostnego');
SELECT setup.add_code_list('KOD_NIEZDOLNOSCI', 'Kody niezdolności do pracy', 'A=A | B=B | C=C | D=D | E=E');
SELECT setup.add_code_list('ZWOL_ZALECENIA', 'Wskazania lekarskie', '1=chory powinien leżeć | 2=chory może chodzić');

-- Prescriptions and referrals.
SELECT setup.add_code_list('ADNOTACJA_REC', 'Adnotacje na recepcie', 'A=pro auctore | F=pro familia');
SELECT setup.add_code_list('RECEPTA_UPRAW', 'Uprawnienia na recepcie',
    'X=Brak uprawnień | AZ=Pracownik narażony na azbest | IB=Inwalida wojenny | IW=Inwalida wojskowy |
     PO=Powszechny obowiązek obrony | WP=Żołnierz | ZK=Zasłużony honorowy dawca krwi | IN=Inna osoba uprawniona |
     DN=Nieubezpieczone dziecko | CN=Nieubezpieczona kobieta w ciąży lub połogu');
SELECT setup.add_code_list('RECEPTA_PLATNIK', 'Płatnicy recept', 'X=Brak');
INSERT INTO wart_kodowa (slownik, kod, nazwa)
SELECT 'RECEPTA_PLATNIK', kod, nazwa FROM wart_kodowa WHERE slownik = 'KASA_CHORYCH' AND kod <> '099'
UNION ALL
SELECT 'RECEPTA_PLATNIK', kod_kraju, nazwa FROM rum_sl_kraje WHERE kod_kraju <> 'PL';
-- kod_mnem is what the prescription shows; grupa orders the levels from the cheapest.
SELECT setup.add_code_list('REC_ODPLATNOSC', 'Odpłatności', '');
INSERT INTO wart_kodowa (slownik, kod, nazwa, kod_mnem, grupa) VALUES
    ('REC_ODPLATNOSC', 'B', 'Bezpłatny', 'B', '1'),
    ('REC_ODPLATNOSC', 'R', 'Ryczałt', 'R', '2'),
    ('REC_ODPLATNOSC', '30', '30%', '30%', '3'),
    ('REC_ODPLATNOSC', '50', '50%', '50%', '4'),
    ('REC_ODPLATNOSC', 'PP', '100%', '100%', '5'),
    ('REC_ODPLATNOSC', 'P', 'P', 'P', '6'),
    ('REC_ODPLATNOSC', 'X', 'X', 'X', '7');
SELECT setup.add_code_list('RODZAJ_SKIER', 'Rodzaje skierowań',
    'BDXXX=Skierowanie na badanie diagnostyczne | BLXXX=Skierowanie na badania laboratoryjne |
     KNXXX=Skierowanie do specjalisty | SKSZP=Skierowanie do szpitala | RHXXX=Skierowanie na zabiegi rehabilitacyjne |
     RHOGO=Skierowanie na rehabilitację ogólnoustrojową w ośrodku dziennym | SKPIE=Zlecenie do pielęgniarki/położnej |
     SKSAN=Skierowanie do sanatorium | TRZEW=Zlecenie na transport sanitarny |
     TRZEWPOZ=Zlecenie na transport sanitarny w POZ powyżej 120 km |
     ZAOPA=Zlecenie na zaopatrzenie w pomoce ortopedyczne i środki pomocnicze |
     ZAOPAMIES=Zlecenie na comiesięczne zaopatrzenie w środki pomocnicze | ZALEK=Zaświadczenie lekarskie |
     ZASTZ=Zaświadczenie o stanie zdrowia (druk ZUS N-9) |
     ZANPS=Zaświadczenie dla Zespołu ds. Orzekania o Niepełnosprawności |
     ZASZCZ=Zaświadczenie o badaniu przed szczepieniem | ZAKIE=Informacja dla lekarza kierującego |
     ODODM=Odmowa pacjenta');
SELECT setup.add_code_list('RODZ_SWIADCZ_UZDR', 'Rodzaje świadczeń uzdrowiskowych',
    'S=Leczenie szpitalne | N=Leczenie sanatoryjne | P=Leczenie ambulatoryjne | R=Rehabilitacja szpitalna |
     E=Rehabilitacja sanatoryjna');
SELECT setup.add_code_list('TYP_UZDROWISKA', 'Typy uzdrowisk', 'M=Nadmorskie | N=Nizinne | P=Podgórskie | G=Górskie');

-- Commercial services.
SELECT setup.add_code_list('ST_PLATNOSCI_PAC', 'Statusy płatności',
    'N=Do zapłaty | D=Do zwrotu | Z=Zapłacona | U=Zwrot | X=Nie dotyczy');
SELECT setup.add_code_list('KOM_OKRESY_LIMITU', 'Okresy limitu', 'M=Miesiąc | K=Kwartał | P=Półrocze | R=Rok');
SELECT setup.add_code_list('KOM_RODZAJ_UMOWY', 'Rodzaje umów', 'K=Z kontrahentem | I=Indywidualna');
SELECT setup.add_code_list('KOM_WARIANT_UMOWY', 'Warianty umów', 'O=Otwarta | Z=Zamknięta');

-- Declarations.
SELECT setup.add_code_list('POZ_PODTYP_DEKL', 'Miejsca złożenia deklaracji',
    'N=Nie dotyczy | U=Miejsce nauki ucznia | S=Miejsce nauki studenta | W=Miejsce służby wojskowej |
     P=Miejsce służby poborowego | O=Poborowy');
SELECT setup.add_code_list('SL_ST_EXP', 'Statusy eksportu',
    'A=Wprowadzona | E=Gotowa do eksportu | W=Wyeksportowana | O=Zmieniona po eksporcie | P=Potwierdzona |
     B=Odrzucona');
SELECT setup.add_code_list('SL_WAGA_PROBLEMU', 'Wagi problemów', 'B=Błąd | O=Ostrzeżenie | I=Informacja');
SELECT setup.add_code_list('POZ_RODZ_SPRAW', 'Rodzaje sprawozdań POZ',
    'Z=Załączniki miesięczne | B=Badania diagnostyczne | D=Deklaracje | P=Porady | 3=Załącznik nr 3 |
     4=Załącznik nr 4 | 5=Załącznik nr 5 | 6=Załącznik nr 6 | 7=Załącznik nr 7 | 3A=Załącznik nr 3a |
     3B=Załącznik nr 3b | 3A_NS=Załącznik nr 3a NŚPLiP | 3B_TS=Załącznik nr 3b NŚPLiP i TS | 3B_T=Załącznik nr 3b TS |
     4_NS=Załącznik nr 4 NiŚOZ');

-- The dental chart.
SELECT setup.add_code_list('DIAG3_ALG', 'Algorytmy krotności',
    '0=Rozpiętość | 1=Braki koron | 2=Zęby zdrowe, po 4 | 3=Zęby zdrowe, po 8');
SELECT setup.add_code_list('DIAG3_HALIGN', 'Położenie w poziomie', 'L=Do lewej | C=Na środku | P=Do prawej');
SELECT setup.add_code_list('DIAG3_RODZ_ELEM', 'Rodzaje elementów',
    'Z=Korona zęba | K=Korzeń | M=Element wielozębowy | F=Element swobodny');
SELECT setup.add_code_list('DIAG3_RODZ_OBRAZU', 'Rodzaje obrazów', 'E=Obraz elementu | S=Obraz symbolu | D=Deseń');
SELECT setup.add_code_list('DIAG3_RODZ_SYMB', 'Rodzaje symboli',
    'Z=Cały ząb | P=Powierzchnia | W=Wypełnienie | M=Wielozębowy | F=Swobodny | S=Cała jama ustna');
SELECT setup.add_code_list('DIAG3_RODZ_UMSC', 'Rodzaje umiejscowień',
    '0=Ząb | 1=Ćwiartka | 2=Sekstant | 3=Szczęka | 4=Grupa czterech zębów | 5=Cała jama ustna');
SELECT setup.add_code_list('DIAG3_WAZN_ATR', 'Ważność atrybutu',
    '-=Bez ograniczeń | 1=1 miesiąc | 3=3 miesiące | 6=6 miesięcy | 12=12 miesięcy | 24=24 miesiące | 60=60 miesięcy');
SELECT setup.add_code_list('DIAG3_VALIGN', 'Położenie w pionie',
    'Z=Granica korony i korzenia | ZG=Brzeg korony | ZS=Środek korony | ZD=Podstawa korony | KG=Podstawa korzenia |
     KS=Środek korzenia | KD=Wierzchołek korzenia | G=Górna połowa | D=Dolna połowa');
UPDATE wart_kodowa SET grupa = CASE WHEN kod IN ('G', 'D') THEN 'S' ELSE 'X' END WHERE slownik = 'DIAG3_VALIGN';
SELECT setup.add_code_list('RUM_SW_UMIEJSC', 'Umiejscowienia',
    '00=Cała jama ustna | 01=Szczęka | 02=Żuchwa | 03=Sekstant górny prawy | 04=Sekstant górny przedni |
     05=Sekstant górny lewy | 06=Sekstant dolny lewy | 07=Sekstant dolny przedni | 08=Sekstant dolny prawy |
     10=Ćwiartka górna prawa | 20=Ćwiartka górna lewa | 30=Ćwiartka dolna lewa | 40=Ćwiartka dolna prawa |
     L=Strona lewa | P=Strona prawa | O=Obustronnie | ZD=Ząb dodatkowy');
-- dane_dod1 '0' marks a single tooth. Quadrants 5 to 8 are the milk teeth.
INSERT INTO wart_kodowa (slownik, kod, nazwa, dane_dod1)
SELECT 'RUM_SW_UMIEJSC', 10 * quadrant + tooth, 'Ząb ' || 10 * quadrant + tooth, '0'
  FROM generate_series(1, 8) quadrant, generate_series(1, CASE WHEN quadrant <= 4 THEN 8 ELSE 5 END) tooth;

-- Lists that fill as the clinic works or imports the payer's files.
SELECT setup.add_code_list('PORADNIA_SPEC', 'Poradnie specjalistyczne', '');
SELECT setup.add_code_list('ODDZIAL_SZPIT', 'Oddziały szpitalne', '');
SELECT setup.add_code_list('DEKLARACJE_MAILE', 'Adresy e-mail instalacji', '');
SELECT setup.add_code_list('PANSTWO_UE_KSSWD', 'Kody państw na rachunku', '');
SELECT setup.add_code_list('POZ_FTP_SYGN', 'Pliki słowników na serwerze FTP', '');
-- The groups of the additional primary-care services, named on the visit and in the reports.
SELECT setup.add_code_list('POZ_TYP_SWIAD', 'Grupy świadczeń dodatkowych POZ', '');
SELECT setup.add_code_list('PRH_GR_SUBST', 'Grupy substancji', '');
SELECT setup.add_code_list('PRH_JEDN_MIARY', 'Jednostki miary', '');
SELECT setup.add_code_list('RODZAJE_SWIAD', 'Rodzaje świadczeń', '');
