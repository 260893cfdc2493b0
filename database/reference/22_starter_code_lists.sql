-- STARTER SETS. These lists belong to the payer or to the clinic. They hold just enough to begin work and are to be
-- replaced by the payer's current ones before anything is reported. Codes that the program relies on are pointed out.

-- The clinic's own.
SELECT setup.add_code_list('TER_POW_BLOK', 'Powody blokady',
    'URLOP=Urlop | ZWOLNIENIE=Zwolnienie lekarskie | SZKOLENIE=Szkolenie | INNY=Inny powód');
SELECT setup.add_code_list('R_WIZYTY', 'Kategorie wizyt',
    'PIERWSZA=Pierwszorazowa | KONTROLA=Kontrolna | RECEPTA=Recepturowa | BILANS=Bilans | SZCZEPIENIE=Szczepienie');
SELECT setup.add_code_list('GR_LEKU', 'Grupy leków',
    'ANTYBIOTYKI=Antybiotyki | BOL=Przeciwbólowe i przeciwzapalne | KRAZENIE=Układ krążenia | ODDECH=Układ oddechowy |
     METABOLIZM=Przewód pokarmowy i metabolizm | SZCZEPIONKI=Szczepionki | INNE=Inne');
SELECT setup.add_code_list('GRUPA_KRWI', 'Grupy krwi',
    '1=0 Rh+ | 2=0 Rh- | 3=A Rh+ | 4=A Rh- | 5=B Rh+ | 6=B Rh- | 7=AB Rh+ | 8=AB Rh-');
SELECT setup.add_code_list('NUMER_DAWKI', 'Dawki szczepień',
    '1=I dawka | 2=II dawka | 3=III dawka | 4=IV dawka | P=Dawka przypominająca');
-- The codes are numbers, and the names follow the word "przeciw".
SELECT setup.add_code_list('SZCZEPIENIA_OBOW', 'Szczepienia obowiązkowe',
    '1=gruźlicy | 2=wirusowemu zapaleniu wątroby typu B | 3=błonicy, tężcowi i krztuścowi | 4=poliomyelitis |
     5=odrze, śwince i różyczce | 6=zakażeniom Haemophilus influenzae typu b | 7=zakażeniom pneumokokowym');

-- Staff and cells. Part VIII of a resort code begins with 1 for a clinic and with 4 for a ward.
SELECT setup.add_code_list('SPECJALNOSC_PERS', 'Specjalności',
    '0701=anestezjologia i intensywna terapia | 0703=chirurgia ogólna | 0705=choroby wewnętrzne |
     0711=medycyna rodzinna | 0713=neurologia | 0714=okulistyka | 0718=pediatria | 0719=położnictwo i ginekologia |
     0748=kardiologia');
SELECT setup.add_code_list('KOD_RESORT8_SPEC_2', 'Kody resortowe cz. VIII',
    '0010=Poradnia lekarza POZ | 0032=Gabinet pielęgniarki POZ | 0034=Gabinet położnej POZ |
     1000=Poradnia chorób wewnętrznych | 1010=Poradnia alergologiczna | 1020=Poradnia diabetologiczna |
     1030=Poradnia endokrynologiczna | 1050=Poradnia gastroenterologiczna | 1100=Poradnia kardiologiczna |
     1130=Poradnia nefrologiczna | 1200=Poradnia dermatologiczna | 1220=Poradnia neurologiczna |
     1240=Poradnia onkologiczna | 1270=Poradnia gruźlicy i chorób płuc | 1280=Poradnia reumatologiczna |
     1300=Poradnia rehabilitacyjna | 1450=Poradnia położniczo-ginekologiczna | 1500=Poradnia chirurgii ogólnej |
     1580=Poradnia chirurgii urazowo-ortopedycznej | 1600=Poradnia okulistyczna | 1610=Poradnia otolaryngologiczna |
     1640=Poradnia urologiczna | 1700=Poradnia zdrowia psychicznego | 1800=Poradnia stomatologiczna |
     4000=Oddział chorób wewnętrznych | 4100=Oddział kardiologiczny | 4220=Oddział neurologiczny |
     4300=Oddział rehabilitacyjny | 4401=Oddział pediatryczny | 4450=Oddział położniczo-ginekologiczny |
     4500=Oddział chirurgiczny ogólny | 4580=Oddział chirurgii urazowo-ortopedycznej | 4700=Oddział psychiatryczny');

-- Entitlements. All the codes of the bases are relied on. Their numbers (dane_dod2) are the payer's: each must be
-- different and above 16, and that of UM must be 31.
SELECT setup.add_code_list('SL_PODST_UBEZP', 'Podstawy ubezpieczenia',
    'U=Ubezpieczony | UE=Przepisy o koordynacji (UE) | N=Decyzja wójta lub burmistrza | UM=Uprawniony bez oddziału |
     AL=Art. 12 pkt 2 (uzależnienie od alkoholu) | NA=Art. 12 pkt 3 (narkomania) |
     PS=Art. 12 pkt 4 (zdrowie psychiczne) | CU=Art. 12 pkt 5 (cudzoziemiec) | ZA=Art. 12 pkt 6 (choroby zakaźne) |
     RP=Art. 12 pkt 9 (Karta Polaka) | I=Art. 2 ust. 1 pkt 3 | UC=Uchodźca | CH=Uprawniony z tytułu choroby |
     EM=Emeryt lub rencista | IN=Inna');
UPDATE wart_kodowa SET dane_dod2 = 30 + array_position('{UM,AL,NA,PS,CU,ZA,RP,I,UC,CH,EM,U,UE,N,IN}', kod::text)
 WHERE slownik = 'SL_PODST_UBEZP';
-- dane_dod1 is the payer's title of the entitlement.
SELECT setup.add_code_list('UPRAWNIENIE', 'Uprawnienia', '');
INSERT INTO wart_kodowa (slownik, kod, nazwa, dane_dod1)
SELECT 'UPRAWNIENIE', kod, nazwa, kod FROM wart_kodowa WHERE slownik = 'SL_PODST_UBEZP';
SELECT setup.add_code_list('STATUS_KARTY', 'Przyczyny unieważnienia karty',
    '1=Zgubiona | 2=Skradziona | 3=Uszkodzona | 4=Wymieniona | 5=Zgon ubezpieczonego');
SELECT setup.add_code_list('DOK_UE_ART_PRAWNY', 'Artykuły rozporządzenia UE', '17=Art. 17 | 19=Art. 19 | 20=Art. 20');
UPDATE wart_kodowa SET kod_mnem = kod WHERE slownik = 'DOK_UE_ART_PRAWNY';
-- Relied on: P.
SELECT setup.add_code_list('STATUS_OSOBA_UE', 'Statusy osoby z UE',
    'P=Pracownik | E=Emeryt lub rencista | S=Student | R=Członek rodziny');

-- Waiting queues. Relied on: accuracy D and the reasons 0, 1, 5 and 9; dane_dod1 is the payer's code of a reason.
SELECT setup.add_code_list('KS_OCZEK_DOKL', 'Dokładność terminu', 'D=Dzień | T=Tydzień | M=Miesiąc');
SELECT setup.add_code_list('PLP_POWOD_DEZAKT', 'Powody skreślenia',
    '0=Aktywny | 1=Wykonanie świadczenia | 2=Rezygnacja pacjenta | 3=Zaprzestanie wykonywania świadczenia |
     5=Przeniesienie do innej kolejki | 6=Zgon pacjenta | 9=Inny');
UPDATE wart_kodowa SET dane_dod1 = nullif(kod, '0') WHERE slownik = 'PLP_POWOD_DEZAKT';
UPDATE slu_filtr SET wyrazenie = wyrazenie || ' AND (:par1 IS NULL OR CAST(:par1 AS date) BETWEEN dt_od AND dt_do)'
 WHERE id_slow = 'PLP_POWOD_DEZAKT';
SELECT setup.add_code_list('PLP_POWOD_DEZ_INNY', 'Inne powody skreślenia',
    '1=Niezgłoszenie się w terminie | 2=Wpis omyłkowy | 3=Ustanie wskazań');

-- Visits and stays. Relied on: ordering party S, session S, stay modes 1 and 3, service 1.1 and its type 2.
SELECT setup.add_code_list('TYP_ZLEC', 'Typy zleceniodawców',
    'S=Świadczeniodawca | L=Lekarz z prywatną praktyką | I=Inny');
SELECT setup.add_code_list('FUN_OCH_ZDR_KOD', 'Kody świadczeń (wersja 1)',
    '1.1=Leczenie stacjonarne | 1.2=Leczenie jednego dnia | 1.3=Leczenie ambulatoryjne | 1.4=Leczenie w domu');
SELECT setup.add_code_list('FUN_OCH_ZDR_KOD_2', 'Kody świadczeń',
    '0.1=Pobyt na oddziale szpitalnym | 0.2=Leczenie jednego dnia | 4.1=Porada lekarska POZ |
     4.2=Wizyta domowa lekarza POZ | 4.4=Porada specjalistyczna | 5.1=Wizyta pielęgniarki lub położnej');
SELECT setup.add_code_list('FUN_OCH_ZDR_PODTYP', 'Podtypy świadczeń', '1=Pierwszorazowe | 2=Kolejne');
SELECT setup.add_code_list('SESJA_TYP', 'Typy sesji', 'S=Sesja psychoterapii | T=Turnus');
SELECT setup.add_code_list('TRYB_HOSP', 'Tryby hospitalizacji', '1=Zwykła | 2=Planowa | 3=Jednodniowa');
SELECT setup.add_code_list('JEDN_KALK^PZH', 'Świadczenia zasadnicze',
    '1.1=Leczenie stacjonarne | 1.2=Leczenie jednego dnia');
SELECT setup.add_code_list('TYP_SWIADCZ^PZH', 'Typy świadczeń', '1=Diagnostyczne | 2=Lecznicze');
SELECT setup.add_code_list('ZLEC_TRANSPORTU', 'Zlecenia transportu', 'N=Bez transportu | T=Transport sanitarny');
SELECT setup.add_code_list('DYSFUNKCJE_PB', 'Dysfunkcje - badanie podmiotowe',
    '1=Ból | 2=Ograniczenie ruchomości | 3=Osłabienie siły mięśni');
SELECT setup.add_code_list('DYSFUNKCJE_DZ', 'Dysfunkcje u dzieci', '1=Motoryka | 2=Komunikacja | 3=Samoobsługa');
UPDATE wart_kodowa SET grupa = substr(slownik, 12, 1) WHERE slownik IN ('DYSFUNKCJE_PB', 'DYSFUNKCJE_DZ');
SELECT setup.add_code_list('RATOW_MIEJSCE', 'Miejsca zdarzenia',
    '1=W domu | 2=W miejscu publicznym | 3=W ruchu drogowym | 4=W pracy | 5=W szkole');
SELECT setup.add_code_list('RATOW_PRZYCZYNA', 'Przyczyny wyjazdu', '1=Wypadek | 2=Nagłe zachorowanie | 3=Inna');
SELECT setup.add_code_list('RATOW_PRZYJECIE', 'Przyjęcie do szpitala', '1=Przyjęty | 2=Odmowa przyjęcia');
SELECT setup.add_code_list('RATOW_T_ZAKONCZ', 'Tryby zakończenia',
    '1=Pozostawiony na miejscu | 2=Przewieziony do szpitala | 3=Przekazany innemu zespołowi | 9=Zgon');
SELECT setup.add_code_list('RATOW_ZGON', 'Zgon',
    '1=Przed przybyciem zespołu | 2=W trakcie czynności ratunkowych | 3=W trakcie transportu');

-- Settlement positions. All these ways of settling are relied on; the edit code is the percentage paid.
SELECT setup.add_code_list('PS_ROZL_SPEC', 'Sposoby rozliczenia',
    'N=Zwykły | ZG=Według wartości - zgoda płatnika | UE=Według wartości - pacjent z UE |
     SK=Według wartości - kalkulacja | UJ1=UJ1 | UJ2=UJ2 | UJ3=UJ3 | UW1=UW1 | UW2=UW2 | UW3=UW3 | UW4=UW4 | SZ1=SZ1 |
     WD1=WD1 | WD2=WD2 | ZD=ZD');
UPDATE wart_kodowa SET kod_mnem = '100' WHERE slownik = 'PS_ROZL_SPEC';
UPDATE slu_defin_sl SET naz_kol_kod_mnem = 'kod_mnem' WHERE id_slow IN ('PS_ROZL_SPEC', 'DOK_UE_ART_PRAWNY');
SELECT setup.add_code_list('KOD_POWIERZCHNI', 'Powierzchnie zęba',
    'M=Mezjalna | O=Żująca | D=Dystalna | B=Policzkowa | L=Językowa');
SELECT setup.add_code_list('KOD_EFEKT_1', 'Efekty leczenia', '1=Poprawa | 2=Bez zmian | 3=Pogorszenie');
SELECT setup.add_code_list('KOD_EFEKT_2', 'Efekty leczenia - ocena dodatkowa',
    '1=Kontynuacja leczenia | 2=Zakończenie leczenia');
SELECT setup.add_code_list('DIALIZ_PAC_TYP', 'Typy leczenia dializami', '1=Przewlekłe | 2=Ostre');
SELECT setup.add_code_list('DIALIZ_ID_LEKU', 'Leki w dializie', '1=Erytropoetyna | 2=Darbepoetyna');
SELECT setup.add_code_list('DIALIZ_JED_MIARY', 'Jednostki leków w dializie', '1=j.m. | 2=µg');
SELECT setup.add_code_list('TYP_ZGODY', 'Typy zgód', 'I=Indywidualna | O=Ogólna');
SELECT setup.add_code_list('SL_RODZAJ_PAKIETU', 'Rodzaje pakietów', 'P=Podstawowy | D=Dodatkowy');
-- Relied on: 00.
SELECT setup.add_code_list('SZAB_PRZYCZ_KOR', 'Przyczyny korekt',
    '00=Brak | 01=Zmiana danych świadczenia | 02=Usunięcie świadczenia');

-- Declarations. Relied on: verification Z and the four kinds of school.
SELECT setup.add_code_list('POZ_ST_WERYF', 'Statusy weryfikacji', 'Z=Zaliczona | N=Niezaliczona');
SELECT setup.add_code_list('SL_RODZAJ_SZKOL', 'Rodzaje szkół',
    'P=Publiczna | N=Niepubliczna | U=Niepubliczna z uprawnieniami | I=Inna');
SELECT setup.add_code_list('DEKL_WSK', 'Wskaźniki', '1=Wskaźnik 1 | 2=Wskaźnik 2');
SELECT setup.add_code_list('POZ_RACH_KRYTERIUM', 'Kryteria rozliczenia deklaracji', 'W=Wiek | D=Dom pomocy społecznej');
