// The focus starts in the first field of a new record of the medical data, and Tab goes through the fields in the
// order in which they are read.
#include "records_fixture.h"

#include "office/forms/medical_data/spa_stays.h"
#include "office/forms/medical_data/treatments.h"
#include "office/forms/medical_data/vaccinations.h"
#include "office/forms/records/results/result_editor.h"
#include "office/forms/records/results/stays_consultations.h"
#include "office/forms/records/results/test_results.h"
#include "office/forms/sick_notes/sick_leave_tab.h"
#include "support/screens/tab_order.h"

class TabOrder : public OfficeRecords {
protected:
    void SetUp() override { BeginDriving(); }
};

TEST_F(TabOrder, NewRecordsOfTheMedicalData)
{
    const Opening newRecord{.keys = {Variant(), kPatient}, .start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit};
    {
        SCOPED_TRACE("TfWynikBadaniaLab");
        ExpectTabOrder<TfWynikBadaniaLab>(newRecord, {"Data wykonania:", "Nazwa:", "Laboratorium:"});
    }
    {
        SCOPED_TRACE("TfKonsultacja");
        ExpectTabOrder<TfKonsultacja>(newRecord, {"Data konsultacji:", "Poradnia:"});
    }
    {
        SCOPED_TRACE("TfHospitalizacja");
        ExpectTabOrder<TfHospitalizacja>(newRecord, {"Data od:", "Data do:", "Oddział:"});
    }
    {
        SCOPED_TRACE("TfPobytUzdrowiskowy");
        ExpectTabOrder<TfPobytUzdrowiskowy>(newRecord, {"Data od:", "Data do:", "Nazwa / miejsce:"});
    }
    {
        SCOPED_TRACE("TfSzczepienie");
        Opening opening = newRecord;
        opening.param = TfSzczepienie::kPerformedOfCalendar;
        ExpectTabOrder<TfSzczepienie>(opening, {"Rodzaj:", "Nazwa leku:", "Dawka:", "Nr dawki:", "Nr serii:",
                                                "Termin ważności:", "Data wykonania:", "Opis:"});
    }
    {
        SCOPED_TRACE("TfZabieg");
        Opening opening = newRecord;
        opening.keys = {Variant(), Variant(), kPatient};
        ExpectTabOrder<TfZabieg>(opening, {"Instytucja:", "Zlecający:", "Data wykonania:", "Szczepienie",
                                           "Podanie leku", "Pobranie materiału", "Opatrunek", "Inny:"});
    }
}

TEST_F(TabOrder, ASickNoteOfTheFirstEditionGoesLineByLine)
{
    const int visit = AddVisit();
    ExpectTabOrder<TfGabinetZwolnienia>(
        {.keys = {kPatient, visit}, .start = Op::Refresh},
        {"Rozpoznanie:", "Do wypisania", "08. Niezdolność do pracy od", "09. Niezdolność do pracy do", "10. Liczba dni",
         "11. Dni w szpitalu", "12. Wskazania lekarskie", "13. Kod niezdolności", "nr_stat_choroby",
         "20. Data wystawienia dokumentu", "23. Nazwa skrócona / nazwisko i imię płatnika"});
}

// A note added while the page runs gets its tab late; Tab still goes from the tab bar into it, through it, and on to
// what follows it, for the new note and for the first alike.
TEST_F(TabOrder, ASickNoteAddedLateTakesItsPlaceAfterItsTab)
{
    auto form = OpenForm<TfGabinetZwolnienia>({.keys = {kPatient, AddVisit()}, .start = Op::Refresh});
    form.Click("Dodaj");
    for (const char* tab : {"2 (nowe)", "1 (nowe)"}) {
        SCOPED_TRACE(tab);
        form.GoToTab(tab);
        ExpectTabWalk(form, "12. Wskazania lekarskie",
                      {"13. Kod niezdolności", "nr_stat_choroby", "20. Data wystawienia dokumentu",
                       "23. Nazwa skrócona / nazwisko i imię płatnika", "Dodaj", "Drukuj zwolnienie", "Wyjście", "[tabs]",
                       "Rozpoznanie:", "Do wypisania", "08. Niezdolność do pracy od"});
    }
}
