/*
 * Tests the dental chart widget by its picture, its elements and the events it sends to its host.
 * Teeth and symbols are placed by clicks, rubber bands or direct calls, and the fixture records
 * messages and changes through the chart's two handlers. Saving goes through the chart writers,
 * and a stored chart is loaded again or drawn for the visit history, where it must match the first
 * picture pixel by pixel. The symbols point into the shared configuration, so attributes have to
 * be looked up after the load that a test relies on.
 */
#include "dental/forms/chart/dental_chart.h"
#include "dental/forms/chart/stored_charts.h"
#include "dental/logic/chart_writers.h"
#include "dental/logic/configuration_loading.h"

#include "data/db.h"

#include "office/logic/history/dental_chart_pictures.h"
#include "office/logic/history/visit_history.h"
#include "platform/dataset/dataset.h"
#include "support/database.h"

#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <map>

using namespace TStom_FunDod;

namespace {

/// The starter configuration of the demo clinic, loaded afresh for each test.
class DentalChartTest : public DemoTest {
protected:
    void SetUp() override
    {
        InvalidateConfiguration();
        LoadConfiguration(Progress::Silent);
        Prepare(chart);
    }

    // Connects a chart to the fixture's records. The handlers keep a pointer to the fixture, so
    // the chart must not outlive it.
    void Prepare(TDiagramZebowy3& target)
    {
        target.FDiagPokazWiadomoscHnd = [this](int kind, const QString& text, int) {
            messages << text;
            // Messages of kind 3 are questions and get the prepared answer; the others are only
            // noted.
            return kind == 3 ? answer : 0;
        };
        target.OnNewItem = [this](TDiagramZebowy3&, TDiag3Item& item) {
            journal << static_cast<int>(item.Op);
            // A symbol still without an id is new. It gets one here, so a second report of the
            // same symbol would not be listed as new again.
            if (TDiagSymbolDesc* symbol = item.SymbolDesc(); symbol && item.Op == ItemOp::SymbolAdded &&
                                                             symbol->Item.IdSkl == -1) {
                newSymbols.push_back(symbol->Item.Pow);
                symbol->Item.IdSkl = nextId++;
            }
        };
    }

    // Looks the attribute up in the configuration that is current at the call. After a reload the
    // same codes lead to another object, while symbols already placed keep the old one. The symbol
    // code has to exist.
    static TDZSymAtrybut& Attribute(const char* symbol, const char* attribute)
    {
        TDZSymAtrybut* found = gDiag3Config().FindSymbolByKod(symbol)->ItemByKod(attribute);
        EXPECT_NE(found, nullptr) << symbol << " " << attribute;
        return *found;
    }

    // Finds the element that begins and ends at the same placement. The reference holds only as
    // long as the chart keeps that element.
    TDiag3BaseContainer& Tooth(const char* code)
    {
        TDiag3BaseContainer* tooth = chart.FindElement(code, code, false, TKontenerType::Tooth);
        EXPECT_NE(tooth, nullptr) << code;
        return *tooth;
    }

    /// What the chart form does with its datasets, through the writers.
    int Save(TDiagramZebowy3& source)
    {
        // The first visit lends its id and its patient to the stored chart.
        const db::Row visit = db::Rows("SELECT id_opi, id_pac FROM opieka ORDER BY id_opi LIMIT 1")[0];
        const int id = db::NextId("stomatologia_seq");
        Dataset header;
        header.Open("SELECT * FROM diag3_diagram WHERE false");
        header.Append();
        header["id_diagramu"].SetValue(id);
        header["id_pac"].SetValue(visit["id_pac"]);
        header["typ"].SetValue("R");
        RowUpdate made{header, UpdateKind::Insert};
        // Header, element, symbol is the order of writing, because each row carries the id of the
        // one above it.
        SaveDiagram(made, visit["id_opi"].AsInt());
        for (const auto& container : source.Containers) {
            // New ids are drawn on every call and written back into the source, so saving one
            // chart repeatedly gives separate copies.
            container->IdElem = db::NextId("stomatologia_seq");
            Dataset element;
            element.Open("SELECT * FROM diag3_elem WHERE false");
            element.Append();
            element["id_elem"].SetValue(container->IdElem);
            element["id_diagramu"].SetValue(id);
            element["rodzaj"].SetValue(KontenerTypeToStr(container->Rodzaj));
            element["czy_mleczny"].SetValue(container->CzyMleczny ? 1 : 0);
            element["umsc_od"].SetValue(container->UmscOd);
            element["umsc_do"].SetValue(container->UmscDo);
            element["czy_dod"].SetValue(container->CzyDod ? 1 : 0);
            element["lp"].SetValue(container->Lp);
            // A container without a definition stores an empty value instead of an id.
            element["def_zab_id"].SetValue(container->DefZab ? Variant(container->DefZab->IdDef) : Variant());
            element["def_korzen_id"].SetValue(container->DefKorzen ? Variant(container->DefKorzen->IdDef) : Variant());
            element["x"].SetValue(container->X);
            element["y"].SetValue(container->Y);
            element["brakkorony"].SetValue(container->BrakKorony ? 1 : 0);
            element["brakkorzenia"].SetValue(container->BrakKorzenia ? 1 : 0);
            SaveDiagramElement(element, UpdateKind::Insert);
            for (const auto& symbol : container->Symbole) {
                symbol->IdSkl = db::NextId("stomatologia_seq");
                Dataset placed;
                placed.Open("SELECT s.*, '' AS elem_spow, '' AS elem_umsc FROM diag3_elem_skl s WHERE false");
                placed.Append();
                placed["id_skl"].SetValue(symbol->IdSkl);
                placed["id_elem"].SetValue(container->IdElem);
                placed["id_atrybut"].SetValue(symbol->Attr->IdAtrybut);
                placed["x"].SetValue(symbol->X);
                placed["y"].SetValue(symbol->Y);
                placed["krotnosc"].SetValue(symbol->Krotnosc);
                placed["lp"].SetValue(symbol->Lp);
                // Surfaces are joined by semicolons, and placements keep the underscores of the
                // active ones; SaveElementSymbol takes both texts apart.
                placed["elem_spow"].SetValue(symbol->Pow.join(u';'));
                placed["elem_umsc"].SetValue(symbol->PlacementsText());
                SaveElementSymbol(placed, UpdateKind::Insert);
            }
        }
        return id;
    }

