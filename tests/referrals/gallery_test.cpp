/*
 * Fills the database with referrals of many kinds, with long texts and full lists, and exhibits
 * their printouts and editing forms. Each builder gets a visit from LongVisit, fills a
 * TSkierowanie for it, calls Insert, adds any child rows under the new id_skier and returns that
 * id. Print tests pass the id to a print class and exhibit what Prepare gives, sometimes once per
 * paper. Form tests usually read the visit back from the referral row and open the form by
 * referral, visit and patient. Builder and exhibit share only the database, so the rows must be
 * complete before anything is prepared or opened.
 */
#include "data/db.h"
#include "office/forms/medical_data/referrals_tab.h"
#include "office/logic/referral.h"
#include "office/logic/visit_lifecycle.h"
#include "office/package.h"
#include "platform/values/clock.h"
#include "referrals/forms/kinds/diagnostic_test.h"
#include "referrals/forms/kinds/disability_certificate.h"
#include "referrals/forms/kinds/general_rehabilitation.h"
#include "referrals/forms/kinds/health_certificate.h"
#include "referrals/forms/kinds/hospital.h"
#include "referrals/forms/kinds/lab_tests.h"
#include "referrals/forms/kinds/medical_certificate.h"
#include "referrals/forms/kinds/nurse_order.h"
#include "referrals/forms/kinds/referring_doctor_info.h"
#include "referrals/forms/kinds/refusal.h"
#include "referrals/forms/kinds/rehabilitation.h"
#include "referrals/forms/kinds/scheme_dialog.h"
#include "referrals/forms/kinds/spa.h"
#include "referrals/forms/kinds/specialist.h"
#include "referrals/forms/kinds/supplies.h"
#include "referrals/forms/kinds/transport.h"
#include "referrals/forms/kinds/vaccination_certificate.h"
#include "referrals/forms/referrals_tab.h"
#include "referrals/package.h"
#include "referrals/prints/diagnostic_test_print.h"
#include "referrals/prints/disability_certificate_print.h"
#include "referrals/prints/general_rehabilitation_print.h"
#include "referrals/prints/health_certificate_print.h"
#include "referrals/prints/hospital_print.h"
#include "referrals/prints/lab_tests_print.h"
#include "referrals/prints/medical_certificate_print.h"
#include "referrals/prints/nurse_order_print.h"
#include "referrals/prints/referring_doctor_info_print.h"
#include "referrals/prints/refusal_print.h"
#include "referrals/prints/rehabilitation_print.h"
#include "referrals/prints/spa_print.h"
#include "referrals/prints/specialist_print.h"
#include "referrals/prints/supplies_print.h"
#include "referrals/prints/transport_print.h"
#include "referrals/prints/vaccination_certificate_print.h"
#include "support/screens/printouts.h"

GALLERY_PACKAGES(TPF_Gabinet, TPF_Skierowania)

namespace {

// The patient must already exist: the builders update this row and never insert it, and an UPDATE
// that matches nothing passes silently. The forms take the same id among their keys, so it has to
// stay the patient of the visits made here.
constexpr int kPatient = 190;

// Gives the shared patient a long name and address, then returns the id of a new visit. The update
// writes the same values each time, so calling it twice in a test is harmless to the patient, but
// each call adds another visit at the same hour.
int LongVisit()
{
    db::Execute(R"(UPDATE pacjent SET nazwisko = 'Wielkopolska-Sienkiewiczówna', imiona = 'Bożydara Maria Antonina',
                          ulica = 'Aleja Księcia Józefa Poniatowskiego', nr_domu = '123A', nr_lokalu = '45',
                          miasto = 'Szczebrzeszyn Wielki', kod_poczt = '22-460', telefon = '+48 600 700 800'
                    WHERE id_pac = :0)",
                kPatient);
    // The hour is fixed so that the visit doesn't depend on when the test runs; 900 seconds make
    // it last from 10:00 to 10:15.
    const QDateTime start(Today(), QTime(10, 0));
    return TPF_Gabinet_FunDod::CreateVisit(
        {.patient = kPatient, .cell = "1", .leadingUser = 13, .start = start, .end = start.addSecs(900)});
}

