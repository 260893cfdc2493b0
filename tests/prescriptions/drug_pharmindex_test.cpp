/*
 * Checks the Pharmindex screens (chooser, browser, description window and interaction matrix)
 * together with the text and XML helpers behind them. The form tests open a form on the demo
 * database, work it by the captions on the screen and read back its grids, its title or the drugs
 * it hands on. What needs the vendor's library gets a SimulatedDrugLibrary, which serves while the
 * object lives, so it has to exist before a description is opened or interactions are asked for.
 * Its answers are keyed by a pair of package ids, and its call counter shows how many pairs were
 * asked.
 */
#include "drug_fixture.h"
#include "drug_library_simulator.h"

#include "platform/values/code_page.h"
#include "prescriptions/forms/drugs/interactions_window.h"
#include "prescriptions/forms/drugs/pharmindex_browser.h"
#include "prescriptions/forms/drugs/pharmindex_chooser.h"
#include "prescriptions/forms/drugs/pharmindex_description.h"
#include "prescriptions/logic/drugs/pharmindex_texts.h"

#include <QApplication>

namespace {

constexpr Operations kChoosing{Op::Refresh, Op::Edit};

} // namespace

class Pharmindex : public DrugTest {
protected:
    /// A product of the demo's producer with one package of the same id.
    static void AddProduct(int id, const QString& name)
    {
        db::Execute(R"sql(
            INSERT INTO pharm_drugs (product_id, productline_id, product_name, producer_id, producer_name, form_dose,
                                     drug_sort)
            VALUES (:0, 1, :1, 1, 'Przykład', 'tabl. 5 mg', upper(:1)))sql",
                    id, name);
        db::Execute(R"sql(
            INSERT INTO pharm_package (package_id, product_id, package, id_presc, price_full)
            VALUES (:0, :0, '30 tabl.', 1, 1000))sql",
                    id);
    }
};

TEST_F(Pharmindex, TheNameIsSearchedAsItIsShown)
{
    // The three names cover a tag inside a word, a numeric character reference and an apostrophe,
    // which would end an SQL literal if it were pasted in as it stands.
    AddProduct(11, "Vitaminum B<sub>12</sub> forte");
    AddProduct(12, "Polopiryna&#174; S");
    AddProduct(13, "O'Karma");
    auto chooser = OpenForm<TfLekiPharmindex>({.allow = kChoosing});
    struct Case {
        const char* typed;
        int rows;
    };
    // Tags and the registered sign do not count in the search, but the 12 inside the tags does, so
    // leaving it out finds nothing. The last case leaves Glukoprzyk alone in the grid, and the
    // double click below relies on that.
    for (const Case& test : {Case{"vitaminum b12", 1}, Case{"Vitaminum B forte", 0}, Case{"polopiryna s", 1},
                             Case{"o'k", 1}, Case{"Gluko", 1}}) {
        SCOPED_TRACE(test.typed);
        chooser.Fill("Szukaj:", test.typed).Press("Enter");
        EXPECT_EQ(chooser.Grid().RowCount(), test.rows);
    }

    Handed handed;
    handed.Listen(*chooser);
    chooser.Grid().SelectRow(0).DoubleClick();
    ASSERT_EQ(handed.drugs.size(), 1u);
    EXPECT_EQ(handed.drugs[0].id_pharmind, "1");
    EXPECT_EQ(handed.drugs[0].id_pharm_package, "1");
    EXPECT_EQ(handed.drugs[0].nazwa, "Glukoprzyk");
}

TEST_F(Pharmindex, AProducerChosenAtTheSideStaysWhileTyping)
{
    // With product 2 as the new producer's only drug, the filter has to leave exactly one row.
    db::Execute("INSERT INTO pharm_producer (producer_id, company_id, producer_name) VALUES (2, 1, 'Inny')");
    db::Execute("UPDATE pharm_drugs SET producer_id = 2 WHERE product_id = 2");
    WriteSetting("SYSTEM.SLU_LEK_FILTR_ZNAK", 'X', 3);
    auto chooser = OpenForm<TfLekiPharmindex>({.allow = kChoosing});
    chooser.Click("Firmy farm.");
    chooser.Grid(1).Select("Inny").DoubleClick();
    ASSERT_EQ(chooser.Grid().RowCount(), 1) << "without typing";
    EXPECT_TRUE(chooser.Grid().Column("Leki").join("").contains("Metfodemo"));
    // Glukoprzyk matches the typed text but belongs to another producer. No rows therefore means
    // that both filters hold at once; had typing dropped the producer, it would be listed.
    chooser.Fill("Szukaj:", "Glu").Press("Enter");
    EXPECT_EQ(chooser.Grid().RowCount(), 0);
}