    TDiagramZebowy3 chart;
    QStringList messages;
    // The reply to questions: 6 is Yes, 7 is No.
    int answer = 6;
    // The ItemOp of each reported change, in the order of the reports.
    QList<int> journal;
    // The surfaces of each new symbol, as they were when it was first reported.
    std::vector<QStringList> newSymbols;
    int nextId = 1;
};

// Counts the pixels of one colour in an area whose edges are included. The top byte is left out of
// the comparison, so images with and without transparency can be compared. The area must lie
// within the image.
int CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

TEST_F(DentalChartTest, AClickedSurfaceTakesTheFillingAndTheHostHearsOfItOnce)
{
    chart.FillTeeth(false);
    // Painted before anything is placed, as the picture that all pixels outside the filled tooth
    // are compared with later.
    const QImage empty = chart.PaintToBitmap();
    EXPECT_EQ(empty.size(), QSize(744, 476));
    ASSERT_EQ(chart.Containers.size(), 32u);
    QStringList labels;
    for (const auto& tooth : chart.Containers)
        labels << tooth->LabelText();
    EXPECT_EQ(labels.join(' '), "18 17 16 15 14 13 12 11 21 22 23 24 25 26 27 28 "
                                "48 47 46 45 44 43 42 41 31 32 33 34 35 36 37 38");
    // Columns are 45 wide and start at 12, so column 8 begins at 12 + 7 * 45 = 327. Sixteen of
    // them with 12 on either side make the width of 744.
    EXPECT_EQ(Tooth("11").Bounds(), QRect(327, 124, 45, 100));
    EXPECT_EQ(Tooth("41").Bounds(), QRect(327, 252, 45, 100));

    TDZSymAtrybut& red = Attribute("WYP", "KOM");
    chart.SetAttrForClick(&red);
    chart.show();
    TDiag3BaseContainer& tooth = Tooth("36");
    // The middle of the occlusal surface of a lower tooth.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(tooth.X + 22, tooth.Y + 30));
    ASSERT_EQ(tooth.Symbole.size(), 1u);
    EXPECT_EQ(tooth.Symbole.front()->Pow, QStringList{"O"});
    EXPECT_EQ(newSymbols, std::vector<QStringList>{{"O"}});
    // One click uses the attribute up, as KeepAttr is not set.
    EXPECT_EQ(chart.AttrForClick(), nullptr);

    const QImage filled = chart.PaintToBitmap();
    const QRgb colour = red.Kolor.rgb();
    // Only the surface: the occlusal square of the mask, and nothing outside the tooth.
    const QImage& mask = tooth.Mask();
    // The mask paints each surface in its own colour, so its pixel count for O is the number of
    // pixels the filling has to cover.
    const int occlusal = CountColour(mask, mask.rect(), *gDiag3Config().masks.GetColour("O"));
    EXPECT_GT(occlusal, 100);
    EXPECT_EQ(CountColour(filled, tooth.Bounds(), colour), occlusal);
    // The same count over the whole chart as within the tooth means that no filling pixel lies
    // elsewhere.
    EXPECT_EQ(CountColour(filled, filled.rect(), colour), occlusal);
    for (int y = 0; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x)
            if (!tooth.Bounds().contains(x, y)) {
                ASSERT_EQ(filled.pixel(x, y), empty.pixel(x, y)) << x << "," << y;
            }
}

// What a dentist looks for on the starter chart: the five surfaces of every crown, drawn in either mode and each taken
// by a click inside it, front teeth with an incisal edge, and the roots by their number.
TEST_F(DentalChartTest, EveryStarterCrownShowsItsFiveSurfacesAndEveryRootItsNumber)
{
    // Samples rather than a full list: for a tooth not named here only the presence of a root is
    // checked.
    const std::map<QString, QString> roots = {
        {"18", "RS3"}, {"16", "RS3"}, {"15", "RS"},  {"14", "RS2"}, {"13", "RS"},  {"11", "RS"},  {"24", "RS2"},
        {"26", "RS3"}, {"36", "RS2"}, {"38", "RS2"}, {"34", "RS"},  {"41", "RS"},  {"46", "RS2"}, {"55", "RM3"},
        {"54", "RM3"}, {"53", "RM"},  {"64", "RM3"}, {"74", "RM2"}, {"85", "RM2"}, {"81", "RM"},
    };
    int checked = 0;
    for (const bool milk : {false, true}) {
        // The second round adds twenty milk teeth to the thirty-two teeth already on the chart, so
        // it goes through 52.
        chart.FillTeeth(milk);
        chart.SetTryb(TDiagramZebowy3::Mode::Special);
        for (const auto& tooth : chart.Containers) {
            const QString code = tooth->UmscOd;
            ASSERT_NE(tooth->DefZab, nullptr) << code;
            ASSERT_NE(tooth->DefKorzen, nullptr) << code;
            // The second digit counts from the middle of the jaw, so 1 to 3 are incisors and
            // canines, whose crown codes differ from those behind them.
            const bool front = code.mid(1).toInt() <= 3;
            const bool milkTooth = tooth->CzyMleczny;
            EXPECT_TRUE(tooth->DefZab->Kod.startsWith(milkTooth ? (front ? "KMP" : "KM_") : (front ? "KSP" : "KS_")))
                << code << " " << tooth->DefZab->Kod;
            if (roots.contains(code)) {
                EXPECT_EQ(tooth->DefKorzen->Kod, roots.at(code)) << code;
            }
            const QImage& mask = tooth->Mask();
            // Grows with every surface pixel found, until it encloses the whole crown for the
            // search for lines below.
            QRect crown;
            for (const char* surface : {"M", "D", "O", "B", "L"}) {
                const QRgb colour = *gDiag3Config().masks.GetColour(surface);
                // The sum of the pixel positions divided by their count gives the centre of the
                // surface, and a click at that centre must report the same surface.
                QPoint sum;
                int count = 0;
                for (int y = 0; y < mask.height(); ++y)
                    for (int x = 0; x < mask.width(); ++x)
                        if ((mask.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                            sum += QPoint(x, y);
                            ++count;
                            crown |= QRect(x, y, 1, 1);
                        }
                ASSERT_GT(count, 40) << code << " " << surface;
                EXPECT_EQ(tooth->SurfaceAtPoint(sum / count), std::optional<QString>(surface)) << code << " " << surface;
            }
            // The lines between the surfaces, in the mode that shows no grid.
            const QImage picture = tooth->Picture().convertToFormat(QImage::Format_ARGB32);
            // Counts pixels that are visible and not white: the drawn lines, without the filled
            // ground of the tooth.
            int lines = 0;
            for (int y = crown.top(); y <= crown.bottom(); ++y)
                for (int x = crown.left(); x <= crown.right(); ++x)
                    lines += qAlpha(picture.pixel(x, y)) != 0 && (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_GT(lines, 50) << code;
            ++checked;
        }
    }
    // The mixed dentition keeps the permanent teeth beside the milk ones.
    EXPECT_EQ(checked, 32 + 52);
    // Each symbol of the palette has an icon of its own.
    EXPECT_EQ(RowsText("SELECT count(DISTINCT o.obraz) = count(*) FROM diag3_symbol s "
                       "JOIN diag3_obraz o ON o.id_obrazu = s.ikona"),
              "1");
}

TEST_F(DentalChartTest, ABridgeSpansTheBandedTeethAndIsRemovedWithItsSymbolFirst)
{
    chart.FillTeeth(false);
    chart.SetAttrForClick(&Attribute("MOST", "MOS"));
    // The band runs from 10 pixels inside tooth 16 to 20 pixels inside tooth 14, so it only
    // touches the outer teeth; that is enough to select them.
    const QRect band(Tooth("16").X + 10, 150, Tooth("14").X + 20 - Tooth("16").X, 40);
    chart.FinishRubberBand(band);
    EXPECT_EQ(messages, QStringList{"Czy dodać symbol \"Most\" do zaznaczonych pozycji ?"});
    TDiag3BaseContainer* bridge = chart.FindElement("16", "14", false, TKontenerType::MultiTooth);
    ASSERT_NE(bridge, nullptr);
    // Three columns of 45 give the width of 135, beginning at the column of tooth 16.
    EXPECT_EQ(bridge->Bounds(), QRect(102, 124, 135, 100));
    ASSERT_EQ(bridge->Symbole.size(), 1u);
    EXPECT_EQ(bridge->Symbole.front()->PlacementsText(), "_16;_15;_14");
    // Here the three marked teeth count as one bridge, unlike the symbol with the other algorithm
    // tested further down.
    EXPECT_EQ(bridge->Symbole.front()->Krotnosc, 1);

    journal.clear();
    std::vector<ChartMenuEntry> menu = chart.ElementMenu(*bridge, QPoint(150, 130));
    const auto remove = std::find_if(menu.begin(), menu.end(), [](const auto& e) { return e.caption == "Usuń"; });
    ASSERT_NE(remove, menu.end());
    // This removes the symbol and with it the element, so the bridge pointer must not be used
    // afterwards.
    remove->run();
    EXPECT_EQ(chart.FindElement("16", "14", false, TKontenerType::MultiTooth), nullptr);
    // The host has to hear of the symbol before its element, which it would otherwise lose
    // together with the symbol's parent.
    EXPECT_EQ(journal, (QList<int>{int(ItemOp::SymbolRemoved), int(ItemOp::ElementRemoved)}));

    // Over teeth without crowns the bridge has nowhere to stand, and no empty element stays.
    for (const char* code : {"24", "25", "26"})
        Tooth(code).SetCrownPresent(false);
    chart.SetAttrForClick(&Attribute("MOST", "MOS"));
    chart.FinishRubberBand(QRect(Tooth("24").X + 10, 150, 100, 40));
    EXPECT_EQ(chart.FindElement("24", "26", false, TKontenerType::MultiTooth), nullptr);
    EXPECT_EQ(chart.Containers.size(), 32u);
}

TEST_F(DentalChartTest, AStoredChartDrawsAsItWasAndSurvivesAReloadOfTheConfiguration)
{
    chart.FillTeeth(false);
    // The chart gets one symbol of each sort: on a surface, on a whole tooth, across several teeth
    // and over the whole mouth.
    Tooth("36").SelectSurface("O");
    chart.SetAttrForClick(&Attribute("WYP", "KOM"));
    ASSERT_TRUE(chart.AddSymbolToSelection(false));
    Tooth("47").SelectWhole();
    chart.SetAttrForClick(&Attribute("EKS", "EKS"));
    ASSERT_TRUE(chart.AddSymbolToSelection(false));
    // The extraction changes the tooth itself, so the missing crown must be stored with the
    // element and not just with the symbol.
    EXPECT_TRUE(Tooth("47").BrakKorony);
    chart.SetAttrForClick(&Attribute("MOST", "MOS"));
    chart.FinishRubberBand(QRect(Tooth("16").X + 10, 150, 100, 40));
    chart.SetAttrForClick(&Attribute("PROT", "GOR"));
    ASSERT_TRUE(chart.AddWholeMouthSymbol());

    const int stored = Save(chart);
    // A selection is painted too, but it is not stored, so it has to go before the pictures are
    // compared.
    chart.DeselectAll();
    const QImage drawn = chart.PaintToBitmap();

    TDiagramZebowy3 loaded;
    Prepare(loaded);
    LoadStoredCharts(loaded, {stored});
    EXPECT_EQ(loaded.Containers.size(), chart.Containers.size());
    // Compares the images pixel by pixel, through the widget here and through the drawing function
    // on the next line.
    EXPECT_TRUE(loaded.PaintToBitmap() == drawn);
    EXPECT_TRUE(DrawStoredCharts({stored}).at(0) == drawn);

    // The visit history shows the picture with its visit, drawn when its document asks for it.
    SetDentalChartPictures(StoredChartPictures());
    const int patient = db::Scalar<int>("SELECT id_pac FROM diag3_diagram WHERE id_diagramu = :0", stored);
    THistoriaWizyt history(patient);
    history.sections.set(static_cast<int>(HistorySection::DentalCharts));
    history.Generate();
    const QString url = DentalChartUrl(stored).toString();
    // The address carries the chart's id, and the size stands in the tag, so the page can be laid
    // out before a chart is drawn.
    EXPECT_TRUE(history.Html().contains(QString(R"(<img src="%1" width="%2" height="%3")")
                                            .arg(url)
                                            .arg(TDiagramZebowy3::kWidth)
                                            .arg(TDiagramZebowy3::kHeight)))
        << history.Html().toStdString();
    // The chart's element alone, painted as the history's browser paints it.
    static const QRegularExpression element(R"re(<img [^>]*>)re");
    QTextDocument document;
    // Without the margin the picture begins at the corner of the image, where the drawn chart
    // begins as well.
    document.setDocumentMargin(0);
    DrawDentalChartsInView(document);
    document.setHtml(element.match(history.Html()).captured());
    QImage shown(drawn.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    document.drawContents(&painter);
    painter.end();
    EXPECT_TRUE(shown == drawn);
    // The source of pictures is set for the whole process, so it is taken back for the tests that
    // follow.
    SetDentalChartPictures({});

    // A dictionary was edited meanwhile: the open chart keeps what it points to.
    InvalidateConfiguration();
    LoadConfiguration(Progress::Silent);
    // Makes the elements draw again from the definitions they point to, which now belong to the
    // replaced configuration.
    chart.RedrawContainers();
    EXPECT_TRUE(chart.PaintToBitmap() == drawn);
}

TEST_F(DentalChartTest, TheHistoryDrawsAChartWhenItComesIntoViewAndWritesNoFile)
{
    chart.FillTeeth(false);
    Tooth("36").SelectSurface("O");
    chart.SetAttrForClick(&Attribute("WYP", "KOM"));
    ASSERT_TRUE(chart.AddSymbolToSelection(false));
    int stored = 0;
    // A chart is 476 high and the browser below 600, so six copies are sure to reach beyond the
    // first screen.
    for (int copy = 0; copy < 6; ++copy)
        stored = Save(chart);

    // Whatever would be written for the report lands in a folder of this test.
    const QTemporaryDir temporary;
    // Kept to be restored at the end, since the variable belongs to the whole process.
    const QByteArray folder = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    std::vector<int> asked;
    // Notes which charts are requested and then draws them as usual. The handler refers to the
    // local list, so it has to be removed before the test ends.
    SetDentalChartPictures({.draw = [&](const std::vector<int>& charts) {
                                asked.insert(asked.end(), charts.begin(), charts.end());
                                return DrawStoredCharts(charts);
                            },
                            .size = StoredChartPictures().size});

    const db::Row visit = db::Rows(R"sql(SELECT o.id_pac, o.dt_od FROM diag3_diagram d JOIN opieka o USING (id_opi)
                                          WHERE d.id_diagramu = :0)sql",
                                   stored)[0];
    THistoriaWizyt history(visit["id_pac"].AsInt());
    history.sections.set(static_cast<int>(HistorySection::DentalCharts));
    // The day of the charts' visit, which the first screen shows.
    history.dateFrom = history.dateTo = visit["dt_od"].AsDateTime().date();
    history.Generate();
    std::vector<int> order;
    // Reads the chart ids in the order in which the page shows them, to compare with the order of
    // drawing.
    static const QRegularExpression address(R"re(src="diagram:(\d+)")re");
    for (const QRegularExpressionMatch& match : address.globalMatch(history.Html()))
        order.push_back(match.captured(1).toInt());
    ASSERT_GE(order.size(), 6u);

    QTextBrowser browser;
    browser.resize(900, 600);
    DrawDentalChartsInView(*browser.document());
    browser.setHtml(history.Html());
    browser.show();
    // Grabbing the widget makes it paint, and painting is what requests the charts.
    browser.grab();
    // The first screen holds the first charts only, each drawn once however often it is painted.
    ASSERT_FALSE(asked.empty());
    EXPECT_LT(asked.size(), order.size());
    EXPECT_TRUE(std::equal(asked.begin(), asked.end(), order.begin()));
    const std::vector<int> firstScreen = asked;
    browser.grab();
    // A second painting of the same screen asks for nothing: the pictures are kept.
    EXPECT_EQ(asked, firstScreen);
    browser.verticalScrollBar()->setValue(browser.verticalScrollBar()->maximum());
    browser.grab();
    EXPECT_EQ(asked.back(), order.back());
    // Jumping to the end draws the last chart but passes over those in between, so the total stays
    // below the number on the page.
    EXPECT_LT(asked.size(), order.size());

    EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // A variable that was not set has to be removed again; setting it to an empty text would be a
    // different state.
    if (folder.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", folder);
    SetDentalChartPictures({});
}

TEST_F(DentalChartTest, AChangedAttributeThatIsRefusedLeavesTheSymbolInPlace)
{
    chart.FillTeeth(false);
    TDiag3BaseContainer& tooth = Tooth("46");
    tooth.SelectWhole();
    chart.SetAttrForClick(&Attribute("KOR", "MET"));
    // Keeps the attribute active after it has been placed, instead of using it up.
    chart.KeepAttr = true;
    ASSERT_TRUE(chart.AddSymbolToSelection(false));
    chart.SetAttrForClick(&Attribute("KOR", "CER"));
    ASSERT_TRUE(chart.AddSymbolToSelection(false));
    // The same symbol with another attribute is no duplicate, so the second crown is added without
    // a question.
    ASSERT_EQ(tooth.Symbole.size(), 2u);
    // mid(0, 0) takes no entry from the list, so this expects that no message has appeared yet.
    EXPECT_EQ(messages, QStringList{"Istnieje już taki symbol w podanej lokalizacji.\r\nCzy dodac mimo to ?"}.mid(0, 0));

    // The metal crown made ceramic too: a duplicate, and the user says No.
    answer = 7;
    messages.clear();
    chart.ChangeAttribute(tooth, *tooth.Symbole.front(), Attribute("KOR", "CER").IdAtrybut);
    EXPECT_EQ(messages, QStringList{"Istnieje już taki symbol w podanej lokalizacji.\r\nCzy dodac mimo to ?"});
    ASSERT_EQ(tooth.Symbole.size(), 2u);
    EXPECT_EQ(tooth.Symbole.front()->Attr->KodAtrybut, "MET");

    answer = 6;
    journal.clear();
    // The symbol is taken out and added anew, so it moves from the front of the list to its end,
    // and the removal is the first change reported. References to the old symbol end here.
    chart.ChangeAttribute(tooth, *tooth.Symbole.front(), Attribute("KOR", "CER").IdAtrybut);
    ASSERT_EQ(tooth.Symbole.size(), 2u);
    EXPECT_EQ(tooth.Symbole.back()->Attr->KodAtrybut, "CER");
    EXPECT_EQ(journal.front(), int(ItemOp::SymbolRemoved));
}

TEST_F(DentalChartTest, ASymbolWithoutItsElementIsNotPlaced)
{
    chart.FillTeeth(false);
    TDZSymbolItem& note = *gDiag3Config().FindSymbolByKod("UWA");
    TDiag3DefObj* element = note.Definicja;
    chart.SetAttrForClick(note.Atrybuty.front().get());
    // The symbol belongs to the shared configuration. Its element is taken away for one click and
    // put back before anything is checked.
    note.Definicja = nullptr;
    chart.BackgroundMouseDown(QPoint(100, 60), Qt::LeftButton);
    note.Definicja = element;
    EXPECT_EQ(messages, QStringList{"Nie można dodać symbolu Uwaga ze względu na ograniczenia wynikające z konfiguracji "
                                    "elementu!"});
    // The refused symbol must not leave an empty element behind its 32 teeth.
    EXPECT_EQ(chart.Containers.size(), 32u);

    // With its element it goes where it was clicked.
    chart.BackgroundMouseDown(QPoint(100, 60), Qt::LeftButton);
    ASSERT_EQ(chart.Containers.size(), 33u);
    EXPECT_EQ(chart.Containers.back()->Rodzaj, TKontenerType::Free);
    EXPECT_EQ(QPoint(chart.Containers.back()->X, chart.Containers.back()->Y), QPoint(100, 60));
}

} // namespace

namespace {

TEST_F(DentalChartTest, FillingsAndToothSymbolsFollowTheRulesOfTheirTooth)
{
    chart.FillTeeth(false);
    TDiag3BaseContainer& tooth = Tooth("36");
    TDZSymAtrybut& composite = Attribute("WYP", "KOM");
    TDZSymAtrybut& amalgam = Attribute("WYP", "AMA");
    ASSERT_TRUE(tooth.AddSymbol(composite, {.surfaces = {"M", "O"}}));
    // The new filling covers O but not M, so it cannot take the place of the old one and is
    // refused without a question.
    EXPECT_FALSE(tooth.AddSymbol(amalgam, {.surfaces = {"O"}}));
    EXPECT_EQ(messages.last(), "W wybranej lokalizacji istnieją juz inne symbole wypełnień!\r\nProszę najpierw usunąć "
                               "kolidujące wypełnienia i spróbować ponownie.");

    TDiag3BaseContainer& other = Tooth("37");
    ASSERT_TRUE(other.AddSymbol(composite, {.surfaces = {"O"}}));
    answer = 7;
    // Here the new surfaces M and O include the old O, so the chart offers to replace the filling;
    // the answer No leaves it as it is.
    EXPECT_FALSE(other.AddSymbol(amalgam, {.surfaces = {"M", "O"}}));
    EXPECT_EQ(messages.last(), "Istnieje już wypełnienie w podanej lokalizacji.\r\nCzy podmienić symbol wypełnienia ?");
    answer = 6;
    ASSERT_TRUE(other.AddSymbol(amalgam, {.surfaces = {"M", "O"}}));
    ASSERT_EQ(other.Symbole.size(), 1u);
    EXPECT_EQ(other.Symbole.front()->Attr, &amalgam);

    // A filling needs its crown: it goes with the crown, and comes back only with a stored id.
    journal.clear();
    tooth.SetCrownPresent(false);
    EXPECT_TRUE(tooth.Symbole.empty());
    EXPECT_EQ(journal.front(), int(ItemOp::SymbolRemoved));
    EXPECT_FALSE(tooth.AddSymbol(composite, {.surfaces = {"O"}}));
    EXPECT_EQ(messages.last(), "Nie można dodać symbolu Wypełnienie w umiejscowieniu 36 ze względu na ograniczenia "
                               "wynikające z konfiguracji elementu!");
    // An id marks the symbol as already stored, and such a symbol is accepted although the crown
    // is missing.
    EXPECT_TRUE(tooth.AddSymbol(composite, {.surfaces = {"O"}, .id = 99}));

    // An extraction marks the tooth missing and takes what it excludes.
    TDiag3BaseContainer& extracted = Tooth("46");
    ASSERT_TRUE(extracted.AddSymbol(composite, {.surfaces = {"D"}}));
    ASSERT_TRUE(extracted.AddSymbol(Attribute("EKS", "EKS"), {}));
    EXPECT_TRUE(extracted.BrakKorony);
    EXPECT_TRUE(extracted.BrakKorzenia);
    // Only the extraction is left: the filling on D was excluded by it and removed.
    ASSERT_EQ(extracted.Symbole.size(), 1u);
    EXPECT_EQ(extracted.Symbole.front()->Symbol().Kod, "EKS");
}

TEST_F(DentalChartTest, ASelectedSurfaceIsOutlinedAlsoWhenTheRootListsItToo)
{
    // Now two definitions of tooth 36 list the surface O, and the outline has to come from the
    // crown, as checked at the end.
    db::Execute("INSERT INTO diag3_def_powlist (id_def, pow) VALUES (114, 'O')");
    InvalidateConfiguration();
    LoadConfiguration(Progress::Silent);
    chart.FillTeeth(false);
    TDiag3BaseContainer& tooth = Tooth("36");
    tooth.SelectSurface("O");
    // Counts the pixels of the selection colour in the tooth's own picture.
    const int outlined = CountColour(tooth.Picture().convertToFormat(QImage::Format_RGB32), tooth.Picture().rect(),
                                     kSelectionBlue);
    EXPECT_GT(outlined, 40);
    EXPECT_GE(tooth.DefZab->GetItemPow("O")->KonturIdx, 0);
}

TEST_F(DentalChartTest, AMultiToothSymbolOfMissingCrownsIsDrawnInsideItsElement)
{
    // With this algorithm the symbol applies to the teeth without crowns. In the bridge test
    // above, missing crowns kept the symbol from being placed at all.
    db::Execute("UPDATE diag3_symbol SET algorytm = 1 WHERE kod = 'MOST'");
    InvalidateConfiguration();
    LoadConfiguration(Progress::Silent);
    chart.FillTeeth(false);
    for (const char* code : {"35", "36"})
        Tooth(code).SetCrownPresent(false);
    chart.SetAttrForClick(&Attribute("MOST", "MOS"));
    chart.FinishRubberBand(QRect(Tooth("34").X + 10, 300, Tooth("37").X - Tooth("34").X, 20));
    TDiag3BaseContainer* bridge = chart.FindElement("34", "37", false, TKontenerType::MultiTooth);
    ASSERT_NE(bridge, nullptr);
    // Of the four teeth spanned only the two without crowns are marked, and their number becomes
    // the krotnosc.
    EXPECT_EQ(bridge->Symbole.front()->PlacementsText(), "_35;_36");
    EXPECT_EQ(bridge->Symbole.front()->Krotnosc, 2);
    // Both pieces lie over the two teeth without crowns, the second and third columns of the element.
    const QImage picture = bridge->Picture();
    // Column n of the element covers x from 45 * n to 45 * n + 44. Selection blue is left out,
    // since an outline may cross columns that hold no piece.
    const auto drawnInColumn = [&](int column) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 45 * column; x < 45 * column + 45; ++x)
                if (qAlpha(picture.pixel(x, y)) != 0 && (picture.pixel(x, y) & 0xFFFFFF) != (kSelectionBlue & 0xFFFFFF))
                    return true;
        return false;
    };
    EXPECT_FALSE(drawnInColumn(0));
    EXPECT_TRUE(drawnInColumn(1));
    EXPECT_TRUE(drawnInColumn(2));
    EXPECT_FALSE(drawnInColumn(3));

    // A piece taken off counts no more.
    std::vector<ChartMenuEntry> menu = chart.ElementMenu(*bridge, QPoint(Tooth("35").X + 20, 300));
    const auto fewer = std::find_if(menu.begin(), menu.end(), [](const auto& entry) {
        return entry.caption == "Zmniejsz krotność o umiejscowienie 35.";
    });
    ASSERT_NE(fewer, menu.end());
    fewer->run();
    // The placement stays in the list and loses only its underscore, so the count falls from 2 to
    // 1 and the former value is kept beside it.
    EXPECT_EQ(bridge->Symbole.front()->PlacementsText(), "35;_36");
    EXPECT_EQ(bridge->Symbole.front()->Krotnosc, 1);
    EXPECT_EQ(bridge->Symbole.front()->PrevKrotnosc, 2);
}

} // namespace

namespace {

TEST_F(DentalChartTest, ASymbolUnderTheMouseGetsItsHintAfterAMoment)
{
    chart.FillTeeth(false);
    TDiag3BaseContainer& tooth = Tooth("46");
    ASSERT_TRUE(tooth.AddSymbol(Attribute("KOR", "CER"), {}));
    std::vector<const TDiag3SymbZebItem*> shown;
    int hidden = 0;
    chart.OnShowHintWindow = [&](TDiagramZebowy3&, const TDiag3SymbZebItem& symbol, QPoint) { shown.push_back(&symbol); };
    chart.OnHideHintWindow = [&] { ++hidden; };
    chart.show();
    // The crown's rim on the left side of the tooth.
    QTest::mouseMove(&chart, QPoint(tooth.X + 2, tooth.Y + 30));
    // The hint must not come at once; the wait below is longer than its delay.
    EXPECT_TRUE(shown.empty());
    QTest::qWait(700);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), tooth.Symbole.front().get());
    // This point lies left of the first column, which starts at 12, so no symbol is under the
    // mouse.
    QTest::mouseMove(&chart, QPoint(5, 240));
    EXPECT_GE(hidden, 1);
}

} // namespace

