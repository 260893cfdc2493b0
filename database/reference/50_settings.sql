-- The settings that the editor offers, with their defaults. What a window only remembers for itself is not listed.

CREATE TEMPORARY TABLE setting (key text, scopes text, default_value text, dictionary text, name text,
                                description text);

INSERT INTO setting VALUES
    -- The installation.
    ('SYSTEM.ID_INSTALACJI', 'X', NULL, NULL,
     'Numer instalacji', 'Nadany przez płatnika; trafia do kuponów, deklaracji i komunikatów.'),
    ('SYSTEM.WLASCIWY_ODDZIAL_NFZ', 'X', NULL, 'PLATNIK', 'Właściwy oddział NFZ', NULL),
    ('SYSTEM.KOD_SWIADCZENIODAWCY', 'X', NULL, NULL, 'Kod świadczeniodawcy w NFZ', NULL),
    ('SYSTEM.ID_SYSTEMU', 'X', NULL, NULL, 'Identyfikator systemu nadawcy', NULL),
    ('SYSTEM.ID_SU', 'X', NULL, NULL, 'Identyfikator systemu użytkownika', NULL),
    ('SYSTEM.RODZ_AUTOR_SWIADCZ', 'SX', '1', NULL,
     'Rodzaj autoryzacji świadczeń', '1 - kupony, 2 - karty ubezpieczenia, 3 - numery świadczeń.'),
    ('SYSTEM.FORMAT_DATY', 'X', NULL, NULL, 'Format daty', 'Na przykład yyyy-mm-dd albo dd.mm.yyyy.'),
    ('SYSTEM.PREFIKS_KLUCZA', 'X', NULL, NULL,
     'Prefiks klucza szyfrującego', 'Po jego zmianie nie da się odczytać wcześniej zaszyfrowanych definicji.'),
    ('SYSTEM.KAT_TYMCZASOWY', 'SX', NULL, NULL, 'Folder plików tymczasowych', NULL),
    ('SYSTEM.KOPIA\FOLDER', 'SX', NULL, NULL, 'Folder kopii zapasowych', NULL),
    ('SYSTEM.KOPIA\FOLDER_DOD', 'SX', NULL, NULL, 'Folder plików dołączanych do kopii', NULL),
    ('SYSTEM.KOPIA\OKRES', 'X', NULL, NULL, 'Co ile dni przypominać o kopii zapasowej', NULL),
    -- Lists and printing.
    ('SYSTEM.ZAPAM_WYGLAD', 'SX', '0', 'TAK_NIE_10', 'Zapamiętuj wygląd okien', NULL),
    ('SYSTEM.SLU\AUTO_FILTR', 'USX', NULL, 'TAK_NIE_10', 'Filtruj słowniki podczas pisania', NULL),
    ('SYSTEM.SLU\DOMYSLNY_WIDOK', 'USX', '0', NULL, 'Widok początkowy słowników', NULL),
    ('ORGANIZACJA.PODZIAL_STRON', 'UX', NULL, 'TAK_NIE_10', 'Dziel listy na strony', NULL),
    ('ORGANIZACJA.PODZIAL_STRON_AUTO', 'UX', '1', 'TAK_NIE_10', 'Dopasuj stronę listy do okna', NULL),
    ('ORGANIZACJA.PODZIAL_STRON_ILOSC', 'UX', '100', NULL, 'Liczba wierszy na stronie listy', NULL),
    ('ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU', 'USX', '1', 'TAK_NIE_10', 'Pokazuj podgląd wydruku', NULL),
    -- Patients, registration and queues.
    ('SYSTEM.PAC_AUTO_LITERY', 'X', '1', 'TAK_NIE_10', 'Poprawiaj wielkość liter w danych pacjenta', NULL),
    ('SYSTEM.AUTONUM_ID_DOD', 'X', '0', 'TAK_NIE_10', 'Nadawaj pacjentom dodatkowy identyfikator', NULL),
    ('SYSTEM.AUTONUM_ID_DOD\BIEZ', 'X', NULL, NULL, 'Następny dodatkowy identyfikator pacjenta', NULL),
    ('ORGANIZACJA.WALID\PAC\WYM_PRZEDST_USTAW', 'UX', '0', 'TAK_NIE_10', 'Wymagaj przedstawiciela ustawowego', NULL),
    ('ORGANIZACJA.WALID\UE\FORMAT_POSW_E', 'X', NULL, NULL, 'Format numeru poświadczenia formularza E', NULL),
    ('ORGANIZACJA.REJESTRACJA\INFO_BRAK_PRZ_UST', 'UX', '0', 'TAK_NIE_10',
     'Informuj o braku przedstawiciela ustawowego', NULL),
    ('ORGANIZACJA.REJESTRACJA\INFO_BRAK_UPOW_PAC', 'UX', '0', 'TAK_NIE_10',
     'Informuj o braku upoważnień pacjenta', NULL),
    ('ORGANIZACJA.DOM\TYP_WIZYTY', 'X', 'P', 'WIZYTA_G', 'Domyślny rodzaj wizyty', NULL),
    ('ORGANIZACJA.DOM\LEKARZ', 'U', NULL, 'LEKARZ', 'Domyślny lekarz', NULL),
    ('ORGANIZACJA.KOLEJKA_WIELE_POZ_PAC', 'UX', '0', 'TAK_NIE_10', 'Pozwalaj na wiele wpisów pacjenta w kolejce', NULL),
    ('ORGANIZACJA.AUTO_WYKR_Z_KOLEJKI', 'X', '0', 'TAK_NIE_10', 'Proponuj skreślenie z kolejki po wizycie', NULL),
    -- The office.
    ('ORGANIZACJA.GABINET\AUTO_GEN_KUPON', 'X', '1', 'TAK_NIE_10', 'Dobieraj kupon do wizyty automatycznie', NULL),
    ('ORGANIZACJA.GABINET\PRZYCISKI_WIZ', 'UX', NULL, NULL,
     'Przyciski na stronie wizyty', 'Kolejność i widoczność, na przykład W_BLAB=1^W_BDIAG=0.'),
    ('ORGANIZACJA.GABINET\PRZYCISKI_DANEMED', 'UX', NULL, NULL,
     'Przyciski danych medycznych', 'Kolejność i widoczność, na przykład D_ROZP=1^D_SAN=0.'),
    ('ORGANIZACJA.GABINET\PRZYCISKI_SKIER', 'UX', NULL, NULL,
     'Przyciski skierowań', 'Kolejność i widoczność, na przykład S_BLAB=1^S_SAN=0.'),
    ('ORGANIZACJA.GABINET\PRZYCISKI_REC', 'UX', NULL, NULL,
     'Przyciski recept', 'Kolejność i widoczność, na przykład R_STALE=1^R_BAZYL=0.'),
    ('ORGANIZACJA.HISTORIA_WIZYT\KOLEJNOSC', 'USX', '0', 'TAK_NIE_10', 'Historia wizyt od najstarszej', NULL),
    ('ORGANIZACJA.HISTORIA_WIZYT\OKRES', 'USX', '0', NULL, 'Okres historii wizyt w dniach', '0 - cała historia.'),
    ('ORGANIZACJA.TEKST_STD\DOLACZ_NAZWE_FOLDERU', 'UX', '1', 'TAK_NIE_10',
     'Poprzedzaj opis badania nazwą folderu', NULL),
    ('ORGANIZACJA.WYNIK\KOPIUJ_ZALACZNIKI', 'USX', '1', 'TAK_NIE_10', 'Zapisuj załączniki w bazie danych', NULL),
    ('ORGANIZACJA.ZALECENIA\ROZMIAR_CZCIONKI', 'UX', NULL, NULL, 'Rozmiar czcionki zaleceń', 'Od 8 do 14.'),
    ('ORGANIZACJA.ZWOLNIENIE_WERSJA', 'USX', '1', NULL, 'Wersja druku zwolnienia', '1 albo 2.'),
    ('ORGANIZACJA.ZWOLNIENIE_WYMIARY', 'USX', NULL, NULL,
     'Przesunięcie nadruku zwolnienia', 'Od lewej i od góry, na przykład L=2^T=-1.'),
    ('SYSTEM.KLASYF_PROC_MED', 'X', 'ICD94', 'EDYCJA_ICD9', 'Edycja klasyfikacji procedur', NULL),
    ('SYSTEM.AUTONUM\SKIER', 'X', '1', 'TAK_NIE_10', 'Numeruj skierowania automatycznie', NULL),
    ('ORGANIZACJA.SKIER\DRUKUJ_DANE_LEKARZA', 'USX', '0', 'TAK_NIE_10', 'Skierowanie: drukuj dane lekarza', NULL),
    ('ORGANIZACJA.SKIER\DRUKUJ_KOD_RES_8', 'USX', '0', 'TAK_NIE_10',
     'Skierowanie: drukuj kod resortowy cz. VIII', NULL),
    ('ORGANIZACJA.SKIER\DRUKUJ_REGON', 'USX', '0', 'TAK_NIE_10', 'Skierowanie: drukuj REGON', NULL),
    -- Drugs and prescriptions.
    ('SYSTEM.BAZYL_WLACZ', 'SX', '0', 'TAK_NIE_10', 'Korzystaj z bazy leków BAZYL', NULL),
    ('SYSTEM.BAZYL', 'SX', NULL, NULL, 'Folder bazy leków BAZYL', NULL),
    ('SYSTEM.BAZYL\BUFOROWANIE', 'SX', '0', 'TAK_NIE_10', 'Czytaj bazę BAZYL z bazy danych', NULL),
    ('SYSTEM.PHARMINDEX_WLACZ', 'SX', '0', 'TAK_NIE_10', 'Korzystaj z bazy leków Pharmindex', NULL),
    ('SYSTEM.SLU_LEK_FILTR_ZNAK', 'USX', NULL, NULL, 'Liczba znaków potrzebna do wyszukania leku', NULL),
    ('ORGANIZACJA.RECEPTA_WYMIARY', 'USX', NULL, NULL,
     'Recepta: położenie i wymiary', 'W milimetrach: W=L^A=100^P=75^1=32^2=39^3=100^4=35^M=5.'),
    ('ORGANIZACJA.RECEPTA\LICZBA_LEKOW', 'UX', '5', NULL, 'Recepta: największa liczba leków', 'Od 1 do 5.'),
    ('ORGANIZACJA.RECEPTA\DRUK_SPOSOB', 'USX', 'WYDRUK', NULL,
     'Recepta: sposób druku', 'WYDRUK - cały druk, NADRUK - na gotowym formularzu.'),
    ('ORGANIZACJA.RECEPTA\NOWY_WZOR', 'USX', '0', 'TAK_NIE_10', 'Recepta: nowy wzór', NULL),
    ('ORGANIZACJA.RECEPTA\ODPL_ROZP_08032012', 'USX', '0', 'TAK_NIE_10',
     'Recepta: odpłatność według rozporządzenia z 8 marca 2012', NULL),
    ('ORGANIZACJA.RECEPTA\RECEPTA_BEZ_NUMERU', 'USX', '0', 'TAK_NIE_10', 'Recepta: domyślnie bez numeru', NULL),
    ('ORGANIZACJA.RECEPTA\CZY_ILOSC_SUBST_CZ', 'UX', '0', 'TAK_NIE_10',
     'Recepta: ilość słownie dotyczy substancji czynnej', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_NA_KUPONIE', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj na kuponie',
     'Wymaga formatu druku kuponów 2, 3 albo 4 (SYSTEM.KUP_WYDR_KARTKA); z innym wydruk kończy się błędem formatu.'),
    ('ORGANIZACJA.RECEPTA\DRUK_W_POZIOMIE', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj na kartce w poziomie', NULL),
    ('ORGANIZACJA.RECEPTA\DOSTOSUJ_WYMIARY', 'SX', '0', 'TAK_NIE_10', 'Recepta: dopasuj papier do druku', NULL),
    ('ORGANIZACJA.RECEPTA\BEZ_LINII', 'USX', '0', 'TAK_NIE_10', 'Recepta: wzór bez linii', NULL),
    ('ORGANIZACJA.RECEPTA\OPISY_LACINA', 'USX', '0', 'TAK_NIE_10', 'Recepta: skróty łacińskie', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_DANE_LEKARZA', 'USX', '1', 'TAK_NIE_10', 'Recepta: drukuj dane lekarza', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_DANE_SWIADCZ', 'USX', '1', 'TAK_NIE_10',
     'Recepta: drukuj dane świadczeniodawcy', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_DANE_PACJENTA', 'SX', '0', 'TAK_NIE_10',
     'Recepta: drukuj dane pacjenta na pustych receptach', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_KOD_KRES_PESEL', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj kod kreskowy PESEL', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_KOD_KRES_REGON', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj kod kreskowy REGON', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_KOD_KRES_NPWZ', 'USX', '0', 'TAK_NIE_10',
     'Recepta: drukuj kod kreskowy numeru prawa wykonywania zawodu', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_KOD_RES_157', 'USX', '0', 'TAK_NIE_10',
     'Recepta: drukuj kody resortowe cz. I, V i VII', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_KOD_RES_8', 'USX', '1', 'TAK_NIE_10', 'Recepta: drukuj kod resortowy cz. VIII', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_KOD_SWIAD', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj kod świadczeniodawcy', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_NIP', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj NIP', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_NR_UMOWY', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj numer umowy', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_OPIEKUNA_PAC', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj opiekuna pacjenta', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_STOPKE_NADRUK', 'USX', '0', 'TAK_NIE_10',
     'Recepta: drukuj stopkę także w nadruku', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_UR_I_PLEC_PAC', 'USX', '0', 'TAK_NIE_10',
     'Recepta: drukuj datę urodzenia i płeć', NULL),
    ('ORGANIZACJA.RECEPTA\DRUKUJ_ZALECENIA', 'USX', '0', 'TAK_NIE_10', 'Recepta: drukuj zalecenia', NULL),
    ('ORGANIZACJA.RECEPTA\ROZMIAR_TEKSTU_LEKOW', 'USX', '9', NULL, 'Recepta: rozmiar tekstu leków', NULL),
    ('ORGANIZACJA.RECEPTA\ROZMIAR_TEKSTU_NAGL', 'USX', '8', NULL, 'Recepta: rozmiar tekstu nagłówka', NULL),
    ('ORGANIZACJA.RECEPTA\ROZMIAR_TEKSTU_PAC', 'USX', '8', NULL, 'Recepta: rozmiar tekstu pacjenta', NULL),
    ('SYSTEM.DRUK_NA_KUPONIE', 'SX', '0', 'TAK_NIE_10', 'Drukuj dane wizyty na kuponie', NULL),
    ('ORGANIZACJA.KUPON\DRUKUJ_LINIE', 'USX', NULL, 'TAK_NIE_10', 'Kupon: drukuj linie', NULL),
    ('ORGANIZACJA.KUPON\NOWY_WZOR', 'USX', '1', 'TAK_NIE_10', 'Kupon: nowy wzór recepty', NULL),
    ('ORGANIZACJA.KUPON_EW\WSPOLNY_FORMAT', 'USX', '0', 'TAK_NIE_10',
     'Kupon wizyty: ustawienia wspólne ze zwykłym kuponem', NULL),
    ('ORGANIZACJA.KUPON_SK\WSPOLNY_FORMAT', 'USX', '0', 'TAK_NIE_10',
     'Kupon skierowania: ustawienia wspólne ze zwykłym kuponem', NULL),
    -- Commercial services and the fiscal device.
    ('SYSTEM.ROZL\CZY_FAKTURA', 'X', '0', 'TAK_NIE_10', 'Wystawiaj faktury zamiast rachunków', NULL),
    ('ORGANIZACJA.KOM\FORMAT_NUMERU_RACHUNKU', 'X', '{N}/{R}', NULL,
     'Format numeru rachunku', '{N} - numer, {M} - miesiąc, {R} - rok.'),
    ('ORGANIZACJA.KOM\FORMAT_NUMERU_KOREKTY', 'X', '{N}/{R}', NULL,
     'Format numeru korekty', '{N} - numer, {M} - miesiąc, {R} - rok.'),
    ('ORGANIZACJA.KOM\FORMAT_NUMERU_WPLATY', 'X', 'KP/{N}/{R}', NULL,
     'Format numeru wpłaty', '{N} - numer, {M} - miesiąc, {R} - rok.'),
    ('ORGANIZACJA.KOM\FORMAT_NUMERU_WYPLATY', 'X', 'KW/{N}/{R}', NULL,
     'Format numeru wypłaty', '{N} - numer, {M} - miesiąc, {R} - rok.'),
    ('ORGANIZACJA.ROZL\DOM_TERMIN_ZAPLATY', 'U', '7', NULL, 'Domyślny termin zapłaty w dniach', NULL),
    ('SYSTEM.FISCAL\ACTIVE', 'SX', '0', 'TAK_NIE_10', 'Urządzenie fiskalne: włączone', NULL),
    ('SYSTEM.FISCAL\TYPE', 'SX', NULL, NULL, 'Urządzenie fiskalne: typ', 'D - drukarka, K - kasa.'),
    ('SYSTEM.FISCAL\MODEL', 'SX', NULL, NULL, 'Urządzenie fiskalne: model', 'PN - Posnet, E - Elzab.'),
    ('SYSTEM.FISCAL\KOD_KASY', 'SX', NULL, NULL, 'Urządzenie fiskalne: kod kasy', NULL),
    ('SYSTEM.FISCAL\PORT_NR', 'SX', '1', NULL, 'Urządzenie fiskalne: numer portu', NULL),
    ('SYSTEM.FISCAL\PORTY', 'SX', NULL, NULL, 'Urządzenia portów szeregowych',
     'Na przykład 1=/dev/ttyUSB0;2=/dev/ttyS1. Port bez wpisu n to /dev/ttyS(n-1).'),
    ('SYSTEM.FISCAL\BAUDRATE', 'SX', '9600', NULL, 'Urządzenie fiskalne: prędkość portu', NULL),
    ('SYSTEM.FISCAL\PARZYSTOSC', 'SX', '2', NULL, 'Urządzenie fiskalne: parzystość', 'Od 0 do 4.'),
    ('SYSTEM.FISCAL\TIMEOUT', 'SX', '3000', NULL, 'Urządzenie fiskalne: czas oczekiwania w ms', NULL),
    -- Declarations and dentistry.
    ('ORGANIZACJA.POZ_TERMIN', 'X', '0', NULL, 'Dzień miesiąca, do którego wysyła się deklaracje', NULL),
    ('ORGANIZACJA.POZ_FUNKCJE_MS', 'X', '0', 'TAK_NIE_10', 'Prowadź medycynę szkolną', NULL),
    ('ORGANIZACJA.DOM\POZ_MIEJSCOWOSC', 'X', NULL, 'MIEJSC', 'Domyślna miejscowość w deklaracji', NULL),
    ('ORGANIZACJA.WALID\POZ\PLAC', 'X', '0', 'TAK_NIE_10', 'Wymagaj placówki w deklaracji', NULL),
    ('ORGANIZACJA.WALID\POZ\POCZSZKOL', 'X', NULL, NULL, 'Najpóźniejsza data deklaracji szkolnej', NULL),
    ('SYSTEM.STOM\DIAGZ_TRYB', 'X', NULL, NULL,
     'Diagram zębowy: tryb początkowy', 'P - podstawowy, inaczej specjalistyczny.'),
    ('SYSTEM.STOM\DIAGZ_WIDOK', 'X', NULL, NULL, 'Diagram zębowy: kod widoku początkowego', NULL),
    ('SYSTEM.STOM\DIAGZ_WIEK', 'X', '7', NULL, 'Diagram zębowy: wiek, do którego pokazuje zęby mleczne', NULL),
    ('SYSTEM.STOM\DIAGZ_AUTO_DOD_ROZL', 'X', '0', 'TAK_NIE_10', 'Diagram zębowy: dodawaj pozycje rozliczeniowe', NULL),
    ('SYSTEM.STOM\UMIEJSCOWIENIE_FOCUS', 'X', '0', 'TAK_NIE_10',
     'Zaczynaj pozycję stomatologiczną od umiejscowienia', NULL),
    ('ORGANIZACJA.STOM\DOM_PROD_DO18', 'X', '07.0000.221.02', NULL, 'Produkt stomatologiczny dla dzieci', NULL),
    ('ORGANIZACJA.STOM\DOM_PROD_OD18', 'X', '07.0000.218.02', NULL, 'Produkt stomatologiczny dla dorosłych', NULL),
    -- Settlement with the payer.
    ('SYSTEM.FUN_OCH_ZDR_WERSJA', 'X', '2', 'FUN_OCH_ZDR_WERSJA', 'Wersja kodów świadczeń', NULL),
    ('SYSTEM.SESJA_TYP', 'U', 'S', 'SESJA_TYP', 'Domyślny typ sesji', NULL),
    ('SYSTEM.AUTONUM\KS_GLO', 'X', '0', 'TAK_NIE_10', 'Numeruj księgę główną automatycznie', NULL),
    ('SYSTEM.AUTONUM\KS_RAT', 'X', '0', 'TAK_NIE_10', 'Numeruj księgę ratownictwa automatycznie', NULL),
    ('SYSTEM.BLOKUJ_WYSL_POTW', 'X', '0', 'TAK_NIE_10', 'Blokuj zmiany pozycji wysłanych i potwierdzonych', NULL),
    ('SYSTEM.WIZYTY_TYLKO_JEDNODN', 'X', '0', 'TAK_NIE_10', 'Tylko wizyty jednodniowe', NULL),
    ('SYSTEM.WYLICZ_KROTNOSC', 'X', '0', 'TAK_NIE_10', 'Wyliczaj krotność procedur z dat', NULL),
    ('SYSTEM.WALID\WIZ\ZABL_PRZYSZLE', 'UX', '0', 'TAK_NIE_10', 'Nie pozwalaj rozliczać wizyt z przyszłą datą', NULL),
    ('ORGANIZACJA.WALID\WYM\KUPON_HOSP', 'X', '0', 'TAK_NIE_10', 'Wymagaj kuponu przy hospitalizacji', NULL),
    ('SYSTEM.SPRAWOZD_KONIEC_MIES', 'X', '1', NULL, 'Dzień, od którego sprawozdaje się bieżący miesiąc', NULL),
    ('SYSTEM.ROZL\SPRFIN_WART_FORMAT', 'X', '4', NULL, 'Sprawozdanie: miejsca po przecinku w wartościach', NULL),
    ('SYSTEM.ROZL\SPRFIN_LICZBA_FORMAT', 'X', '2', NULL, 'Sprawozdanie: miejsca po przecinku w liczbach', NULL),
    ('ORGANIZACJA.ROZL\WZOR_SPRAW_KOMP', 'X', '0', 'TAK_NIE_10', 'Sprawozdanie: wzór zwarty', NULL),
    ('SYSTEM.FK', 'X', NULL, NULL, 'Rachunek dla NFZ: numer FK', NULL),
    ('SYSTEM.ROZL\DRUKUJ_ADRES_KORESP', 'X', '0', 'TAK_NIE_10',
     'Rachunek dla NFZ: drukuj adres do korespondencji', NULL),
    ('SYSTEM.ROZLNFZ\RACH_NAZWA', 'X', NULL, NULL, 'Rachunek dla NFZ: wzór numeru', NULL),
    ('SYSTEM.ROZLNFZ\RACH_WEW_ID', 'X', '0', NULL, 'Rachunek dla NFZ: ostatni numer wewnętrzny', NULL),
    ('SYSTEM.ROZLNFZ\RACH_TERM_ZAPL', 'X', 'wg umowy', NULL, 'Rachunek dla NFZ: termin zapłaty', NULL),
    ('SYSTEM.ROZLNFZ\RACH_WSPOLCZ', 'X', NULL, NULL,
     'Rachunek dla NFZ: do czego stosuje się współczynnik', 'C - do ceny, L - do liczby.'),
    ('SYSTEM.ROZLNFZ\NOWA_WERSJA_RACHFAKT', 'X', '0', 'TAK_NIE_10', 'Rachunek dla NFZ: nowy wzór', NULL),
    ('SYSTEM.ROZLNFZ\ROZBICIE_RACHUNKU', 'X', '0', 'TAK_NIE_10', 'Rachunek dla NFZ: bez wierszy deklaracji', NULL),
    ('SYSTEM.ROZLNFZ\RACH_WYL_KOREKT', 'X', '0', 'TAK_NIE_10',
     'Rachunek dla NFZ: porównuj korektę z poprzednim dokumentem', NULL),
    ('ORGANIZACJA.RACHUNEK_TEKST_DOD', 'X', NULL, NULL, 'Rachunek dla NFZ: opis dodatkowy', NULL),
    ('ORGANIZACJA.ROZL\RACH_UE_DRUKUJ_DATE_UR', 'X', '0', 'TAK_NIE_10', 'Rachunek UE: drukuj datę urodzenia', NULL),
    ('ORGANIZACJA.ROZL\RACH_UE_DRUKUJ_KRAJ', 'X', '0', 'TAK_NIE_10', 'Rachunek UE: drukuj kraj', NULL),
    ('ORGANIZACJA.ROZL\RACH_UE_DRUKUJ_NAZWISKO', 'X', '0', 'TAK_NIE_10', 'Rachunek UE: drukuj nazwisko', NULL),
    ('ORGANIZACJA.ROZL\RACH_UE_DRUKUJ_NR_EWID', 'X', '0', 'TAK_NIE_10', 'Rachunek UE: drukuj numer ewidencyjny', NULL),
    ('ORGANIZACJA.ROZL\RACH_UE_DRUKUJ_NR_POSW', 'X', '0', 'TAK_NIE_10',
     'Rachunek UE: drukuj numer poświadczenia', NULL),
    ('ORGANIZACJA.ROZL\RACH_UE_DRUKUJ_RODZAJ_DOK', 'X', '0', 'TAK_NIE_10',
     'Rachunek UE: drukuj rodzaj dokumentu', NULL),
    ('ORGANIZACJA.ROZL\RACH_UE_DRUKUJ_TRYB_PRZYJ', 'X', '0', 'TAK_NIE_10', 'Rachunek UE: drukuj tryb przyjęcia', NULL),
    -- Messages to and from the payer.
    -- The passwords of mail and FTP are stored enciphered, so they are not edited as text.
    ('SYSTEM.NFZEXPIMP\SCIEZKAEXP', 'SX', NULL, NULL, 'Eksport: folder plików', NULL),
    ('SYSTEM.NFZEXPIMP\KOMPRESUJ', 'X', '0', 'TAK_NIE_10', 'Eksport: kompresuj', NULL),
    ('SYSTEM.NFZEXPIMP\SZYFRUJ', 'X', '0', 'TAK_NIE_10', 'Eksport: szyfruj', NULL),
    ('SYSTEM.NFZEXPIMP\WYSLIJ', 'X', '0', 'TAK_NIE_10', 'Eksport: wysyłaj pocztą', NULL),
    ('SYSTEM.NFZEXPIMP\PONOWBEZPOTW', 'X', '0', 'TAK_NIE_10', 'Eksport: ponawiaj pozycje bez potwierdzenia', NULL),
    ('SYSTEM.NFZEXPIMP\TYLKOZAMKNWIZ', 'X', '0', 'TAK_NIE_10', 'Eksport: tylko zamknięte wizyty', NULL),
    ('SYSTEM.NFZEXPIMP\BLOKUJBEZKUPONU', 'X', '0', 'TAK_NIE_10', 'Eksport: pomijaj świadczenia bez kuponu', NULL),
    ('SYSTEM.NFZEXPIMP\EKSPBEZROZLICZEN', 'X', '0', 'TAK_NIE_10',
     'Eksport: także wizyty bez pozycji rozliczeniowych', NULL),
    ('SYSTEM.WYSLIJ_PONOWNIE_PO_CZASIE', 'X', NULL, NULL, 'Eksport: po ilu dniach ponawiać niepotwierdzone', NULL),
    ('SYSTEM.NFZEXP\DANEOSOB_NOWORODEK', 'X', '0', 'TAK_NIE_10',
     'Eksport: dane osobowe noworodka bez numeru PESEL', NULL),
    ('SYSTEM.NFZEXP\TYP_OSOBY', 'X', '0', 'TAK_NIE_10', 'Eksport: identyfikuj noworodka przez opiekuna', NULL),
    ('SYSTEM.NFZEXP\RFX_LBOSOB', 'X', '0', 'TAK_NIE_10', 'Eksport: pomijaj zerowe pozycje rachunku POZ', NULL),
    ('SYSTEM.REGON_ODB_EKSPORT_KART', 'X', NULL, NULL, 'Eksport: REGON odbiorcy kart statystycznych', NULL),
    ('SYSTEM.VPN\MSG', 'X', '1', 'TAK_NIE_10', 'Eksport: przypominaj o połączeniu VPN', NULL),
    ('SYSTEM.NFZEXPIMP\AUTOZAPRAP', 'SX', '0', 'TAK_NIE_10', 'Import: zapisuj raport automatycznie', NULL),
    ('SYSTEM.NFZEXPIMP\SCIEZKARAP', 'SX', NULL, NULL, 'Import: folder raportów', NULL),
    ('SYSTEM.NFZIMP\AKT_STRUKT_ORG', 'X', '0', 'TAK_NIE_10', 'Import: twórz komórki organizacyjne z umowy', NULL),
    ('SYSTEM.NFZMAIL\EMAIL', 'X', NULL, NULL, 'Poczta: adres przychodni', NULL),
    ('SYSTEM.NFZMAIL\NAZWAKONTA', 'X', NULL, NULL, 'Poczta: nazwa konta', NULL),
    ('SYSTEM.NFZMAIL\SERWER', 'X', NULL, NULL, 'Poczta: serwer SMTP', NULL),
    ('SYSTEM.NFZMAIL\PORT', 'X', '0', NULL, 'Poczta: port SMTP', '0 - standardowy.'),
    ('SYSTEM.NFZMAIL\SSL', 'X', '0', 'TAK_NIE_10', 'Poczta: SMTP przez SSL', NULL),
    ('SYSTEM.NFZMAIL\SERWER2', 'X', NULL, NULL, 'Poczta: serwer POP3', NULL),
    ('SYSTEM.NFZMAIL\PORT2', 'X', '0', NULL, 'Poczta: port POP3', '0 - standardowy.'),
    ('SYSTEM.NFZMAIL\SSL2', 'X', '0', 'TAK_NIE_10', 'Poczta: POP3 przez SSL', NULL),
    ('SYSTEM.NFZMAIL\KATALOGZAL', 'SX', NULL, NULL, 'Poczta: folder załączników', NULL),
    ('SYSTEM.NFZMAIL\ADRESROZL', 'X', NULL, NULL, 'Poczta: adres NFZ dla rozliczeń', NULL),
    ('SYSTEM.NFZMAIL\ADRESROZL_POZ', 'X', NULL, NULL, 'Poczta: adres NFZ dla deklaracji', NULL),
    ('SYSTEM.NFZMAIL\ADRESROZL_ZBPOZ', 'X', NULL, NULL, 'Poczta: adres NFZ dla danych zbiorczych POZ', NULL),
    ('SYSTEM.NFZMAIL\ADRESROZL_LIOCZ', 'X', NULL, NULL, 'Poczta: adres NFZ dla list oczekujących', NULL),
    ('SYSTEM.FTP\SERVER', 'X', NULL, NULL, 'FTP: serwer', NULL),
    ('SYSTEM.FTP\USER', 'X', NULL, NULL, 'FTP: użytkownik', NULL),
    ('SYSTEM.FTP\DICT_FOLDER', 'X', NULL, NULL, 'FTP: folder słowników na serwerze', NULL),
    ('SYSTEM.FTP\SCIEZKAIMP', 'SX', NULL, NULL, 'FTP: folder pobranych plików', NULL),
    ('SYSTEM.FTP\PASSIVEMODE', 'X', '0', 'TAK_NIE_10', 'FTP: tryb pasywny', NULL),
    ('SYSTEM.FTP\PROXY', 'X', NULL, NULL, 'FTP: typ serwera pośredniczącego', 'Od 1 do 6; puste - bez pośrednika.'),
    ('SYSTEM.FTP\PROXYSERVER', 'X', NULL, NULL, 'FTP: serwer pośredniczący', NULL),
    ('SYSTEM.FTP\PROXYPORT', 'X', NULL, NULL, 'FTP: port serwera pośredniczącego', NULL),
    ('SYSTEM.FTP\PROXYUSER', 'X', NULL, NULL, 'FTP: użytkownik serwera pośredniczącego', NULL);

-- Each printout with a choice of paper.
INSERT INTO setting
SELECT 'ORGANIZACJA.' || printout || suffix, 'USX', CASE suffix WHEN '\DOM_FORMAT' THEN format ELSE '0' END, NULL,
       title || name, description
  FROM (VALUES ('PODSUM_WIZYTY', 'A4', 'Podsumowanie wizyty'), ('ZALECENIA', 'REC', 'Zalecenia'),
               ('ZABIEG', 'A5', 'Zabieg'), ('WYNIK_BADDIAG', NULL, 'Wynik badania diagnostycznego'),
               ('WYNIK_BADLAB', NULL, 'Wynik badania laboratoryjnego'), ('WYNIK_KONS', NULL, 'Wynik konsultacji'),
               ('SKIER_BADDIAG', NULL, 'Skierowanie na badanie diagnostyczne'),
               ('SKIER_BADLAB', NULL, 'Skierowanie na badania laboratoryjne'),
               ('SKIER_SPEC', NULL, 'Skierowanie do specjalisty'), ('SKIER_SZPIT', NULL, 'Skierowanie do szpitala'),
               ('SKIER_REHAB', NULL, 'Skierowanie na zabiegi rehabilitacyjne'),
               ('SKIER_REHOGUSTR', NULL, 'Skierowanie na rehabilitację ogólnoustrojową'),
               ('SKIER_SANAT', NULL, 'Skierowanie do sanatorium'), ('SKIER_PIEL', NULL, 'Zlecenie do pielęgniarki'),
               ('SKIER_TRANS', NULL, 'Zlecenie na transport'), ('SKIER_TRANSPOZ', NULL, 'Zlecenie na transport w POZ'),
               ('SKIER_ZAOP', NULL, 'Zlecenie na zaopatrzenie'),
               ('SKIER_ZAOPMIES', NULL, 'Zlecenie na zaopatrzenie comiesięczne'),
               ('SKIER_INFOKIER', NULL, 'Informacja dla lekarza kierującego'),
               ('SKIER_ODMPAC', NULL, 'Odmowa pacjenta'),
               ('SKIER_ZASWLEK', NULL, 'Zaświadczenie lekarskie'), ('SKIER_ZUSN9', NULL, 'Druk ZUS N-9'),
               ('SKIER_ZASWNIEP', NULL, 'Zaświadczenie do orzeczenia o niepełnosprawności'),
               ('SKIER_ZASWSZCZ', NULL, 'Zaświadczenie przed szczepieniem')) printouts (printout, format, title),
       (VALUES ('\DOM_FORMAT', ': domyślny format', 'A4, A5, REC (jak recepta) albo SZAB (szablon wydruku).'),
               ('\WIDOK_SZAB', ': widok danych szablonów wydruku', NULL)) keys (suffix, name, description);

-- Each kind of paper with its printer.
INSERT INTO setting
SELECT 'SYSTEM.' || key || '\' || paper, 'USX', NULL, NULL, name || title, description
  FROM (VALUES ('RAPORTY', 'wydruki A4'), ('RAPORTY_A5', 'wydruki A5'), ('RAPORTY_REC', 'wydruki w formacie recepty'),
               ('RECEPTY', 'recepty'), ('ZWOLNIENIA', 'zwolnienia'), ('KUPONY', 'kupony'),
               ('KUPONY_EW', 'kupony wizyt'), ('KUPONY_SK', 'kupony skierowań')) papers (paper, title),
       (VALUES ('DRUKARKA', 'Drukarka: ', 'Nazwa drukarki; puste - drukarka domyślna.'),
               ('DRUKARKA_ZAS', 'Podajnik: ', 'Numer podajnika; 0 - domyślny.'),
               ('DRUKARKA_DUPLEX', 'Druk dwustronny: ', '0 - nie, 1 - długa krawędź, 2 - krótka krawędź.')
       ) keys (key, name, description)
 WHERE key <> 'DRUKARKA_DUPLEX' OR paper LIKE 'RAPORTY%';

-- Each kind of coupon.
INSERT INTO setting
SELECT format(key, kind), scopes, default_value, dictionary, title || ': ' || name, NULL
  FROM (VALUES ('', 'Kupon'), ('_EW', 'Kupon wizyty'), ('_SK', 'Kupon skierowania')) kinds (kind, title),
       (VALUES ('SYSTEM.KUP%s_WYDR_KARTKA', 'S', '0', NULL, 'format wydruku (0-5)'),
               ('SYSTEM.KUPON%s\WYDR_SPOSOB', 'S', 'NADRUK', NULL, 'sposób druku (NADRUK albo WYDRUK)'),
               ('SYSTEM.KUPON%s_WYDRUK_100', 'SX', '1', 'TAK_NIE_10', 'drukuj w pełnym rozmiarze'),
               ('SYSTEM.KUPON%s_BEZWYDRUKU', 'SX', '0', 'TAK_NIE_10', 'rejestruj bez wydruku'),
               ('ORGANIZACJA.KUPON%s_WYMIARY', 'USX', NULL, NULL, 'przesunięcia (V=0^L=0^P=0)'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_DANE_LEKARZA', 'SX', '1', 'TAK_NIE_10', 'drukuj dane lekarza'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_DANE_SWIADCZ', 'SX', '1', 'TAK_NIE_10', 'drukuj dane świadczeniodawcy'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_OPIEKUNA_PAC', 'SX', '0', 'TAK_NIE_10', 'drukuj opiekuna pacjenta'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_UR_I_PLEC_PAC', 'SX', '0', 'TAK_NIE_10', 'drukuj datę urodzenia i płeć'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_KOD_KRES_NPWZ', 'USX', '1', 'TAK_NIE_10', 'drukuj kod kreskowy lekarza'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_KOD_KRES_PESEL', 'SX', '1', 'TAK_NIE_10', 'drukuj kod kreskowy PESEL'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_KOD_KRES_REGON', 'SX', '1', 'TAK_NIE_10', 'drukuj kod kreskowy REGON'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_KOD_RES_8', 'SX', '0', 'TAK_NIE_10', 'drukuj kod resortowy cz. VIII'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_NR_UMOWY', 'SX', '1', 'TAK_NIE_10', 'drukuj numer umowy'),
               ('ORGANIZACJA.KUPON%s\DRUKUJ_POLA_OPISOWE', 'SX', '0', 'TAK_NIE_10', 'drukuj pola opisowe'),
               ('ORGANIZACJA.KUPON%s\ROZMIAR_TEKSTU_DANYCH', 'SX', '9', NULL, 'rozmiar tekstu danych'),
               ('ORGANIZACJA.KUPON%s\ROZMIAR_TEKSTU_NAGL', 'SX', '8', NULL, 'rozmiar tekstu nagłówka'),
               ('ORGANIZACJA.KUPON%s\ROZMIAR_TEKSTU_PAC', 'SX', '8', NULL, 'rozmiar tekstu pacjenta')
       ) keys (key, scopes, default_value, dictionary, name);

-- Each list of declarations.
INSERT INTO setting
SELECT 'ORGANIZACJA.' || key || kod_listy, 'X', default_value, dictionary, format('Deklaracje (%s): %s', nazwa, name)
  FROM poz_typ_dekl,
       (VALUES ('POZ_LA_', '1', 'TAK_NIE_10', 'prowadź listę'), ('POZ_KAPITACJA_', '1', 'TAK_NIE_10', 'kapitacja'),
               ('POZ_UMOWA_NR_', NULL, NULL, 'numer umowy'), ('DOM\POZ_PERSONEL_', NULL, 'PERSONEL', 'domyślna osoba')
       ) keys (key, default_value, dictionary, name);

-- Each message's schemas.
INSERT INTO setting (key, scopes, name)
SELECT 'SYSTEM.NFZXSD\' || schema, 'SX', 'Eksport: plik schematu XSD ' || schema
  FROM unnest('{SWX,SWX_NFZ,RRSWI,RRSWI_NFZ,DEKL,DEKL_NFZ,ZBPOZ,ZBPOZ_NFZ,REF}'::text[]) schema;

INSERT INTO kfg_parametr (sekcja_kfg, kod_par_kfg, r_obiektow, def_wart, slownik, nazwa, opis, restart)
SELECT split_part(key, '.', 1), substr(key, strpos(key, '.') + 1), scopes, default_value, 'QOLT&' || dictionary, name,
       description, (key ~ '^SYSTEM\.(FISCAL|FORMAT_DATY)')::integer
  FROM setting;
DROP TABLE setting;

-- Each message's version. An export refuses to open unless its version is stored.
WITH message (type, version) AS (
    VALUES ('SWIAD', '6;4.0'), ('RRSWI', '1;1.5'), ('DEKL', '4;1.4'), ('LIOCZ', '3;1.2'), ('KOL', '1.04'),
           ('ZBPOZ', '2;1.2'), ('REF', '2.1'), ('FZX', '1;1.02'), ('JGP', NULL)
), defined AS (
    INSERT INTO kfg_parametr (sekcja_kfg, kod_par_kfg, def_wart, slownik, slow_par1, nazwa)
    SELECT 'SYSTEM', 'NFZEXPIMP\WERSJAEKSP' || type, version, 'QOLT&WER_EKSP', 'WER_EKSP_' || type,
           'Eksport: wersja komunikatu ' || type
      FROM message
)
SELECT setup.set_setting('SYSTEM.NFZEXPIMP\WERSJAEKSP' || type, version) FROM message WHERE version IS NOT NULL;

-- Some readers of this one have no default.
SELECT setup.set_setting('SYSTEM.RODZ_AUTOR_SWIADCZ', '1');

-- The versions of two imported dictionaries, which the import only updates.
INSERT INTO kfg_wart_param VALUES
    ('QOLT', 'SYSTEM', 'NFZIMP\WERSJACZS_INS_UE', 'X', 'X', '0'),
    ('QOLT', 'SYSTEM', 'NFZExpImp\WersjaCZS_KRAJE', 'Y', 'Y', '0');
