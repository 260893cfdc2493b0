// The focus starts in the first field of a new item, also when that field can be typed into only while the item is
// new, and Tab goes through the fields in the order in which they are read.
#include "drug_fixture.h"

#include "prescriptions/forms/dictionaries/item_editors.h"
#include "prescriptions/forms/drugs/drug_editors.h"

namespace {

template <class Form>
void ExpectTabOrder(const Opening& opening, const QStringList& captions)
{
    auto form = OpenForm<Form>(opening);
    EXPECT_TRUE(form.HasFocus(captions.front())) << "the focus starts in " << captions.front().toStdString();
    for (qsizetype i = 1; i < captions.size(); ++i)
        EXPECT_TRUE(form.Press("Tab").HasFocus(captions[i]))
            << captions[i - 1].toStdString() << " -> " << captions[i].toStdString();
}

} // namespace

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