namespace {

TEST_F(DentalChartTest, TeethOfEitherDentitionStackInTheirColumn)
{
    chart.FillTeeth(true);
    // On an empty chart the milk dentition alone is laid out, five teeth in each quadrant.
    ASSERT_EQ(chart.Containers.size(), 20u);
    EXPECT_EQ(chart.Containers.front()->UmscOd, "55");
    EXPECT_TRUE(chart.Containers.front()->CzyMleczny);

    chart.AddTooth("55", false, false);
    EXPECT_EQ(messages.last(), "Istnieje już ząb o podanej lokalizacji!\r\nNie można dodać zęba do diagramu.");
    // A permanent tooth beside the milk one goes to the outer row.
    chart.AddTooth("15", false, false);
    TDiag3BaseContainer& permanent = Tooth("15");
    EXPECT_EQ(permanent.Lp, 1);
    // Same column as tooth 55, at 12 + 3 * 45 = 147, but higher up: the milk tooth keeps its place
    // at 124.
    EXPECT_EQ(permanent.Bounds(), QRect(147, 10, 45, 100));
    EXPECT_EQ(Tooth("55").Bounds(), QRect(147, 124, 45, 100));
    chart.AddTooth("15", true, false);
    // A second tooth 15 is accepted once it is marked as additional, and its label shows the mark.
    EXPECT_EQ(chart.Containers.back()->LabelText(), "15-D");

    // The milk tooth becomes permanent where it stands; the permanent one stays in front of it.
    chart.ChangeToothType(Tooth("64"), 2);
    // The new type brings a new code: 64 becomes 24, which belongs to the same column, 12 + 11 *
    // 45 = 507.
    EXPECT_EQ(chart.FindElement("64", "64", false, TKontenerType::Tooth), nullptr);
    EXPECT_EQ(Tooth("24").Bounds(), QRect(507, 124, 45, 100));
    EXPECT_FALSE(Tooth("24").CzyMleczny);
}

TEST_F(DentalChartTest, ViewsAndModesChooseWhatIsDrawn)
{
    // A crown with a grid of its own: its mask serves.
    db::Execute("UPDATE diag3_def SET siatka = maska WHERE kod = 'KS_P'");
    InvalidateConfiguration();
    LoadConfiguration(Progress::Silent);
    chart.FillTeeth(false);
    TDiag3BaseContainer& tooth = Tooth("46");
    const QImage healthy = tooth.Picture();
    ASSERT_TRUE(tooth.AddSymbol(Attribute("KOR", "CER"), {}));
    const QImage crowned = tooth.Picture();
    EXPECT_FALSE(crowned == healthy);

    chart.SetWidok("LECZ");
    // This view leaves the crown symbol out, so the picture equals the one taken before it was
    // placed.
    EXPECT_TRUE(tooth.Picture() == healthy);
    try {
        chart.SetWidok("XX");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "Nieprawidłowy widok !");
    }
    // The refused view changes nothing; the one set before remains in use.
    EXPECT_EQ(chart.Widok(), "LECZ");
    // An empty code stands for no view and brings the symbols back.
    chart.SetWidok("");
    EXPECT_TRUE(tooth.Picture() == crowned);

