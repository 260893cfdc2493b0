/*
 * Drives the chart's dialogs through the form driver on the demo database, and checks the file
 * name, validity and palette rules of the visit chart. A dialog test fills fields by their labels,
 * presses F9 and reads the list left in resultValue. The loaded configuration is shared by the
 * whole process, so a test that edits its tables has to call InvalidateConfiguration and then
 * LoadConfiguration before it opens a form or filters a palette.
 */
#include "data/db.h"
#include "dental/forms/visit_chart/chart_dialogs.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration_loading.h"
#include "forms/controls/icon_palette.h"
#include "support/database.h"

#include <QMenu>
#include <QToolButton>
#include "support/messages.h"
#include "support/screens/form_driver.h"

TEST_F(DemoTest, AToothNeedsItsPlacementAndComesBackWithItsKind)
{
    // The list handed in has the order of the list read back: the placement, then the mark for an
    // additional tooth.
    auto form = OpenForm<TfStomatologia_AddZab_aux>(
        {.start = Op::New, .allow = Op::New, .result = Variant::List{QString(), 0}});
    // The expected message is announced before the key press that raises it. The refused F9 leaves
    // the form open with the focus on the missing field.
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
    // Ties attribute 302 to the service, so that choosing the service in the form leads to this
    // attribute in the result.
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
    // The result holds attribute, service, placement and surfaces, in this order.
    EXPECT_EQ(result[0].AsInt(), 302);
    EXPECT_EQ(result[1].AsInt(), service);
    EXPECT_EQ(result[2].AsString(), "36");
    EXPECT_EQ(result[3].AsString(), "O");
}

TEST(ChartFileName, KeepsLettersDigitsBlanksAndDashesOnly)
{
    // Letters are lowered, and the capital Ł and the colon each become an underscore. The two
    // blanks in a row stay two.
    EXPECT_EQ(TfStomatologia_DiagramZ::MakeFileName("Łukasik Anna 80010112345  z dnia 2026-03-01 10:30 wersja 2"),
              "_ukasik anna 80010112345  z dnia 2026-03-01 10_30 wersja 2");
}

TEST_F(DemoTest, ASymbolOutlivesItsValidityOnlyUntilItsMonthsHavePassed)
{
    TStom_FunDod::InvalidateConfiguration();
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Silent);
    TDZSymAtrybut attribute;
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_TRUE(TfStomatologia_DiagramZ::IsSymbolValid(attribute, now.addYears(-30)));
    attribute.Waznosc = 12;
    // Eleven and thirteen months keep a month's distance from the limit of 12, so the moment at
    // which the test runs cannot change the outcome.
    EXPECT_TRUE(TfStomatologia_DiagramZ::IsSymbolValid(attribute, now.addMonths(-11)));
    EXPECT_FALSE(TfStomatologia_DiagramZ::IsSymbolValid(attribute, now.addMonths(-13)));
}

TEST_F(DemoTest, ThePaletteOffersWhatTheVisitCanSettle)
{
    // Gives two attributes of the filling different ways to be settled, which the filter below
    // tells apart. The change to the STAN layer leaves only LECZ symbols for the basic mode.
    db::Execute("UPDATE diag3_atr SET id_uslugi = (SELECT min(id_uslugi) FROM kom_uslugi) WHERE id_atrybut = 302");
    db::Execute("UPDATE diag3_atr SET kod_jedn = '5.30.00.0000011' WHERE id_atrybut = 303");
    db::Execute("UPDATE diag3_warstwa SET tryb_podst = 0 WHERE kod = 'STAN'");
    TStom_FunDod::InvalidateConfiguration();
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Silent);
    IconPalette box;
    TStomSymbolBtnList palette({});
    palette.LoadButtons(box);
    // Button positions in the box and positions in the configuration's symbol list are the same,
    // so one index serves both.
    const auto shown = [&] {
        QStringList symbols;
        for (int index = 0; index < box.Count(); ++index)
            if (box.IsShown(index))
                symbols << gDiag3Config().symbols[index]->Kod;
        return symbols;
    };
    // A button without a menu stands for a single choice and counts as 1.
    const auto offered = [&](int index) { return box.Button(index)->menu() ? box.Button(index)->menu()->actions().size() : 1; };
    const int filling = 0;
    ASSERT_EQ(gDiag3Config().symbols[filling]->Kod, "WYP");

    palette.Filter({}, TDiagramZebowy3::Mode::Special, nullptr, false);
    EXPECT_EQ(offered(filling), 2); // the payer's and the plain one, not the commercial one
    palette.Filter({}, TDiagramZebowy3::Mode::Special, nullptr, true);
    EXPECT_EQ(offered(filling), 2); // the commercial and the plain one
    // An empty list is not the same as no list: nullptr left two choices, the empty list leaves
    // one.
    const std::vector<int> none;
    palette.Filter({}, TDiagramZebowy3::Mode::Special, &none, true);
    EXPECT_EQ(offered(filling), 1);

    const QStringList special = shown();
    palette.Filter({}, TDiagramZebowy3::Mode::Basic, nullptr, false);
    for (const QString& symbol : shown())
        EXPECT_EQ(gDiag3Config().FindSymbolByKod(symbol)->KodWarstwy, "LECZ") << symbol.toStdString();
    // Without this the loop above would also pass if the basic mode filtered nothing out.
    EXPECT_LT(shown().size(), special.size());
}
