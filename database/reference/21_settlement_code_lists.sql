-- Code lists of the settlement with the payer and of the messages exchanged with it. The program relies on the codes.

SELECT setup.add_code_list('PS_STATUS_POTW', 'Statusy potwierdzenia',
    'N=Nowa | W=Wysłana | P=Potwierdzona | B=Błędna | Z=Zatwierdzona');
SELECT setup.add_code_list('PS_STATUS_POZ_ROZL', 'Statusy pozycji',
    '10=Do wysłania (wszystkie) | 11=Nowa | 12=Do ponownego wysłania | 20=Wysłane (wszystkie) | 21=Wysłana |
     30=Potwierdzone (wszystkie) | 31=Potwierdzona | 32=Rozliczona | 40=Zatwierdzone (wszystkie) | 41=Zatwierdzona |
     50=Błędne (wszystkie) | 51=Błędna | 60=Usunięte i korekty (wszystkie) | 61=Usunięta | 62=Korekta');
SELECT setup.add_code_list('PS_STATUS_RACH', 'Statusy rachunku', 'W=Wprowadzony | Z=Zatwierdzony | A=Wycofany');
SELECT setup.add_code_list('PS_STATUS_SPRAW', 'Statusy sprawozdania', 'N=Otwarte | Z=Zamknięte');
SELECT setup.add_code_list('PS_OKRES_ROZL', 'Okresy rozliczeniowe', 'R=Rok | P=Półrocze | K=Kwartał | M=Miesiąc');
SELECT setup.add_code_list('PS_SCHEMAT_ROZL', 'Schematy rozliczania',
    'PWYK=Według wykonania | PLBN=Limit miesięczny | PLNR=Limit narastający');
SELECT setup.add_code_list('PS_CHEM_TYP_PARAM', 'Parametry dawki',
    'M=Masa ciała | P=Powierzchnia ciała | B=Bez parametru | I=Inny');
SELECT setup.add_code_list('NFZ_OC_STATUS', 'Rozliczenie z OC', 'R=Rozliczane z OC | Z=Zgłoszone do rozliczenia z OC');

SELECT setup.add_code_list('EKSPORT_RODZ', 'Rodzaje eksportu',
    'SWIAD=Świadczenia (I faza) | RRSWI=Rozliczenia (II faza) | DEKL=Deklaracje POZ | LIOCZ=Listy oczekujących |
     KOL=Kolejki oczekujących | ZBPOZ=Dane zbiorcze POZ | REF=Rachunek refundacyjny | FZX=Faktury zakupu leków |
     JGP=Dane dla grupera | BACKUP=Kopia zapasowa');
SELECT setup.add_code_list('EKSPORT_STATUS', 'Statusy eksportu', 'T=W trakcie | Z=Zakończony | B=Błąd');
SELECT setup.add_code_list('EKSPORT_STATUS_POT', 'Statusy potwierdzenia eksportu',
    'N=Bez potwierdzenia | A=Przerwany | 0=Odebrany | 1=Odebrany z problemem');
SELECT setup.add_code_list('IMPORT_STATUS', 'Statusy importu', 'T=W trakcie | O=Zaimportowany | B=Błąd');
SELECT setup.add_code_list('IMPORT_RODZ', 'Rodzaje importu',
    'UMX=Umowa | R_UMX=Szablony rachunków | P_ODB=Potwierdzenie odbioru | P_SWI=Potwierdzenie świadczeń |
     P_RSW=Potwierdzenie rozliczeń | Z_WDP=Weryfikacja deklaracji | Z_WDP_TV=Weryfikacja deklaracji (przekazana) |
     Z_RDP=Rozliczenie deklaracji | P_DEK=Potwierdzenie deklaracji | P_DEK_TV=Potwierdzenie deklaracji (przekazane) |
     R_PRD=Szablony rachunków za deklaracje | P_LIO=Potwierdzenie list oczekujących | FZZ=Potwierdzenie faktur |
     RECD=Numery recept | JGZ=Wyniki grupowania | MAS=Macierze sumowania | PGJ=Parametry grupera |
     PRH=Produkty handlowe | CZS=Słownik centralny | INS_UE=Instytucje UE | ICD9=Procedury ICD-9 |
     LKZ=Lista negatywna kart | UBM=Słownik leków');

SELECT setup.add_code_list('OKRES_EKSPORT', 'Okresy eksportu',
    'R=Rok | P=Półrocze | Q1=I kwartał | Q2=II kwartał | Q3=III kwartał | Q4=IV kwartał');
INSERT INTO wart_kodowa (slownik, kod, nazwa)
SELECT 'OKRES_EKSPORT', 'M' || lpad(kod, 2, '0'), nazwa FROM wart_kodowa WHERE slownik = 'MIESIACE'
UNION ALL
SELECT 'OKRES_EKSPORT', 'A' || to_char(2 * kod::integer - 2 + half, 'FM00'),
       format('%s - %s połowa', nazwa, repeat('I', half))
  FROM wart_kodowa, generate_series(1, 2) half WHERE slownik = 'MIESIACE';

-- The versions of each message; the dictionary WER_EKSP takes the list's name as its parameter.
INSERT INTO wart_kodowa (slownik, kod, nazwa)
SELECT 'WER_EKSP_' || message, version, version
  FROM (VALUES ('SWIAD', '3;1.2 3;1.3 4;1.4 5;1.5 5;2.0 6;3.0 6;4.0'), ('RRSWI', '1;1.2 1;1.4 1;1.5'),
               ('DEKL', '2;1.1 3;1.2 4;1.4 5;1.5'), ('LIOCZ', '2;1.1 3;1.2 4;1.3 5;1.5'), ('KOL', '1.0 1.03 1.04'),
               ('ZBPOZ', '2;1.2 3;1.3 3;1.4'), ('REF', '2.0 2.1 2.2 txt'), ('FZX', '1;1.01 1;1.02 1;1.04'),
               ('JGP', '1.1 1.2 1.5')) known (message, versions),
       string_to_table(versions, ' ') version;