/// With every text long, an attached result and three diagnoses.
int LongDiagnosticReferral()
{
    const int visit = LongVisit();
    // Renames all institutions of type PDG, not just one. The lookup below takes an id without an
    // ORDER BY, so whichever of them it gets has the long name and the remarks.
    db::Execute(R"(UPDATE instytucja SET nazwa = 'Pracownia Diagnostyki Obrazowej i Medycyny Nuklearnej Widok sp. z o.o.',
                          email = 'rejestracja@pracownia-widok.example', uwagi = 'Rejestracja od poniedziałku do piątku.',
                          czy_uwagi_na_skier = true
                    WHERE id_inst IN (SELECT id_inst FROM typy_inst WHERE kod_typu = 'PDG'))");
    // The two codes used below have to be in the dictionary. If one is already there, ON CONFLICT
    // DO NOTHING keeps the existing row, and with it the existing name.
    db::Execute(R"(INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES
                       ('ICD10', 'K80.2', 'Kamica pęcherzyka żółciowego bez zapalenia pęcherzyka żółciowego'),
                       ('ICD10', 'R10.1', 'Ból umiejscowiony w górnej części jamy brzusznej') ON CONFLICT DO NOTHING)");
    TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
    referral.kod_elecz = "BDXXX";
    referral.nazwa = "Skierowanie do pracowni diagnostycznej";
    referral.id_inst_do = db::Scalar<int>("SELECT id_inst FROM typy_inst WHERE kod_typu = 'PDG'");
    referral.kod_ch = "K80.2";
    referral.SetText("CEL", "Ocena pęcherzyka żółciowego i dróg żółciowych u pacjentki z nawracającymi bólami w prawym "
                            "podżebrzu po posiłkach tłustych, trwającymi od trzech miesięcy, z okresowym nasileniem.");
    referral.SetText("UWG", "Pacjentka z cukrzycą typu 2 na insulinie; prosimy o termin w godzinach porannych.");
    referral.SetText("PRZ", "Badanie wykonuje się na czczo: co najmniej 6 godzin bez jedzenia, picia i palenia. "
                            "Dzień przed badaniem lekkostrawna kolacja, bez napojów gazowanych i surowych warzyw.");
    referral.SetText("BDW", "Gastroskopia w 2023 roku bez zmian; morfologia i próby wątrobowe z ubiegłego miesiąca.");
    // The fields and texts are set before Insert, and id_skier is read only after it, because the
    // child rows need the id of the stored referral. The other builders keep the same order.
    referral.Insert();
    db::Execute("INSERT INTO skier_badania_diag (id_skier, id_badania) VALUES (:0, -4)", referral.id_skier);
    // The main diagnosis, K80.2, sits on the referral itself; further ones are rows of this table.
    db::Execute("INSERT INTO skier_rozpoznania_dod (id_skier, klasyf_ch, kod_ch) VALUES (:0, 'ICD10', 'R10.1')",
                referral.id_skier);
    // The result belongs to the patient and not to the referral, so it is stored first and
    // RETURNING hands back its id for the linking row.
    const int result = db::Scalar<int>(
        "INSERT INTO wyniki_badania_diag (id_pac, nazwa, data_wykonania) VALUES (:0, :1, '2024-05-06') RETURNING id_wyniku",
        kPatient, "Rentgen klatki piersiowej w projekcji tylno-przedniej i bocznej");
    db::Execute("INSERT INTO skier_wyniki_badania_diag (id_skier, id_wyniku) VALUES (:0, :1)", referral.id_skier,
                result);
    return referral.id_skier;
}

/// Cyclic, with every test of the dictionary, long remarks and recommendations.
int LongLabReferral()
{
    const int visit = LongVisit();
    // As with the diagnostic institutions, every LAB one is renamed, so the unordered lookup below
    // can't pick a short name.
    db::Execute(R"(UPDATE instytucja SET nazwa = 'Laboratorium Analityczne Próbka i Centrum Diagnostyki Molekularnej sp. z o.o.'
                    WHERE id_inst IN (SELECT id_inst FROM typy_inst WHERE kod_typu = 'LAB'))");
    TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
    referral.kod_elecz = "BLXXX";
    referral.id_inst_do = db::Scalar<int>("SELECT id_inst FROM typy_inst WHERE kod_typu = 'LAB'");
    // The three values of the cycle agree: 12 tests, one a month, end a year from today.
    referral.liczba_wyk = 12;
    referral.data_wyk_do = Today().addYears(1);
    referral.czestosc_wyk = "co miesiąc";
    referral.SetText("UWG", "Pacjentka w trakcie leczenia przeciwkrzepliwego; proszę o pilne przekazanie wyników "
                            "do poradni, najlepiej tego samego dnia, z adnotacją o wartościach krytycznych.");
    referral.SetText("ZLC", "Na czczo, co najmniej 8 godzin bez jedzenia. Rano można wypić niewielką ilość wody. "
                            "Leki przyjmowane na stałe proszę zażyć po pobraniu krwi.");
    referral.Insert();
    // With no WHERE this adds one row for each test in badania_lab, so the length of the printed
    // list follows the dictionary.
    db::Execute("INSERT INTO skier_badania_lab (id_skier, id_badania) SELECT :0, id_badania FROM badania_lab",
                referral.id_skier);
    return referral.id_skier;
}

/// Five procedures with long names and values, two diagnoses and a long purpose.
int LongRehabReferral()
{
    const int visit = LongVisit();
    TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
    referral.kod_elecz = "RHXXX";
    referral.kod_ch = "M54.5";
    referral.SetText("CEL", "Zmniejszenie dolegliwości bólowych odcinka lędźwiowo-krzyżowego kręgosłupa, poprawa "
                            "zakresu ruchomości i siły mięśniowej po długotrwałym unieruchomieniu.");
    referral.Insert();
    // Takes the five procedures with the lowest ids. The window function numbers all rows before
    // LIMIT cuts them, so both have to sort by id_zabiegu: that is what makes numer run 1 to 5.
    // With another outer order the kept rows could carry numbers such as 3, 8 and 12.
    db::Execute(R"(INSERT INTO skier_zabiegi_rehab (id_skier, numer, id_zabiegu, liczba_powt_lub_czas, parametry, okolica_ciala)
                   SELECT :0, row_number() OVER (ORDER BY id_zabiegu), id_zabiegu, '10 x 15min',
                          'natężenie średnie, częstotliwość zmienna', 'kręgosłup lędźwiowy i staw biodrowy prawy'
                     FROM zabiegi_rehab ORDER BY id_zabiegu LIMIT 5)",
                referral.id_skier);
    return referral.id_skier;
}

