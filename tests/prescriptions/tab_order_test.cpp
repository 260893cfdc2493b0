// The focus starts in the first field of a new item, also when that field can be typed into only while the item is
// new, and Tab goes through the fields in the order in which they are read.
#include "drug_fixture.h"

#include "office/records_fixture.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "prescriptions/logic/prescription_writing.h"

#include "prescriptions/forms/dictionaries/item_editors.h"
#include "prescriptions/forms/drugs/drug_editors.h"
#include "support/screens/tab_order.h"

class TabOrder : public DrugTest {};

TEST_F(TabOrder, NewItemsOfTheOfficeDictionaries)
{
    const Opening newItem{.start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit};
    {
        SCOPED_TRACE("TfSluWartoscKodowa");
        Opening opening = newItem;
        opening.keys = {"GR_LEKU"};
        ExpectTabOrder<TfSluWartoscKodowa>(opening, {"Kod:", "Nazwa:", "Czy aktualne"});
    }
    {
        SCOPED_TRACE("TfPoradniaSpecOddzialSzpit");
        Opening opening = newItem;
        opening.keys = {"PORADNIA_SPEC"};
        ExpectTabOrder<TfPoradniaSpecOddzialSzpit>(opening, {"Kod:", "Nazwa:", "Czy aktualne"});
    }
    {
        SCOPED_TRACE("TfBadanieLab");
        ExpectTabOrder<TfBadanieLab>(newItem, {"Nazwa:", "Grupa:", "Zalecenia:", "Czy aktualne"});
    }
    {
        SCOPED_TRACE("TfLekRecepturowy");
        ExpectTabOrder<TfLekRecepturowy>(newItem, {"Nazwa:", "Skład:", "Grupa:"});
    }
}

class PageTabOrder : public OfficeRecords {};

// The prescription sits in a tab made when the drug is written: Tab goes from the tab bar into it and from its last
// field on to the page's buttons, and round the whole window back to the start.
TEST_F(PageTabOrder, APrescriptionMadeLateTakesItsPlaceAfterItsTab)
{
    LogOn("lekarz1");
    TLek drug;
    drug.id_leku = db::Scalar<int>(R"(INSERT INTO lek (nazwa, postac, dawka, opakowanie, pojemnosc_opak, jednostka)
                                      VALUES ('Amoksycylina', 'tabl.', '500 mg', '16 tabl.', 16, 'tabl.')
                                      RETURNING id_leku)");
    ASSERT_TRUE(drug.LoadFromDb());
    auto page = OpenForm<TfGabinetRecepty>({.keys = {kPatient, AddVisit()}, .allow = kFullAccess});
    for (const bool separate : {false, true}) {
        drug.czy_osobna_rec = separate;
        page->DrugChosen(drug);
        Settle();
        page.Fill("Liczba opakowań:", "2").Fill("Dawkowanie:", "2").Fill("x po", "1").Fill("dawkowanie_jednostka", "tabl.");
        page.Click("Dodaj na receptę");
    }
    ASSERT_EQ(page->TabCount(), 2);

    for (const char* tab : {"2", "1"}) {
        SCOPED_TRACE(tab);
        page.GoToTab(tab);
        ExpectTabWalk(page, "filtr",
                      {"rodzaj", "[grid]", "Słownik leków własnych", "[tabs]", "Płatnik:", "Uprawnienia:", "Adnotacja:",
                       "Data realizacji od:", "Recepta bez numeru", "[grid]", "Duplikuj recepte", "Usuń receptę",
                       "Usuń lek", "Zmień dane leku", "Interakcje", "Drukuj receptę", "Drukuj recepty", "Wyjście",
                       "Stale podawane leki", "Leki preferowane"});
    }
}
