/*
 * Declares for the gallery the activities, dictionary dialogs and printouts of the declarations
 * package, with the parameters that some of them need to open. The report forms and their
 * printouts depend on particular rows, so a test of its own builds those first and then exhibits
 * each one under a fixed name. In that test the definitions come first, then the reports, then the
 * report lines that refer to both.
 */
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "declarations/forms/reports/poz_reports.h"
#include "declarations/package.h"
#include "declarations/prints/declaration_bill.h"
#include "declarations/prints/declaration_forms.h"
#include "declarations/prints/poz_report_prints.h"
#include "patients/package.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

// The same two packages that the shell tests of the declarations load.
GALLERY_PACKAGES(TPF_Pacjent, TPF_Dekl)

GALLERY_ACTIVITY(1701)
GALLERY_ACTIVITY(1533, {"pacjent/id_pac", db::Scalar<int>("SELECT min(id_pac_podop) FROM poz_deklaracja")})
GALLERY_ACTIVITY(1706)
GALLERY_ACTIVITY(1705, {"summary/rows", "180"}, {"summary/selected", 2},
                 {"summary/filter", "SELECT lid_dekl, nr_inst_rum FROM poz_deklaracja"})
GALLERY_ACTIVITY(1720)
GALLERY_ACTIVITY(1704, {"summary/rows", "180"}, {"summary/selected", 2},
                 {"summary/filter", "SELECT lid_dekl, nr_inst_rum FROM poz_deklaracja"})
GALLERY_ACTIVITY(1708, {"summary/rows", "180"}, {"summary/selected", 0},
                 {"summary/filter", "SELECT lid_dekl, nr_inst_rum FROM poz_deklaracja"})
GALLERY_ACTIVITY(1741)
GALLERY_ACTIVITY(1710)
GALLERY_ACTIVITY(1702, {"poz_deklaracja/lid_dekl", 1}, {"poz_deklaracja/nr_inst_rum", "1"})
GALLERY_ACTIVITY(1730)
GALLERY_ACTIVITY(1588)
GALLERY_ACTIVITY(1577)
GALLERY_ACTIVITY(1578)
GALLERY_DIALOG(TfSluSzkoly, Slu().ChooseItem("QOLT&MS_SZKOLY_REGON"))
GALLERY_DIALOG(TfSluTypySzkol, Slu().ChooseItem("QOLT&MS_TYP_SZKOLY"))
GALLERY_DIALOG(TfSluPersonel, Slu().ChooseItem("QOLT&PERSONEL_POZ", {}, {"L"}))

GALLERY_PRINTOUT(TqrDeklaracjaStrona1, "L", true, true)
GALLERY_PRINTOUT(TqrDeklaracjaStrona2)
GALLERY_PRINTOUT(TqrDeklRapWycof)
GALLERY_PRINTOUT(TrDeklaracjaZlozenie)
GALLERY_PRINTOUT(TqrDEKLDruk, 1)
GALLERY_PRINTOUT(TqrDeklRachunek, 2026, 12, "07/POZ")

GALLERY_ACTIVITY(1574)

/// A monthly report of March 2012 with one attachment, attachment no. 4 and the diagnostic tests.
TEST_F(Gallery, PozReports)
{
    // The report lines further down refer to these definitions by kind, year, code and rok_wersja
    // 1, so a code changed here has to be changed there. Attachment no. 4 has lines below but gets
    // no definition in this list.
    db::Execute(R"sql(
        INSERT INTO poz_sprawozdania_def (rodzaj_spraw, rok, kod, rok_wersja, nazwa, kod_wlasciwy, kod_dod, czy_aktualny)
        VALUES ('3A', 2012, '1.1', 1, 'Porady lekarza poz udzielone w miejscu udzielania świadczeń', '100102', NULL, 'A'),
               ('3A', 2012, '1.2', 1, 'Porady lekarza poz udzielone w domu pacjenta', '100103', NULL, 'A'),
               ('3A', 2012, '2.1', 1, 'Porady pielęgniarki poz', '#2.1', NULL, 'A'),
               ('B', 2012, '1.1', 1, 'Morfologia krwi obwodowej z płytkami krwi', 'MORF', '5.002.007.00001', 'A'),
               ('B', 2012, '2.1', 1, 'Glukoza', 'GLU', '5.002.008.00003', 'A'))sql");
    // Contract, month, date and count are the same for each report; only kind and status differ.
    // The returned id is what ties the lines, forms and printouts to the report.
    const auto report = [](const char* kind, const char* status) {
        return db::Scalar<int>(R"sql(
            INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, st_exp, dt_wyk, liczba_1)
            VALUES (:0, 2012, '07/POZ', 3, :1, DATE '2012-04-05', 1840) RETURNING lid_sprawozdania)sql",
                               kind, status);
    };
    // The monthly report itself gets no lines and its id is not used again.
    report("Z", "A");
    const int attachment = report("3A", "A");
    const int fourth = report("4", "W");
    // Status E is that of a closed report, so the tests are exhibited closed, while attachment 3A
    // stays open with A.
    const int tests = report("B", "E");
    // The placeholders are reused from row to row: :0 takes three lines of 3A, :1 two of
    // attachment no. 4 and :2 two of the tests.
    db::Execute(R"sql(
        INSERT INTO poz_sprawozdania_poz (lid_sprawozdania, rodzaj_spraw, rok, kod, wartosc_1, rok_wersja)
        VALUES (:0, '3A', 2012, '1.1', '412', 1), (:0, '3A', 2012, '1.2', '37', 1), (:0, '3A', 2012, '2.1', '95', 1),
               (:1, '4', 2012, '1', '380', 1), (:1, '4', 2012, '2', '12', 1),
               (:2, 'B', 2012, '1.1', '64', 1), (:2, 'B', 2012, '2.1', '51', 1))sql",
                attachment, fourth, tests);
    // A new report has no id yet, so the key is just the year, and the extras propose year, month,
    // contract and kind. The temporary that OpenForm returns lives to the end of the statement,
    // which keeps the form open while it is exhibited.
    Exhibit(*OpenForm<TfDEKLNoweSprawozdaniePOZ>(
                {.keys = {2012}, .start = Op::New, .allow = Op::New, .extras = {2012, 3, "07/POZ", "Z"}}),
            "form-TfDEKLNoweSprawozdaniePOZ");
    // An existing report is opened by id, kind and year, and the kind has to agree with the one
    // stored under that id.
    Exhibit(*OpenForm<TfSprawozdanieZalacznik45>(
                {.keys = {attachment, "3A", 2012}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfSprawozdanieZalacznik45");
    // The same form class shows the diagnostic tests, so the name gets a suffix to keep the two
    // exhibits apart.
    Exhibit(*OpenForm<TfSprawozdanieZalacznik45>(
                {.keys = {tests, "B", 2012}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit}),
            "form-TfSprawozdanieZalacznik45-B");
    // This printout takes the kind along with the id, whereas the two below need the id alone.
    ExhibitPrintout(TrSprawozdanieZalacznikNr56("3A", attachment).Prepare(), "TrSprawozdanieZalacznikNr56");
    ExhibitPrintout(TrSprawozdanieZalacznikNr4(fourth).Prepare(), "TrSprawozdanieZalacznikNr4");
    ExhibitPrintout(TrSprawozdanieBadDiagno(tests).Prepare(), "TrSprawozdanieBadDiagno");
}