// This kind needs no child rows here: the diagnosis and the purpose, CEL, are all that is set
// besides the kind.
int LongGeneralRehabReferral()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "RHOGO";
    referral.kod_ch = "M54.5";
    referral.SetText("CEL", "Proszę o rehabilitację ogólnoustrojową w ośrodku dziennym po przebytym udarze "
                            "niedokrwiennym mózgu z niedowładem połowiczym prawostronnym i zaburzeniami równowagi.");
    referral.Insert();
    return referral.id_skier;
}

/// A child's spa rehabilitation with every text long, three coexisting diseases and a correspondence address.
int LongSpaReferral()
{
    const int visit = LongVisit();
    // The placeholders are matched by number and not by their place in the text: :0 is the patient
    // in the WHERE, :1 the birth date in the SET. Twelve years back from today keeps the patient
    // twelve whenever the test runs.
    db::Execute(R"(UPDATE pacjent SET data_ur = :1, asz_ulica = 'ul. Długa i Kręta', asz_nr_domu = '7', asz_kod_poczt = '00-950',
                          asz_miasto = 'Warszawa', opiekun_nii = 'Wielkopolska-Sienkiewiczówna Anna Maria',
                          opiekun_pesel = '80010112345'
                    WHERE id_pac = :0)",
                kPatient, Today().addYears(-12));
    TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
    referral.kod_elecz = "SKSAN";
    referral.kod_ch = "M54.5";
    const QString longText = "Dolegliwości nasilające się w okresie jesienno-zimowym, z napadami duszności w nocy i po "
                             "wysiłku, leczona wziewnie od trzech lat z umiarkowaną poprawą; kontrola co kwartał.";
    // One text under every code fills all the descriptive fields alike, so a field that cuts its
    // text short stands out against the others.
    for (const char* code : {"UZD", "SWC", "SCP", "UKR", "UMO", "UNE", "UOD", "URU", "UTR", "UZS", "WMO", "WEK", "WIN",
                             "WMF", "WOB", "WRK", "WYW"})
        referral.SetText(code, longText);
    referral.Insert();
    // The figures suit the twelve-year-old set above: waga 41.5, wzrost 152 and ms_klasa 6.
    db::Execute(R"(INSERT INTO skier_uzdr (id_skier, rodzaj_skier, rodzaj_swiadcz, typ_uzdrowiska, czy_samoobsluga,
                                           ocena_sprawnosci_ruch, srodek_ruchu, czy_przeciwwskazania, waga, wzrost,
                                           cisnienie_skurcz, cisnienie_rozkurcz, tetno, ms_klasa)
                   VALUES (:0, 'R', 'E', 'G', false, 'P', 'wózek inwalidzki', false, 41.5, 152, 110, 70, 88, 6))",
                referral.id_skier);
    // The referral's own M54.5 is left out so that it isn't listed a second time as an additional
    // diagnosis. Sorting by code before the LIMIT picks the same rows on each run as long as the
    // dictionary stays the same.
    db::Execute(R"(INSERT INTO skier_rozpoznania_dod (id_skier, klasyf_ch, kod_ch)
                   SELECT :0, klasyf_ch, kod_ch FROM kod_choroby WHERE klasyf_ch = 'ICD10' AND kod_ch <> 'M54.5'
                    ORDER BY kod_ch LIMIT 4)",
                referral.id_skier);
    return referral.id_skier;
}

/// Every list linked, every text filled, an identity card and an unfit traveller.
int LongHealthCertificate()
{
    const int visit = LongVisit();
    db::Execute("UPDATE pacjent SET nr_dowosob = 'ABC123456' WHERE id_pac = :0", kPatient);
    TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
    referral.kod_elecz = "ZASTZ";
    referral.kod_ch = "M54.5";
    referral.dt_pierwszego_rozp = Today().addYears(-3);
    // The reason on the next line goes with this "0"; the flag is text here, not a bool.
    referral.czy_zdolny_do_podrozy = "0";
    referral.powod_niezd_do_podrozy = "unieruchomienie w łóżku";
    for (const char* code : {"BDW", "BLW", "SZP", "KNW", "UZD", "OCW", "ZAL", "ZWO"})
        referral.SetText(code, "Stan po leczeniu operacyjnym kręgosłupa lędźwiowego, z utrzymującym się zespołem "
                               "bólowym korzeniowym i ograniczeniem ruchomości.");
    referral.Insert();
    const int id = referral.id_skier;
    db::Execute("INSERT INTO skier_rozpoznania_dod (id_skier, klasyf_ch, kod_ch) SELECT :0, klasyf_ch, kod_ch "
                "FROM kod_choroby WHERE klasyf_ch = 'ICD10' AND kod_ch <> 'M54.5' ORDER BY kod_ch LIMIT 3",
                id);
    // Creates the sick leave and links it in one statement: the CTE inserts the row, RETURNING
    // passes its id on, and the outer INSERT pairs it with the referral. The link table is written
    // without a column list, so its first two columns must be the referral and the leave, in that
    // order. Both end days count, which makes 1 to 30 March the 30 days of l_dni_zwol.
    db::Execute("WITH n AS (INSERT INTO zwol_lekar (id_pac, powod_kod_chor, data_pocz, data_konc, l_dni_zwol) "
                "VALUES (:1, 'M54.5', '2024-03-01', '2024-03-30', 30) RETURNING id_zwol_lekar) "
                "INSERT INTO skier_zwol_lekar SELECT :0, id_zwol_lekar FROM n",
                id, kPatient);
    // The same pattern for a hospital stay; :1 is again the patient and :0 the referral, although
    // :1 comes first in the text.
    db::Execute("WITH n AS (INSERT INTO pobyty_szpit (id_pac, data_od, data_do, nazwa_oddzialu) VALUES "
                "(:1, '2024-01-10', '2024-01-20', 'Oddział Neurochirurgii z Pododdziałem Chirurgii Kręgosłupa') "
                "RETURNING id_pob_szpit) INSERT INTO skier_pobyty_szpit SELECT :0, id_pob_szpit FROM n",
                id, kPatient);
    // A lab result is linked in the same way, so the certificate has an entry in each of its three
    // lists of records.
    db::Execute("WITH n AS (INSERT INTO wyniki_badania_lab (id_pac, nazwa, data_wykonania, opis) VALUES "
                "(:1, 'Morfologia krwi obwodowej', '2024-02-01', 'w normie') RETURNING id_wyniku) "
                "INSERT INTO skier_wyniki_badania_lab SELECT :0, id_wyniku FROM n",
                id, kPatient);
    return id;
}