    // The special mode leaves out the crown's grid, and selects teeth whole.
    chart.SetTryb(TDiagramZebowy3::Mode::Special);
    EXPECT_FALSE(tooth.Picture() == crowned);
    tooth.SelectInRect();
    EXPECT_EQ(tooth.SelState, TDiag3BaseContainer::Whole);
}

TEST_F(DentalChartTest, AFreeElementIsDraggedAndAStoredOneReportsItsMove)
{
    chart.FillTeeth(false);
    chart.SetAttrForClick(&Attribute("UWA", "UWA"));
    chart.BackgroundMouseDown(QPoint(100, 240), Qt::LeftButton);
    TDiag3BaseContainer& note = *chart.Containers.back();
    ASSERT_EQ(note.Rodzaj, TKontenerType::Free);
    // An id makes the element count as stored, so that its move is reported as a change.
    note.IdElem = 5;
    chart.show();
    journal.clear();
    const QPoint grab(note.X + 7, note.Y + 12);
    QTest::mousePress(&chart, Qt::LeftButton, {}, grab);
    // It stays over the column where it was placed.
    QTest::mouseMove(&chart, grab + QPoint(100, 0));
    // The offset counts from the point of the press, not from the refused move before: 100 - 30 =
    // 70 and 240 + 10 = 250. Both 100 and 70 lie in the column from 57 to 101, while 200 does not.
    QTest::mouseMove(&chart, grab + QPoint(-30, 10));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, grab + QPoint(-30, 10));
    EXPECT_EQ(QPoint(note.X, note.Y), QPoint(70, 250));
    EXPECT_EQ(QPoint(note.PrevX, note.PrevY), QPoint(100, 240));
    // The whole drag is reported once, not with each movement of the mouse.
    EXPECT_EQ(journal, QList<int>{int(ItemOp::ElementChanged)});

    // A tooth moves only in the move mode.
    TDiag3BaseContainer& tooth = Tooth("11");
    const QPoint at(tooth.X + 22, tooth.Y + 70);
    QTest::mousePress(&chart, Qt::LeftButton, {}, at);
    QTest::mouseMove(&chart, at + QPoint(0, -20));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at + QPoint(0, -20));
    EXPECT_EQ(tooth.Y, 124);
}

} // namespace