TEST(PharmindexTexts, IndicationsOfThePatientAreBold)
{
    struct Case {
        const char* indications;
        QStringList patient;
        const char* shown;
    };
    // A code turns bold when a code of the patient begins with it: E11 for E11.9, but not the
    // other way round, as the last case shows. Two matching patient codes wrap it twice.
    // Separators are spaced out only in the first case, which has both a match and tight
    // separators; the second is spaced already.
    const Case cases[] = {
        {"E10,E11/I10", {"E11.9"}, "E10, <B>E11</B> / I10"},
        {"E10, E11 / I10", {}, "E10, E11 / I10"},
        {"E11", {"E11", "E11.9"}, "<B><B>E11</B></B>"},
        {"E11.9", {"E11"}, "E11.9"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(pharmindex::HighlightIndications(test.indications, test.patient), test.shown) << test.indications;
}

TEST(PharmindexTexts, AtcCodesNestByTheirLength)
{
    // Each result is the index of the parent in the list, or -1 at the top. Only length and order
    // decide, not the letters: A11 at index 7 goes under C at index 5, the nearest shorter code
    // before it.
    EXPECT_EQ(pharmindex::AtcParents({"A", "A10", "A10B", "A10BA", "A10BA02", "C", "C09", "A11"}),
              (std::vector<int>{-1, 0, 1, 2, 3, -1, 5, 5}));
    const QHash<QString, int> depths = pharmindex::AtcDepths(QStringList{"A", "A10", "A10BA", "A10BA02", "A11"});
    EXPECT_EQ(depths["A10BA02"], 3) << "a missing level counts no depth";
    EXPECT_EQ(depths["A11"], 1) << "a code of length 3 after one of 7 goes under the nearest of level 0";
}

class Interactions : public DrugTest {
protected:
    // As a member it is there before the test body runs, so every test of this fixture starts with
    // the library present.
    SimulatedDrugLibrary library;
};

TEST_F(Interactions, OnlyThePackagesThatInteractEnterTheMatrix)
{
    // Only the pair 1 and 3 has an answer; package 2 is asked about but must not reach the matrix.
    library.answers[{1, 3}] = SimulatedDrugLibrary::Answer(1, 3, {2, 5});
    // The two lists run in parallel, id and label by position. The entries 0 and x are no
    // packages, which leaves 1, 2 and 3, and so 3 * 2 / 2 = 3 pairs.
    auto window =
        OpenForm<TfPharmindex_Inter>({.start = Op::Refresh,
                                      .allow = Op::Refresh,
                                      .extras = {Variant(Variant::List{"1", "2", "0", "x", "3"}),
                                                 Variant(Variant::List{"<B>A</B>", "<B>B</B>", "", "", "<B>C</B>"})}});
    EXPECT_EQ(library.calls, 3) << "the pairs of three packages";
    EXPECT_EQ(library.last.login, "lekarz1");
    ASSERT_EQ(window->MatrixPackages().size(), 2u);
    EXPECT_EQ(window->MatrixPackages()[0].package, "1");
    EXPECT_EQ(window->MatrixPackages()[1].package, "3");
    // RankBetween takes places in the matrix counted from 1, so (1, 2) means packages 1 and 3.
    // FindBetween below takes package ids instead, in either order.
    EXPECT_EQ(window->RankBetween(1, 2), 5) << "the worst of the pair";
    EXPECT_EQ(SeverityColor(window->RankBetween(1, 2)), QColor(Qt::black));
    EXPECT_EQ(window.Grid(1).RowCount(), 2) << "both interactions at first";
    EXPECT_EQ(window.Grid(0).Titles(), (QStringList{"Lek", "", "1", "2"}));
    EXPECT_EQ(window->Interactions().FindBetween(3, 1).size(), 2u);
}

TEST_F(Interactions, NoneFoundIsSaidAndAMissingLibraryIsAnError)
{
    const std::vector<PackageLabel> packages{{"1", "A"}, {"2", "B"}};
    ExpectMessage("Brak informacji o występowaniu interakcji");
    EXPECT_THROW(ShowDrugInteractions(packages), Abort) << "no window";

    // The library is still there but offers no check. That must end in an Error, not in the
    // message that nothing was found.
    library.checksInteractions = false;
    EXPECT_THROW(ShowDrugInteractions(packages), Error);
}

TEST(InteractionAnswers, AreReadOrRefused)
{
    TInteractions list;
    // Blank text counts as an answer without interactions, not as broken XML. The return value is
    // the worst severity read, and the list grows from call to call.
    EXPECT_EQ(ParseInteractionXml("  ", list), 0);
    EXPECT_EQ(ParseInteractionXml(SimulatedDrugLibrary::Answer(4, 7, {1, 3}), list), 3);
    ASSERT_EQ(list.Count(), 2);
    // The answer was made for 4 and 7 and is looked up as 7 and 4, so the order of the pair must
    // not matter.
    const TInteraction& first = *list.FindBetween(7, 4)[0];
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.substances[0].className, "Biguanidy");
    EXPECT_EQ(first.substances[1].name, "Ramipril");
    EXPECT_EQ(first.precautions, QStringList{"Kontrolować glikemię."});
    EXPECT_EQ(first.reference, "<B>Źródło: </B>Badanie<BR><B>Rok: </B>2001");
    EXPECT_EQ(ParseInteractionXml("<I PackageId1=\"0\" PackageId2=\"7\"><X/></I>", list), 0) << "no package 0";
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(ParseInteractionXml("<I><X>", list), Error);
    EXPECT_EQ(ContrastColor(SeverityColor(1)), QColor(Qt::black));
    EXPECT_EQ(ContrastColor(SeverityColor(4)), QColor(Qt::white));
}

TEST_F(Pharmindex, WithoutTheLibraryNoDescriptionOpens)
{
    EXPECT_THROW(OpenForm<TfPharmindex_aux>({.keys = {1}, .allow = Op::Refresh}), Error);
}

TEST_F(Pharmindex, TheDescriptionIsReadThroughTheLibrary)
{
    SimulatedDrugLibrary library;
    // The prefix is dropped on display, and the lt and gt markers turn into plain angle brackets.
    // A section holding the prefix alone is empty but still gets its title.
    db::Execute("UPDATE pharm_description SET sklad = 'enc:Metformini #lt#500 mg#gt#', dzial = 'enc:', "
                "wskaz = 'enc:Cukrzyca' WHERE productline_id = 1");
    auto description = OpenForm<TfPharmindex_aux>({.keys = {1}, .allow = Op::Refresh});
    EXPECT_TRUE(description.Shows("Skład: Metformini <500 mg> Działanie: Wskazania: Cukrzyca"))
        << "markers are plain characters, and an empty section keeps its title";
    EXPECT_TRUE(description.Shows("Cena detaliczna"));

    // Only the composition is cleared; the indications stay in the table. The notice must still
    // replace the whole description, titles included.
    db::Execute("UPDATE pharm_description SET sklad = NULL WHERE productline_id = 1");
    description->RefreshData();
    EXPECT_TRUE(description.Shows("Opis w trakcie prac redakcyjnych."));
    EXPECT_FALSE(description.Shows("Wskazania:"));
}

TEST_F(Pharmindex, AGenericChosenThereIsChosenHere)
{
    SimulatedDrugLibrary library;
    // With param 1 the window lists the generics of drug 1 without that drug itself, and a double
    // click leaves the chosen id in resultValue.
    auto description = OpenForm<TfPharmindex_aux>({.keys = {1}, .allow = Op::Refresh, .param = 1});
    EXPECT_EQ(description.Title(), "Generyki");
    ASSERT_EQ(description.Grid().RowCount(), 1);
    EXPECT_TRUE(description.Grid().Column("Leki").join("").contains("Metfodemo"));
    description.Grid().SelectRow(0).DoubleClick();
    EXPECT_EQ(description->resultValue.AsInt(), 2);
}

TEST_F(Interactions, TheBrowserChecksTheMarkedPackages)
{
    library.answers[{1, 2}] = SimulatedDrugLibrary::Answer(1, 2, {4});
    db::Execute("INSERT INTO pharm_drug_atc VALUES (1, 'A')"); // a second row of the same package
    auto browser = OpenForm<TfPharmindex>({.allow = Op::Refresh});
    browser.Click("ATC");
    browser.Grid(0).Select("Leki stosowane w cukrzycy").DoubleClick();
    EXPECT_EQ(browser.Grid(1).RowCount(), 2) << "Glukoprzyk and Metfodemo";

    browser.Click("Leki");
    ASSERT_EQ(browser.Grid().RowCount(), 5);
    // The extra ATC row lists package 1 twice, in rows 1 and 2. Marking both gives one package, so
    // there is no pair to ask about.
    browser.Grid().SelectRow(1).SelectRow(2, Qt::ControlModifier);
    ASSERT_EQ(browser->GetSelectionData().FieldByName("productline_id").GetValue().AsInt(), 1);
    browser.Click("Interakcje");
    EXPECT_EQ(library.calls, 0) << "the same package twice is one";

    // Row 3 adds a second package, which makes one pair and hence the single call counted at the
    // end.
    browser.Grid().SelectRow(3, Qt::ControlModifier);
    ExpectDialog([](FormDriver& window) {
        EXPECT_EQ(window.Title(), "Interakcje");
        EXPECT_TRUE(window.Shows("Umiarkowana"));
        window.CloseWindow();
    });
    browser.Click("Interakcje");
    EXPECT_EQ(library.calls, 1);
}

TEST_F(Pharmindex, AGenericPickedInTheDescriptionIsChosenByTheChooser)
{
    SimulatedDrugLibrary library;
    auto chooser = OpenForm<TfLekiPharmindex>({.allow = kChoosing});
    Handed handed;
    handed.Listen(*chooser);
    chooser.Fill("Szukaj:", "Gluko").Press("Enter");
    chooser.Click("Odpowiedniki");
    // The window was opened by the chooser, not by the test, so it has to be found among the
    // visible top-level windows by its title.
    QWidget* generics = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Generyki")
            generics = window;
    ASSERT_TRUE(generics);
    FormDriver(*generics).Grid().SelectRow(0).DoubleClick();
    ASSERT_TRUE(WaitUntil([&] { return !handed.drugs.empty(); }));
    EXPECT_EQ(handed.drugs[0].nazwa, "Metfodemo");
    EXPECT_EQ(chooser.Read("Szukaj:"), "") << "the filters are cleared";
}

TEST_F(Pharmindex, OneDescriptionWindowFollowsThePackage)
{
    SimulatedDrugLibrary library;
    ShowPharmindexDrugDescription(1, TfPharmindex_aux::kDescription);
    ShowPharmindexDrugDescription(2, TfPharmindex_aux::kDescription);
    // The windows are collected anew at each call, so a second window or a replaced one would be
    // noticed.
    const auto open = [] {
        std::vector<QWidget*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == "Opis leku")
                windows.push_back(window);
        return windows;
    };
    ASSERT_EQ(open().size(), 1u);
    EXPECT_TRUE(FormDriver(*open()[0]).Shows("Glukoprzyk"));
    LocatePharmindexDescription(3);
    Settle();
    EXPECT_TRUE(FormDriver(*open()[0]).Shows("Tensoprzyk"));
    FormDriver(*open()[0]).CloseWindow();
}

TEST_F(Pharmindex, TheSideListsFilterByGroupAndSubstance)
{
    WriteSetting("SYSTEM.SLU_LEK_FILTR_ZNAK", 'X', 3);
    auto chooser = OpenForm<TfLekiPharmindex>({.allow = kChoosing});
    chooser.Click("ATC");
    chooser.Grid(1).Select("Leki stosowane w cukrzycy").DoubleClick();
    EXPECT_EQ(chooser.Grid().RowCount(), 2);
    chooser.Click("Substancje czynne");
    chooser.Grid(1).Select("Ramipril").DoubleClick();
    // Tensoprzyk is not in the diabetes group, so a group filter still in force would leave no row
    // here.
    ASSERT_EQ(chooser.Grid().RowCount(), 1) << "the group's filter is gone";
    EXPECT_TRUE(chooser.Grid().Column("Leki").join("").contains("Tensoprzyk"));
}