// Returns a referral with six long texts, further diagnoses and a specialty, so that the print has
// something to put in each of these parts.
int LongReferringDoctorInfo()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "ZAKIE";
    referral.kod_ch = "M54.5";
    referral.czy_wymaga_leczenia_spec = "T";
    // Takes the lowest code beginning with 1. The specialty comes from the dictionary instead of
    // being written here, so it is a code that exists there.
    referral.kod_res_8_do = db::Scalar<QString>("SELECT kod FROM wart_kodowa WHERE slownik = 'KOD_RESORT8_SPEC_2' "
                                                "AND kod LIKE '1%' ORDER BY kod LIMIT 1");
    const QString longText = "Zalecana kontrola parametrów morfologii krwi i prób wątrobowych co trzy miesiące, "
                             "z oceną tolerancji leczenia i ewentualną modyfikacją dawek.";
    for (const char* code : {"BDW", "BLW", "OPS", "WSD", "WSF", "WSI"})
        referral.SetText(code, longText);
    referral.Insert();
    db::Execute("INSERT INTO skier_rozpoznania_dod (id_skier, klasyf_ch, kod_ch) SELECT :0, klasyf_ch, kod_ch "
                "FROM kod_choroby WHERE klasyf_ch = 'ICD10' AND kod_ch <> 'M54.5' ORDER BY kod_ch LIMIT 5",
                referral.id_skier);
    return referral.id_skier;
}

// A refusal carries only its statement, stored under UWG; no diagnosis, institution or child row
// is set.
int LongRefusal()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "ODODM";
    referral.SetText("UWG", "Oświadczam, że zostałam poinformowana o konieczności hospitalizacji w oddziale chorób "
                            "wewnętrznych oraz o możliwych następstwach jej odmowy, i mimo to nie wyrażam na nią zgody.");
    referral.Insert();
    return referral.id_skier;
}

// Returns a nurse's order with the same instruction under five text codes and one row of details
// in skier_pielegniarka.
int LongNurseOrder()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "SKPIE";
    const QString longText = "Zmiana opatrunku na owrzodzeniu podudzia lewego z oczyszczeniem rany i oceną gojenia.";
    for (const char* code : {"ZSZ", "ZLE", "ZMA", "ZOP", "ZIN"})
        referral.SetText(code, longText);
    referral.Insert();
    // Without a column list the values go in by position: the referral, five flags, then 12 and
    // 'D'. A column added to the table anywhere but at the end would shift them.
    db::Execute("INSERT INTO skier_pielegniarka VALUES (:0, true, true, true, true, true, 12, 'D')", referral.id_skier);
    return referral.id_skier;
}

// Returns a specialist referral with three long texts; kat_skier and the specialty are set
// together with the kind.
int LongSpecialistReferral()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "KNXXX";
    referral.kat_skier = "L";
    referral.kod_ch = "M54.5";
    // Sorting by the length of nazwa gives the longest specialty name among the codes beginning
    // with 1, where LongReferringDoctorInfo takes just the lowest code.
    referral.kod_res_8_do = db::Scalar<QString>("SELECT kod FROM wart_kodowa WHERE slownik = 'KOD_RESORT8_SPEC_2' "
                                                "AND kod LIKE '1%' ORDER BY length(nazwa) DESC LIMIT 1");
    const QString longText = "Nawracające bóle odcinka lędźwiowego z promieniowaniem do kończyny dolnej prawej, "
                             "bez poprawy po leczeniu zachowawczym i rehabilitacji w ciągu ostatnich sześciu miesięcy.";
    for (const char* code : {"CEL", "BLW", "BDW"})
        referral.SetText(code, longText);
    referral.Insert();
    db::Execute("INSERT INTO skier_rozpoznania_dod (id_skier, klasyf_ch, kod_ch) SELECT :0, klasyf_ch, kod_ch "
                "FROM kod_choroby WHERE klasyf_ch = 'ICD10' AND kod_ch <> 'M54.5' ORDER BY kod_ch LIMIT 3",
                referral.id_skier);
    return referral.id_skier;
}

