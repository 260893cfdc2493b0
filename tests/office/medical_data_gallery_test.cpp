/*
 * Fills the medical data forms and one printout with sample rows and exhibits each under its own
 * name. A test inserts what its form should show, opens the form with keys that lead to those
 * rows, and passes it to Exhibit; GALLERY_FORM does this in one line for forms that need no rows
 * of their own. Many dates are counted back from the current day, so the samples keep the same age
 * whenever they run.
 */
#include "office/forms/medical_data/medical_data_window.h"
#include "office/forms/medical_data/referral_choosers.h"
#include "office/forms/medical_data/referrals_tab.h"
#include "office/forms/medical_data/rehabilitation.h"
#include "office/forms/medical_data/risk_factors.h"
#include "office/forms/medical_data/spa_stays.h"
#include "office/forms/medical_data/treatments.h"
#include "office/forms/medical_data/vaccinations.h"
#include "office/prints/medical_data/treatment_print.h"
#include "support/screens/printouts.h"
#include "office/logic/diagnoses.h"
#include "office/logic/visit_lifecycle.h"
#include "office/package.h"
#include "platform/values/clock.h"
#include "support/screens/gallery.h"

TEST_F(Gallery, TfGabinetDaneMed)
{
    // The fixture's user is ended before "lekarz1" begins with the office package alone.
    user.reset();
    user.emplace(std::vector<Package>{TPF_Gabinet}, "lekarz1");
    constexpr int kPatient = 150;
    // I10 comes twice and J06.9 once, so the form has both a repeated and a single diagnosis to
    // show. Each visit runs from 9:00 to 9:15, and has to be created first because the diagnosis
    // is attached to its id.
    for (const auto& [daysAgo, code] : {std::pair{700, "I10"}, std::pair{300, "I10"}, std::pair{40, "J06.9"}}) {
        const QDateTime start(Today().addDays(-daysAgo), QTime(9, 0));
        const int visit = TPF_Gabinet_FunDod::CreateVisit(
            {.patient = kPatient, .cell = "1", .leadingUser = 13, .start = start, .end = start.addSecs(900)});
        TPF_Gabinet_FunDod::AddVisitDiagnosis(visit, "ICD10", "ROKON", "ZAS", code);
    }
    Exhibit(*OpenForm<TfGabinetDaneMed>({.keys = {kPatient, 0, QString()}}), "form-TfGabinetDaneMed");
}