namespace {

TEST_F(DentalChartTest, ASymbolIsDraggedWithinItsToothAndDeletedFromItsEditor)
{
    chart.FillTeeth(false);
    TDiag3BaseContainer& tooth = Tooth("46");
    ASSERT_TRUE(tooth.AddSymbol(Attribute("END", "END"), {}));
    TDiag3SymbZebItem& canal = *tooth.Symbole.front();
    // With ids for symbol and tooth both count as stored, and the drag is reported as a change.
    canal.IdSkl = 7;
    tooth.IdElem = 8;
    const QPoint start(canal.X, canal.Y);
    chart.show();
    journal.clear();
    // A symbol's position is relative to its tooth, so both are added to get a point on the chart.
    const QPoint grab(tooth.X + canal.X + 3, tooth.Y + canal.Y + 10);
    QTest::mousePress(&chart, Qt::LeftButton, {}, grab);
    // Pressing on the symbol opens its editor; releasing the button closes it again, as checked
    // below.
    EXPECT_EQ(chart.SymbolEditorContainer(), &tooth);
    QTest::mouseMove(&chart, grab + QPoint(5, 2));
    // Beyond the tooth it stops at its edge.
    QTest::mouseMove(&chart, grab + QPoint(5, 200));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, grab + QPoint(5, 200));
    // The move beyond the edge is dropped as a whole, so the last accepted offset of 5 and 2
    // stays.
    EXPECT_EQ(QPoint(canal.X, canal.Y), start + QPoint(5, 2));
    EXPECT_EQ(QPoint(canal.PrevX, canal.PrevY), start);
    EXPECT_EQ(journal, QList<int>{int(ItemOp::SymbolChanged)});
    EXPECT_EQ(chart.SymbolEditorContainer(), nullptr);

    // Opened directly, the editor makes the symbol the one that DeleteSelected removes. The
    // reference to it is not valid afterwards.
    chart.OpenSymbolEditor(tooth, canal);
    chart.DeleteSelected();
    EXPECT_TRUE(tooth.Symbole.empty());
}

} // namespace