// Returns a hospital referral with an institution of type SZP and four long texts. The
// institution's address is a text of the referral itself, set here by hand and not read from the
// institution.
int LongHospitalReferral()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "SKSZP";
    referral.kat_skier = "K";
    referral.kod_ch = "M54.5";
    referral.id_inst_do = db::Scalar<int>("SELECT id_inst FROM typy_inst WHERE kod_typu = 'SZP'");
    referral.adres_inst_do = "05-300 Mińsk Mazowiecki, ul. Szpitalna 1";
    // As for the specialist, the longest name wins, but among the codes beginning with 4.
    referral.kod_res_8_do = db::Scalar<QString>("SELECT kod FROM wart_kodowa WHERE slownik = 'KOD_RESORT8_SPEC_2' "
                                                "AND kod LIKE '4%' ORDER BY length(nazwa) DESC LIMIT 1");
    const QString longText = "Pilna diagnostyka i leczenie operacyjne przepukliny krążka międzykręgowego L4-L5 z "
                             "narastającym niedowładem kończyny dolnej prawej.";
    for (const char* code : {"CEL", "BLW", "BDW", "LEK"})
        referral.SetText(code, longText);
    referral.Insert();
    return referral.id_skier;
}

// Builds the order for either transport kind, TRZEW or TRZEWPOZ. Only kod_elecz differs between
// them; the text and the skier_transport row are the same, so the two printouts can be compared on
// equal data.
int LongTransportOrder(const char* kind)
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = kind;
    referral.kod_ch = "M54.5";
    referral.SetText("UZS", "Pacjent po rozległym zabiegu operacyjnym, wymagający kontynuacji leczenia w ośrodku "
                            "referencyjnym odległym o ponad 200 km, niezdolny do podróży środkami publicznymi.");
    referral.Insert();
    // The start address repeats the one LongVisit gives the patient. The subselect for
    // id_inst_real has to find at most one RTR institution: PostgreSQL rejects the statement if it
    // returns more, and stores NULL if there is none. The date and hour are constants, so they
    // look the same on every run.
    db::Execute(R"(INSERT INTO skier_transport (id_skier, adres_startowy, adres_koncowy, cel_przewozu, stopien_niespr,
                                               data_transportu, godzina_transportu, pozycja, doplata_pac, czy_z_powrotem,
                                               id_inst_real, wnioskujacy_nii, wnioskujacy_telefon, wnioskujacy_ulica,
                                               wnioskujacy_kod_poczt, wnioskujacy_miejsc, zalacznik)
                   VALUES (:0, 'Aleja Księcia Józefa Poniatowskiego 123A/45, 22-460 Szczebrzeszyn Wielki',
                           'Uniwersytecki Szpital Kliniczny im. Jana Mikulicza-Radeckiego, ul. Borowska 213, 50-556 Wrocław',
                           '3', '2', '2024-06-03', '09:30', 'L', 12.5, true,
                           (SELECT id_inst FROM typy_inst WHERE kod_typu = 'RTR'), 'Wielkopolska-Sienkiewiczówna Anna Maria',
                           '+48 600 700 800', 'ul. Długa i Kręta 7', '00-950', 'Warszawa', 'A'))",
                referral.id_skier);
    return referral.id_skier;
}

// Builds the order for ZAOPA or ZAOPAMIES. The item is the one with the lowest id that passes
// "WHERE :1 OR rodzaj = 'SP'". For ZAOPA :1 is true, so every item passes; for the other kind it
// is false and only items of rodzaj SP remain. The kind is wrapped in a QString for that test
// because == on two char pointers would compare addresses, not text.
int LongSupplyOrder(const char* kind)
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = kind;
    referral.kod_ch = "M54.5";
    referral.SetText("ZID", "Obwód uda 52 cm, obwód łydki 38 cm; pacjentka leworęczna, wymaga zapięć na rzepy.");
    // The row that follows needs the new id. Its lens values are texts with a decimal comma, such
    // as '-1,5', and its twelve-element miesiace array is true at positions 1, 3 and 11.
    referral.Insert();
    // The monthly order is of auxiliary supplies only.
    db::Execute(R"(INSERT INTO skier_zaopatrzenie (id_skier, id_przedm, liczba_sztuk, dokument_upraw, nr_ewidencyjny,
                                                  czy_dysfunkcja_trwala, czy_zaopatrz_prawostronne, socz_dal_prawe_sfera,
                                                  socz_dal_prawe_cylinder, socz_dal_prawe_os, socz_dal_odl_zrenic,
                                                  socz_bliz_lewe_sfera, miesiace)
                   VALUES (:0, (SELECT min(id_przedm) FROM zaopatrzenie_przedmioty WHERE :1 OR rodzaj = 'SP'), 2,
                           'Legitymacja emeryta-rencisty nr 1234567/2020/ZUS', '2024/06/000123', true, true,
                           '-1,5', '-0,75', '180', '64', '+2,25',
                           ARRAY[true, false, true, false, false, false, false, false, false, false, true, false]))",
                referral.id_skier, QString(kind) == "ZAOPA");
    return referral.id_skier;
}

// Returns a certificate described wholly by the referral row and its purpose text; the identity
// document is one free text in dokument.
int LongMedicalCertificate()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "ZALEK";
    referral.kod_ch = "M54.5";
    referral.dokument = "dowód osobisty ABC123456 wydany przez Prezydenta Miasta Szczebrzeszyn Wielki";
    referral.SetText("CEL", "Do przedłożenia w szkole w celu zwolnienia z zajęć wychowania fizycznego do końca "
                            "bieżącego roku szkolnego.");
    referral.Insert();
    return referral.id_skier;
}