TEST_F(Gallery, TfDaneMedWywiady)
{
    // The text holds a "<" and a line break, which a form that treated it as markup would not show
    // as typed. The break comes from the raw string itself, so indenting its second line would
    // change the data.
    db::Execute(R"sql(UPDATE pac_dane_med SET uczulenia = 'Penicylina <1 g', ped_wynik_apgar = 9, wywiad_rodz = 'Matka:
cukrzyca typu 2' WHERE id_pac = 1)sql");
    Exhibit(*OpenForm<TfDaneMedWywiady>({.keys = {1, 0, QString()}}), "form-TfDaneMedWywiady");
}

GALLERY_FORM(TfWywiady, .keys = {1})

namespace {

// Adds a treatment for patient 1 and returns its id. The aggregate min makes the SELECT yield
// exactly one row, however many doctors there are, so a single id comes back.
int AddTreatment()
{
    return db::Scalar<int>(R"sql(
        INSERT INTO zabiegi (id_pac, czy_opatrunek, czy_inny, nazwa, data_wykonania, idk_jos, id_uzytk_real, przebieg,
                             opis)
        SELECT 1, true, true, 'Płukanie ucha', current_date, '3', min(kod_uz_dbap), 'bez powikłań',
               'Opatrunek na lewym podudziu.'
          FROM lekarz
        RETURNING id_zabiegu)sql");
}

} // namespace

TEST_F(Gallery, TfDaneMedZabiegi)
{
    // The id is not needed here, as the list is opened by the patient, the same 1 that
    // AddTreatment writes.
    AddTreatment();
    Exhibit(*OpenForm<TfDaneMedZabiegi>({.keys = {1, 0, QString()}}), "form-TfDaneMedZabiegi");
}

TEST_F(Gallery, TfZabieg)
{
    // The single treatment is opened by its own id, with the patient as the third key.
    Exhibit(*OpenForm<TfZabieg>({.keys = {AddTreatment(), Variant(), 1}}), "form-TfZabieg");
}

TEST_F(Gallery, TrZabiegA5)
{
    ExhibitPrintout(TrZabiegA5(AddTreatment()).Prepare(), "TrZabiegA5");
}

TEST_F(Gallery, TfDaneMedSzczepienia)
{
    // Adds one vaccination for each calendar entry, due and given on the same day. A date plus a
    // number counts days, so a termin of 2 falls 60 days after the birth date.
    db::Execute(R"sql(INSERT INTO szczepienie (id_pac, czy_z_kalendarza, kod_szczep, nr_dawki, termin, data_szczep)
                      SELECT 3, true, kod_szczep, nr_dawki, p.data_ur + termin * 30, p.data_ur + termin * 30
                        FROM szczepienie_kal, pacjent p WHERE p.id_pac = 3)sql");
    // One more outside the calendar, with a medicine name but no dose number, to show both sorts
    // in one list.
    db::Execute("INSERT INTO szczepienie (id_pac, kod_szczep, nazwa_leku, data_szczep) VALUES (3, 'GRYPA', "
                "'Vaxigrip', current_date)");
    Exhibit(*OpenForm<TfDaneMedSzczepienia>({.keys = {3, 0, QString()}}), "form-TfDaneMedSzczepienia");
}

// The first key is blank because a new entry has no row yet; the second is the patient it is for.
GALLERY_FORM(TfSzczepienie, .keys = {Variant(), 3}, .start = Op::New, .param = TfSzczepienie::kPerformedOfCalendar)

TEST_F(Gallery, TfDaneMedPobytyUzdr)
{
    db::Execute("INSERT INTO pobyty_uzdr (id_pac, data_od, data_do, nazwa, rodzaj_swiadcz, typ_uzdrowiska, opis) "
                "VALUES (1, current_date - 40, current_date - 19, 'Krynica-Zdrój', 'N', 'G', 'Bez uwag.')");
    Exhibit(*OpenForm<TfDaneMedPobytyUzdr>({.keys = {1, 0, QString()}}), "form-TfDaneMedPobytyUzdr");
}

GALLERY_FORM(TfPobytUzdrowiskowy, .keys = {Variant(), 1}, .start = Op::New)
GALLERY_FORM(TfWyborSkierowaniaSanatorium, .keys = {1})

TEST_F(Gallery, TfDaneMedRehabilitacje)
{
    // Adds a result for every treatment in zabiegi_rehab, so the length of the list follows that
    // table.
    db::Execute("INSERT INTO wyniki_rehab (id_pac, id_zabiegu, data_od, data_do, liczba_powt_lub_czas, okolica_ciala) "
                "SELECT 1, id_zabiegu, current_date - 14, current_date - 4, '10', okolica_ciala FROM zabiegi_rehab");
    Exhibit(*OpenForm<TfDaneMedRehabilitacje>({.keys = {1, 0, QString()}}), "form-TfDaneMedRehabilitacje");
}

GALLERY_FORM(TfWynikZabieguRehabZbiorczy, .keys = {1, Variant(), 1, 2}, .start = Op::New)
GALLERY_FORM(TfWyborSkierowaniaRehab, .keys = {1})

TEST_F(Gallery, TfDaneMedSkierowania)
{
    // The min makes this a single referral, whatever the number of doctors.
    db::Execute("INSERT INTO skierowanie (id_pac, kod_elecz, t_elecz, nazwa, dt_wystawienia, id_lekarza_kier) "
                "SELECT 1, 'BL001', 'BLXXX', 'Skierowanie do laboratorium', current_date - 3, min(id_lekarza) FROM lekarz");
    // The highest id is taken to be the referral just added. Without a column list the values go
    // in by position, so the referral must stay before the test.
    db::Execute("INSERT INTO skier_badania_lab SELECT max(id_skier), min(id_badania) FROM skierowanie, badania_lab");
    Exhibit(*OpenForm<TfDaneMedSkierowania>({.keys = {1, 0, QString()}}), "form-TfDaneMedSkierowania");
}

GALLERY_FORM(TfPodgladSkierowania, .keys = {"XYZ", 1, 1, 1})
