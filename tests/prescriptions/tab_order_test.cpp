// The focus starts in the first field of a new item, also when that field can be typed into only while the item is
// new, and Tab goes through the fields in the order in which they are read.
#include "drug_fixture.h"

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
