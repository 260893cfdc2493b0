#include "data/db.h"
#include "dental/forms/visit_chart/chart_dialogs.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration_loading.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

TEST_F(DemoTest, AToothNeedsItsPlacementAndComesBackWithItsKind)
{
    auto form = OpenForm<TfStomatologia_AddZab_aux>(
        {.start = Op::New, .allow = Op::New, .result = Variant::List{QString(), 0}});
    ExpectMessage("Nie podano umiejscowienia");
    form.Press("F9");
    EXPECT_TRUE(form.HasFocus("Kod umiejscowienia:"));
    form.Fill("Kod umiejscowienia:", "11").Tick("Jako dodatkowy").Press("F9");
    ASSERT_TRUE(form->resultValue.IsList());
    EXPECT_EQ(form->resultValue.AsList()[0].AsString(), "11");
    EXPECT_EQ(form->resultValue.AsList()[1].AsInt(), 1);
}

TEST_F(DemoTest, AServiceOffersTheSymbolsOfItsAttributesAndAFillingNeedsItsSurfaces)
{
    const int service = db::Scalar<int>("SELECT id_uslugi FROM kom_uslugi WHERE kod = 'KONS-KARD'");
    db::Execute("UPDATE diag3_atr SET id_uslugi = :0 WHERE id_atrybut = 302", service);
    TStom_FunDod::InvalidateConfiguration();
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Silent);
    TStomSymbolBtnList palette({});
    auto form = OpenForm<TfStomatologia_AddUsluga_aux>(
        {.start = Op::New, .allow = Op::New | Op::Edit, .extras = {TfStomatologia_AddUsluga_aux::PaletteValue(palette)}});
    EXPECT_TRUE(form.HasFocus("Usluga:"));
    ExpectMessage("Nie wybrano usługi");
    form.Press("F9");
    form.Fill("Usluga:", "KONS-KARD").Fill("Umiejscowienie:", "36");
    ExpectMessage("Nie wybrano powierzchni");
    form.Press("F9");
    form.Fill("Powierzchnia:", "O").Press("F9");
    ASSERT_TRUE(form->resultValue.IsList());
    const Variant::List result = form->resultValue.AsList();
    EXPECT_EQ(result[0].AsInt(), 302);
    EXPECT_EQ(result[1].AsInt(), service);
    EXPECT_EQ(result[2].AsString(), "36");
    EXPECT_EQ(result[3].AsString(), "O");
}