// Returns a certificate with seven long texts, its own row in skier_niepelnospr and additional
// diagnoses.
int LongDisabilityCertificate()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "ZANPS";
    referral.kod_ch = "M54.5";
    const QString longText = "Choroba zwyrodnieniowa kręgosłupa lędźwiowego rozpoznana w 2015 roku na podstawie badania "
                             "rezonansu magnetycznego, z postępującym ograniczeniem ruchomości i zespołem bólowym.";
    for (const char* code : {"BDW", "BLW", "KNW", "OCW", "PRS", "USZ", "ZAO"})
        referral.SetText(code, longText);
    referral.Insert();
    // Again filled by position: the referral, two dates, four flags and a letter. One flag is
    // false, so the output shows both states.
    db::Execute("INSERT INTO skier_niepelnospr VALUES (:0, '2015-03-01', '2010-01-01', true, true, false, true, 'W')",
                referral.id_skier);
    db::Execute("INSERT INTO skier_rozpoznania_dod (id_skier, klasyf_ch, kod_ch) SELECT :0, klasyf_ch, kod_ch "
                "FROM kod_choroby WHERE klasyf_ch = 'ICD10' AND kod_ch <> 'M54.5' ORDER BY kod_ch LIMIT 3",
                referral.id_skier);
    return referral.id_skier;
}

// Returns a vaccination certificate tied to one entry of the SZCZEPIENIA_OBOW dictionary and to an
// institution of type SZP.
int LongVaccinationCertificate()
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(LongVisit());
    referral.kod_elecz = "ZASZCZ";
    referral.kat_skier = "PD";
    // Codes in wart_kodowa are text, while id_sz_kal takes a number. The pattern keeps only codes
    // made of digits, because the cast to integer would fail the query on anything else.
    referral.id_sz_kal = db::Scalar<int>("SELECT kod::integer FROM wart_kodowa WHERE slownik = 'SZCZEPIENIA_OBOW' "
                                         "AND kod ~ '^[0-9]+$' ORDER BY kod LIMIT 1");
    referral.id_inst_do = db::Scalar<int>("SELECT id_inst FROM typy_inst WHERE kod_typu = 'SZP'");
    referral.SetText("UWG", "Konsultacja w poradni immunologicznej przed kolejną dawką; do tego czasu unikać kontaktu "
                            "z osobami z infekcją.");
    referral.Insert();
    return referral.id_skier;
}

} // namespace

// One referral is printed on three papers, so the printouts differ only by paper. The suffix A4,
// A5 or Rec keeps their exhibit names apart.
TEST_F(Gallery, TrSkierowanieZaswSzczepienie)
{
    const int referral = LongVaccinationCertificate();
    ExhibitPrintout(TrSkierowanieZaswSzczepienie(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieZaswSzczepienieA4");
    ExhibitPrintout(TrSkierowanieZaswSzczepienie(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieZaswSzczepienieA5");
    ExhibitPrintout(TrSkierowanieZaswSzczepienie(referral, ReferralPaper::Prescription).Prepare(),
                    "TrSkierowanieZaswSzczepienieRec");
}

TEST_F(Gallery, TfSkierowanieZaswSzczepienie)
{
    const int referral = LongVaccinationCertificate();
    // The builder returns only the referral's id, so the visit is read back from the row. The keys
    // have a fixed order of referral, visit and patient; all three are ints, so the compiler
    // wouldn't notice a swap.
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieZaswSzczepienie>({.keys = {referral, visit, kPatient}}),
            "form-TfSkierowanieZaswSzczepienie");
}

TEST_F(Gallery, TrSkierowanieZaswNiepelnospr)
{
    // This print class takes no paper, so one exhibit is enough.
    ExhibitPrintout(TrSkierowanieZaswNiepelnospr(LongDisabilityCertificate()).Prepare(), "TrSkierowanieZaswNiepelnospr");
}

TEST_F(Gallery, TfSkierowanieZaswNiepelnospr)
{
    const int referral = LongDisabilityCertificate();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieZaswNiepelnospr>({.keys = {referral, visit, kPatient}}),
            "form-TfSkierowanieZaswNiepelnospr");
}

TEST_F(Gallery, TrSkierowanieZaswLekarskie)
{
    // Exhibited on A5 and prescription paper only.
    const int referral = LongMedicalCertificate();
    ExhibitPrintout(TrSkierowanieZaswLekarskie(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieZaswLekarskieA5");
    ExhibitPrintout(TrSkierowanieZaswLekarskie(referral, ReferralPaper::Prescription).Prepare(),
                    "TrSkierowanieZaswLekarskieRec");
}

TEST_F(Gallery, TfSkierowanieZaswLekarskie)
{
    const int referral = LongMedicalCertificate();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieZaswLekarskie>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieZaswLekarskie");
}

// Each kind has its own print class, and each call of the builder makes a separate visit and
// referral. The kind code must suit the class, since it also decides which items the order may
// hold.
TEST_F(Gallery, TrSkierowanieZaopatrzenie)
{
    ExhibitPrintout(TrSkierowanieZaopatrzenieA4(LongSupplyOrder("ZAOPA")).Prepare(), "TrSkierowanieZaopatrzenieA4");
    ExhibitPrintout(TrSkierowanieZaopatrzenieMiesA4(LongSupplyOrder("ZAOPAMIES")).Prepare(),
                    "TrSkierowanieZaopatrzenieMiesA4");
}

TEST_F(Gallery, TfSkierowanieZaopatrzenie)
{
    const int referral = LongSupplyOrder("ZAOPA");
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieZaopatrzenie>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieZaopatrzenie");
}

TEST_F(Gallery, TfSkierowanieZaopatrzenieMies)
{
    // The monthly kind goes with the monthly form, as in the print test.
    const int referral = LongSupplyOrder("ZAOPAMIES");
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieZaopatrzenieMies>({.keys = {referral, visit, kPatient}}),
            "form-TfSkierowanieZaopatrzenieMies");
}

TEST_F(Gallery, TrSkierowanieTransport)
{
    ExhibitPrintout(TrSkierowanieTransport(LongTransportOrder("TRZEW")).Prepare(), "TrSkierowanieTransportA4");
}

// Uses the same row as TrSkierowanieTransport, so what differs on paper comes from the kind and
// its print class.
TEST_F(Gallery, TrSkierowanieTransportPoz)
{
    ExhibitPrintout(TrSkierowanieTransportPoz(LongTransportOrder("TRZEWPOZ")).Prepare(), "TrSkierowanieTransportPozA4");
}

TEST_F(Gallery, TfSkierowanieTransport)
{
    const int referral = LongTransportOrder("TRZEW");
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieTransport>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieTransport");
}

// The form for the second transport kind, opened on an order stored with that kind's code.
TEST_F(Gallery, TfSkierowanieTransportPoz)
{
    const int referral = LongTransportOrder("TRZEWPOZ");
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieTransportPoz>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieTransportPoz");
}

TEST_F(Gallery, TrSkierowanieSzpital)
{
    // Built once and reused: a call per paper would make a new visit and referral each time.
    const int referral = LongHospitalReferral();
    ExhibitPrintout(TrSkierowanieSzpital(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieSzpitalA4");
    ExhibitPrintout(TrSkierowanieSzpital(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieSzpitalA5");
    ExhibitPrintout(TrSkierowanieSzpital(referral, ReferralPaper::Prescription).Prepare(), "TrSkierowanieSzpitalRec");
}

TEST_F(Gallery, TfSkierowanieSzpital)
{
    const int referral = LongHospitalReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieSzpital>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieSzpital");
}

TEST_F(Gallery, TrSkierowanieSpec)
{
    const int referral = LongSpecialistReferral();
    ExhibitPrintout(TrSkierowanieSpec(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieSpecA4");
    ExhibitPrintout(TrSkierowanieSpec(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieSpecA5");
    ExhibitPrintout(TrSkierowanieSpec(referral, ReferralPaper::Prescription).Prepare(), "TrSkierowanieSpecRec");
}

TEST_F(Gallery, TfSkierowanieSpec)
{
    const int referral = LongSpecialistReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieSpec>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieSpec");
}

TEST_F(Gallery, TrSkierowanieOdmowaPac)
{
    // Exhibited on A4 and A5 only.
    const int referral = LongRefusal();
    ExhibitPrintout(TrSkierowanieOdmowaPac(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieOdmowaPacA4");
    ExhibitPrintout(TrSkierowanieOdmowaPac(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieOdmowaPacA5");
}

TEST_F(Gallery, TfSkierowanieOdmowaPac)
{
    const int referral = LongRefusal();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieOdmowaPac>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieOdmowaPac");
}

TEST_F(Gallery, TrSkierowaniePielegniarka)
{
    // The class takes no paper argument; the Rec in the exhibit name follows the suffix used for
    // prescription paper elsewhere.
    ExhibitPrintout(TrSkierowaniePielegniarka(LongNurseOrder()).Prepare(), "TrSkierowaniePielegniarkaRec");
}

TEST_F(Gallery, TfSkierowaniePielegniarka)
{
    const int referral = LongNurseOrder();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowaniePielegniarka>({.keys = {referral, visit, kPatient}}), "form-TfSkierowaniePielegniarka");
}

TEST_F(Gallery, TrSkierowanieInfoDlaLekKier)
{
    const int referral = LongReferringDoctorInfo();
    ExhibitPrintout(TrSkierowanieInfoDlaLekKier(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieInfoDlaLekKierA4");
    ExhibitPrintout(TrSkierowanieInfoDlaLekKier(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieInfoDlaLekKierA5");
    ExhibitPrintout(TrSkierowanieInfoDlaLekKier(referral, ReferralPaper::Prescription).Prepare(),
                    "TrSkierowanieInfoDlaLekKierRec");
}

TEST_F(Gallery, TfSkierowanieInfoDlaLekKier)
{
    const int referral = LongReferringDoctorInfo();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieInfoDlaLekKier>({.keys = {referral, visit, kPatient}}),
            "form-TfSkierowanieInfoDlaLekKier");
}

TEST_F(Gallery, TrSkierowanieDrukZusN9)
{
    // The certificate comes with its sick leave, hospital stay and lab result linked, so the print
    // has rows for each list.
    ExhibitPrintout(TrSkierowanieDrukZusN9(LongHealthCertificate()).Prepare(), "TrSkierowanieDrukZusN9");
}

TEST_F(Gallery, TfSkierowanieDrukZusN9)
{
    const int referral = LongHealthCertificate();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieDrukZusN9>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieDrukZusN9");
}

TEST_F(Gallery, TrSkierowanieSanatorium)
{
    // Prints the child's referral, with the guardian and the correspondence address that
    // LongSpaReferral stores on the patient.
    ExhibitPrintout(TrSkierowanieSanatorium(LongSpaReferral()).Prepare(), "TrSkierowanieSanatorium");
}

TEST_F(Gallery, TfSkierowanieSanatorium)
{
    const int referral = LongSpaReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieSanatorium>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieSanatorium");
}

TEST_F(Gallery, TrSkierowanieRehabOgolnoustr)
{
    const int referral = LongGeneralRehabReferral();
    ExhibitPrintout(TrSkierowanieRehabOgolnoustr(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieRehabOgolnoustrA4");
    ExhibitPrintout(TrSkierowanieRehabOgolnoustr(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieRehabOgolnoustrA5");
    ExhibitPrintout(TrSkierowanieRehabOgolnoustr(referral, ReferralPaper::Prescription).Prepare(),
                    "TrSkierowanieRehabOgolnoustrRec");
}

TEST_F(Gallery, TfSkierowanieRehabOgolnoustr)
{
    const int referral = LongGeneralRehabReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieRehabOgolnoustr>({.keys = {referral, visit, kPatient}}),
            "form-TfSkierowanieRehabOgolnoustr");
}

TEST_F(Gallery, TrSkierowanieRehab)
{
    // The five procedures with their long parameters have to be laid out on all three papers.
    const int referral = LongRehabReferral();
    ExhibitPrintout(TrSkierowanieRehab(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieRehabA4");
    ExhibitPrintout(TrSkierowanieRehab(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieRehabA5");
    ExhibitPrintout(TrSkierowanieRehab(referral, ReferralPaper::Prescription).Prepare(), "TrSkierowanieRehabRec");
}

TEST_F(Gallery, TfSkierowanieRehab)
{
    const int referral = LongRehabReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieRehab>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieRehab");
}

// The scheme dialog works without a stored referral, so no builder runs: it opens for a new scheme
// and gets its list, empty here, as the text "[]".
GALLERY_FORM(TfSchematZabiegowRehab, .start = Op::New, .allow = Op::New, .extras = {"[]"})

TEST_F(Gallery, TrSkierowanieBadanieLab)
{
    // Every test of the dictionary is on this referral, so each paper has to take the longest list
    // there is.
    const int referral = LongLabReferral();
    ExhibitPrintout(TrSkierowanieBadanieLab(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieBadanieLabA4");
    ExhibitPrintout(TrSkierowanieBadanieLab(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieBadanieLabA5");
    ExhibitPrintout(TrSkierowanieBadanieLab(referral, ReferralPaper::Prescription).Prepare(),
                    "TrSkierowanieBadanieLabRec");
}

TEST_F(Gallery, TfSkierowanieBadanieLab)
{
    const int referral = LongLabReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieBadanieLab>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieBadanieLab");
}

// Unlike the rehabilitation dialog, this one gets its list as a vector of ints inside a Variant,
// not as text.
GALLERY_FORM(TfSchematBadanLab, .start = Op::New, .allow = Op::New, .extras = {Variant(std::vector<int>{-1, -2})})

TEST_F(Gallery, TrSkierowanieBadanieDiag)
{
    const int referral = LongDiagnosticReferral();
    ExhibitPrintout(TrSkierowanieBadanieDiag(referral, ReferralPaper::A4).Prepare(), "TrSkierowanieBadanieDiagA4");
    ExhibitPrintout(TrSkierowanieBadanieDiag(referral, ReferralPaper::A5).Prepare(), "TrSkierowanieBadanieDiagA5");
    ExhibitPrintout(TrSkierowanieBadanieDiag(referral, ReferralPaper::Prescription).Prepare(),
                    "TrSkierowanieBadanieDiagRec");
}

TEST_F(Gallery, TfSkierowanieBadanieDiag)
{
    const int referral = LongDiagnosticReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    Exhibit(*OpenForm<TfSkierowanieBadanieDiag>({.keys = {referral, visit, kPatient}}), "form-TfSkierowanieBadanieDiag");
}

// The tab is opened by patient and visit, in that order, without a referral: the referral has to
// turn up through the visit it was made for.
TEST_F(Gallery, TfGabinetSkierowania)
{
    const int referral = LongDiagnosticReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    auto tab = OpenForm<TfGabinetSkierowania>({.keys = {kPatient, visit}});
    // The code must be the kod_elecz set by LongDiagnosticReferral; with another kind chosen the
    // tab would be exhibited for a kind this visit has no referral of.
    tab->ChooseKind("BDXXX");
    Exhibit(*tab, "form-TfGabinetSkierowania");
}

// The preview of the medical data holds the kind's own editor, without its template buttons and unchanged.
TEST_F(Gallery, TfPodgladSkierowania)
{
    const int referral = LongDiagnosticReferral();
    const int visit = db::Scalar<int>("SELECT id_opi FROM skierowanie WHERE id_skier = :0", referral);
    // The kind's code comes first among the keys, ahead of the usual three, and tells the preview
    // which editor to hold. Op::Refresh is the only operation allowed.
    auto preview = OpenForm<TfPodgladSkierowania>({.keys = {"BDXXX", referral, visit, kPatient}, .allow = Op::Refresh});
    // Approving must be impossible in a preview, and the button for the templates of test purposes
    // must not be visible at all. Both are checked before the exhibit is made.
    EXPECT_FALSE(preview.CanClick("Zatwierdź"));
    EXPECT_FALSE(preview.Shows("Szablony celów badań"));
    // The exhibit name ends with the kind, because what the preview shows depends on it.
    Exhibit(*preview, "form-TfPodgladSkierowania-BDXXX");
}
