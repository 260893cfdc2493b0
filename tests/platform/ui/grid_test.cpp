/*
 * Shows a data grid over an in-memory dataset and works it as a user would, with clicks and keys
 * sent to the widget that has the focus. Dataset and grid mirror each other: moving in the grid
 * moves the dataset's cursor, and sorting, deleting or changing the data shows in the grid. The
 * tests therefore act on one side and check the other. Later ones measure columns, colours and cut
 * texts in pixels, always against the fonts in use and not fixed widths. The last one reads from a
 * database to watch when rows are fetched.
 */
#include "platform/ui/grid/cell_painter.h"
#include "platform/ui/grid/grid.h"

#include "platform/ui/leaving.h"
#include "support/database.h"
#include "support/messages.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

using ui::Col;
using ui::Grid;

namespace {

// Starts each test with the same four rows in a fixed order: Porada, EKG, USG, Szczepienie. All
// have ile 1, cena 10.25 and stan N, so the sums and states expected below can be worked out from
// here.
class GridTest : public testing::Test {
protected:
    GridTest()
    {
        services.AddField("nazwa", FieldType::String, 30);
        services.AddField("ile", FieldType::Integer);
        services.AddField("cena", FieldType::Decimal).SetDigits(10, 2);
        services.AddField("stan", FieldType::String, 1);
        services.Open();
        for (const char* name : {"Porada", "EKG", "USG", "Szczepienie"})
            services.AppendRow({{"nazwa", name}, {"ile", 1}, {"cena", 10.25_d}, {"stan", "N"}});
        // Appending leaves the cursor on the new row; the tests count on starting at the first.
        services.First();
    }

    void Show(const Grid& word)
    {
        // The grid has no parent, so the fixture owns it, and a second Show would replace the
        // first grid.
        grid.reset(static_cast<DataGrid*>(word.Build({.source = &source})));
        grid->resize(600, 300);
        grid->show();
        // Keys go to the focused widget, and there is none until the window is active. A failure
        // here leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
    }

    QTableView& View() const { return grid->View(); }
    // In the viewport's coordinates, which is why clicks go to the viewport and not to the view.
    QPoint At(int row, int column) const { return View().visualRect(View().model()->index(row, column)).center(); }
    void Click(int row, int column, Qt::KeyboardModifiers keys = {}) const
    {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, keys, At(row, column));
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers keys = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, keys);
    }
    static void Type(const QString& text)
    {
        // Sends one character at a time and asks for the focus anew, because the first one may
        // open an editor that must receive the rest.
        for (const QChar character : text)
            QTest::keyClicks(QApplication::focusWidget(), character);
    }
    // An open cell editor is a line edit holding the focus.
    static bool Editing() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }
    QString Chosen() const
    {
        QStringList names;
        for (const DataRow& row : grid->ChosenRows())
            names << row["nazwa"].AsString();
        return names.join(' ');
    }

    // The order matters on destruction: the grid goes first, then the source it was built on, then
    // the dataset.
    Dataset services;
    DataSource source{&services};
    std::unique_ptr<DataGrid> grid;
};

class GridOnQuery : public GridTest {
    TestDatabase database_{TestDatabase::Contents::Nothing};
};

} // namespace

TEST_F(GridTest, TheCurrentRowIsTheCursor)
{
    int activated = 0;
    Show(Grid{{"nazwa", 20, "Nazwa"}}.OnActivate([&] { ++activated; }));
    Click(2, 0);
    EXPECT_EQ(services["nazwa"], "USG");
    Press(Qt::Key_Up);
    EXPECT_EQ(services["nazwa"], "EKG");
    // Sorting moves the rows about, and the view must follow to where the current record now
    // stands.
    services.SortBy("nazwa");
    EXPECT_EQ(View().currentIndex().data().toString(), services["nazwa"].AsString());

    // A handler that throws refuses the move. The message is announced before the click that
    // causes it, and the view must return to the row the dataset stayed on.
    services.beforeScroll = [] { throw Error("Najpierw zapisz."); };
    const int row = services.CurrentIndex();
    ExpectMessage("Najpierw zapisz.");
    Click(3, 0);
    EXPECT_EQ(View().currentIndex().row(), row);
    services.beforeScroll = nullptr;

    // Return and the double click on row 1 count as two. The double click 60 pixels below the last
    // row hits none, and Return on an emptied dataset does nothing.
    Press(Qt::Key_Return);
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, At(1, 0));
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, At(3, 0) + QPoint(0, 60));
    services.DeleteAll();
    Press(Qt::Key_Return);
    EXPECT_EQ(activated, 2);
}

TEST_F(GridTest, KeepsTheOrderOfSelectionThroughSortingAndDeleting)
{
    Show(Grid{{"nazwa", 20, "Nazwa"}}.MultiSelect());
    // The order of choosing counts, not that of the rows: Szczepienie, then EKG, then Porada,
    // reached with Up and added with Space.
    Click(3, 0);
    Click(1, 0, Qt::ControlModifier);
    Press(Qt::Key_Up);
    Press(Qt::Key_Space);
    EXPECT_EQ(Chosen(), "Szczepienie EKG Porada");
    // Deletes the current row, Porada. The other two must stay chosen although sorting gives them
    // new places.
    services.Delete();
    services.SortBy("nazwa");
    EXPECT_EQ(Chosen(), "Szczepienie EKG");

    Click(2, 0);
    EXPECT_EQ(Chosen(), "USG");
    // Sorted, the rows are EKG, Szczepienie, USG. The range runs from USG up to EKG, and
    // Shift+Down draws its end back to Szczepienie. It is listed from where it began.
    Click(0, 0, Qt::ShiftModifier);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Chosen(), "USG Szczepienie");
    services.Close();
    EXPECT_EQ(Chosen(), "");
}

TEST_F(GridTest, OneClickTogglesACheckBoxWhereTheRowAllows)
{
    Show(Grid{{"nazwa", 20, "Nazwa"}, Col{"stan", 5, "Stan", Tick{"A", "N"}}.Editable()}.EditableRows(
        [](const DataRow& row) { return row["nazwa"] != "USG"; }));
    // EKG turns to A, USG is barred by the row rule, and Szczepienie is toggled by Space from
    // another column. Porada is clicked only once the grid is read-only, hence N, A, N, A.
    Click(1, 1);
    Click(2, 1);
    Click(3, 0);
    Press(Qt::Key_Space);
    grid->SetReadOnly(true);
    Click(0, 1);
    QString states;
    for (const DataRow row : services)
        states += row["stan"].AsString();
    EXPECT_EQ(states, "NANA");
}

TEST_F(GridTest, EditsCellsInPlaceAndSumsThem)
{
    Show(Grid{Col{"ile", 5, "Ile"}.Editable().Sum(), Col{"nazwa", 20, "Nazwa"}.Footer("Razem:"),
              Col{"cena", 8, "Cena"}.Money().Editable().Sum([](const DataRow& row) { return row["nazwa"] != "USG"; })});
    // The integer cell drops the x and takes 12. Tab then skips the name, which cannot be edited,
    // and lands on the price.
    Type("1x2");
    Press(Qt::Key_Tab);
    Type("0,5");
    // Down accepts the price and moves to the second row without opening an editor there.
    Press(Qt::Key_Down);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(services.RecNo(), 2);
    // 12 + 1 + 1 + 1 makes 15. The prices leave out USG: 0.50 + 10.25 + 10.25 makes 21,00.
    EXPECT_EQ(grid->FooterText("ile"), "15");
    EXPECT_EQ(grid->FooterText("cena"), "21,00");

    Type("99");
    // Escape throws the typed text away, so the post that follows must not store 99.
    Press(Qt::Key_Escape);
    services.PostIfEditing();
    EXPECT_EQ(services["cena"], 10.25_d);

    Click(2, 0);
    Type("7");
    // Stores the text while the focus stays in the cell, as when something reads the record
    // without the user leaving it.
    FlushFocusedEditor();
    EXPECT_EQ(services["ile"], 7);
}

TEST_F(GridTest, ARefusedValueKeepsItsEditorOpen)
{
    services["ile"].SetRange(1, 9);
    Show(Grid{{"nazwa", 20, "Nazwa"}, Col{"ile", 5, "Ile"}.Editable()}.PostAtOnce());
    // The field finds its own cell in the grid and puts the focus there.
    ASSERT_TRUE(services["ile"].FocusControl());
    // Above the range of 1 to 9, so Down must neither close the editor nor move to another record.
    Type("50");
    ExpectMessage("50");
    Press(Qt::Key_Down);
    EXPECT_TRUE(Editing());
    EXPECT_EQ(services.RecNo(), 1);

    // Takes off the 0, and the 5 that is left is in range. Return stores it, and PostAtOnce posts
    // the record too, so the dataset is no longer editing.
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return);
    EXPECT_EQ(services["ile"], 5);
    EXPECT_FALSE(services.Editing());
}

TEST_F(GridTest, SharesOutItsWidthAndGrowsWrappedRows)
{
    // Two breaks make three lines in the first row only.
    services.Set({{"nazwa", "<B>a</B><BR>b<BR>c"}});
    Show(Grid{Col{"nazwa", 30, "A"}.Rich(), Col{"ile", 5, "B"}.Fixed(), {"cena", 15, "C"}}.Proportional());
    const int fixed = View().columnWidth(1);
    grid->resize(780, 300);
    // The new widths come with the resize event, so it has to be handled before measuring.
    QApplication::processEvents();
    EXPECT_EQ(View().horizontalHeader()->length(), View().viewport()->width());
    EXPECT_EQ(View().columnWidth(1), fixed);
    // The fixed column keeps its width, and the rest is shared 30 to 15, so the first gets about
    // twice the third.
    EXPECT_NEAR(View().columnWidth(0), 2 * View().columnWidth(2), 30);
    EXPECT_GT(View().rowHeight(0), 2 * View().rowHeight(1));
}

TEST_F(GridTest, ANarrowColumnKeepsItsTitleWholeInTheFontOfTheTitles)
{
    Show(Grid{{"stan", 1, "Stan wizyty~w rozliczeniu"}, {"nazwa", 20, "Nazwa"}});
    const int narrow = View().columnWidth(0);
    // The column asks for one character, but its title needs more; the part before the tilde must
    // fit whole.
    EXPECT_GT(narrow, View().horizontalHeader()->fontMetrics().horizontalAdvance("Stan wizyty"));
    QFont larger = grid->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    grid->setFont(larger);
    grid->resize(640, 300);
    QApplication::processEvents();
    EXPECT_GT(View().columnWidth(0), View().horizontalHeader()->fontMetrics().horizontalAdvance("Stan wizyty"));
    // Doubling the font need not double the width exactly, so half as much again is enough.
    EXPECT_GT(View().columnWidth(0), narrow + narrow / 2);
}

TEST_F(GridTest, ATintedRowHasItsOwnGroundWhileSelected)
{
    // The first colour is the tint itself, the second the ground of a tinted row while it is
    // selected. The rule below tints all rows but Porada.
    const QColor green(0, 128, 0), ground(83, 136, 5);
    Show(Grid{{"nazwa", 20, "Nazwa"}}.Tint(
        green, [](const DataRow& row) { return row["nazwa"] != "Porada"; }, ground));
    const auto colourAt = [&](int row) {
        const QImage picture = View().viewport()->grab().toImage();
        const QRect cell = View().visualRect(View().model()->index(row, 0));
        // Close to the right edge and halfway down, where the short names do not reach, so the
        // pixel shows the ground and not a letter.
        return picture.pixelColor(cell.right() - 2, cell.center().y());
    };
    Click(1, 0);
    EXPECT_EQ(colourAt(1), ground) << "the selected tinted row";
    EXPECT_NE(colourAt(2), ground) << "a tinted row that is not selected keeps its usual ground";
    // The selection leaves row 1 as well, which must then lose its special ground.
    Click(0, 0);
    EXPECT_NE(colourAt(0), ground) << "an untinted row takes the accent";
    EXPECT_NE(colourAt(1), ground);
}

TEST_F(GridTest, AColumnIsAsWideAsTheTextsOfItsRowsUpToALimit)
{
    services.Set({{"nazwa", "Zaimportowany"}});
    // A text that the column makes may be longer than any field.
    Show(Grid{Col{"nazwa", 4, "Stan"}.Text([](const DataRow& row) {
                  return row["nazwa"] == "długi" ? QString(200, 'x') : row["nazwa"].AsString();
              }),
              {"cena", 20, "Cena"}});
    // The width a text takes in a cell: its own and the padding on both sides.
    const auto needs = [&](const QString& text) {
        return View().fontMetrics().horizontalAdvance(text) + 2 * CellPainter::kPadding;
    };
    EXPECT_GE(View().columnWidth(0), needs("Zaimportowany"));

    // The column must grow for the long text but stop short of it: the limit lies somewhere
    // between 30 and 200 letters.
    services.Set({{"nazwa", "długi"}});
    QApplication::processEvents();
    EXPECT_LT(View().columnWidth(0), needs(QString(200, 'x'))) << "a long text is cut, not the screen";
    EXPECT_GE(View().columnWidth(0), needs(QString(30, 'x')));

    // Sets the width as dragging the header would. From then on a longer text must not widen the
    // column.
    View().horizontalHeader()->resizeSection(0, 60);
    services.Set({{"nazwa", "Zaimportowany jeszcze raz"}});
    QApplication::processEvents();
    EXPECT_NEAR(View().columnWidth(0), 60, View().fontMetrics().horizontalAdvance('0'))
        << "a width that the user has set stays";
}

TEST_F(GridTest, ACellTextIsCutWhereQtWouldCutIt)
{
    // "Szczepienie" was measured in the grid's font when its column was fitted to the rows; the rest is met here first.
    Show(Grid{{"nazwa", 10, "Nazwa"}});
    // Asks the painter directly, which spares reading the cut text from a picture.
    const auto& cells = static_cast<const CellPainter&>(*View().itemDelegate());
    QFont bold = View().font();
    bold.setBold(true);
    for (const QFont& font : {View().font(), bold}) {
        for (const QString text : {"Szczepienie", "Szczepienie  przeciw   grypie"}) {
            // Runs of spaces are shown as one, so the expected text is simplified before it is
            // measured, while the painter gets it raw.
            const QString line = text.simplified();
            const int whole = qCeil(QFontMetricsF(font).horizontalAdvance(line));
            // Covers both sides of the turning point, from two pixels too narrow to one more than
            // needed.
            for (int width = whole - 2; width <= whole + 1; ++width)
                EXPECT_EQ(cells.Shown(text, font, width).text(),
                          QFontMetrics(font).elidedText(line, Qt::ElideRight, width))
                    << qPrintable(line) << " in " << width << " pixels, bold " << font.bold();
        }
    }
}

TEST_F(GridTest, TheRowsThatItHoldsAreNeverCutByWhatStandsBelow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Local on purpose of this test's layout: it hides the fixture's grid and belongs to the
    // window, which destroys it.
    auto* grid = static_cast<DataGrid*>(Grid{{"nazwa", 60, "Nazwa"}, {"cena", 60, "Cena"}}.Build({.source = &source}));
    auto* below = new QWidget;
    // Asks for far more than the window's 400, so the layout has every cause to squeeze the grid.
    below->setMinimumHeight(2000);
    below->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(grid);
    layout->addWidget(below);
    window.resize(300, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The last row is whole when its lower edge lies inside the viewport. Events run first, so
    // that the layout has caught up with new rows.
    const auto lastRowWhole = [&] {
        QApplication::processEvents();
        QTableView& view = grid->View();
        const QRect last = view.visualRect(view.model()->index(view.model()->rowCount() - 1, 0));
        return last.isValid() && last.bottom() < view.viewport()->height();
    };
    // The scroll bar takes height away from the rows, so the case proves something only while it
    // is visible.
    ASSERT_TRUE(grid->View().horizontalScrollBar()->isVisible()) << "the columns are wider than the window";
    EXPECT_TRUE(lastRowWhole()) << "four rows";
    // The grid must ask for more height by itself when a row is added.
    services.AppendRow({{"nazwa", "RTG"}, {"ile", 1}});
    EXPECT_TRUE(lastRowWhole()) << "a fifth row that arrives";
}

TEST_F(GridOnQuery, ScrollingFetchesPacketsButPaintingNeitherMovesNorAsks)
{
    Dataset rows;
    // Has to be set before opening, or the query would bring all its rows at once.
    rows.SetFetchOnDemand();
    // The division is between integers, so n 950 gives code 9 and the codes repeat over a hundred
    // rows.
    rows.Open("SELECT n, (n / 100)::varchar AS kod FROM generate_series(1, 1200) n ORDER BY n");
    Show(Grid{{"n", 8, "Nr"}, {"kod", 20, "Setka", "SETKI"}}.On(rows));
    int asked = 0;
    // No full list of names is offered, so the grid has to ask for the codes it needs; the counter
    // tells how often.
    grid->SetCodeNames({.all = [](const QString&) { return std::nullopt; },
                        .some =
                            [&](const QString&, const QStringList& codes) {
                                ++asked;
                                CodeNameSource::Names names;
                                for (const QString& code : codes)
                                    names[code] = "setka " + code;
                                return names;
                            }});
    // Scrolling moves only the view. Any move of the cursor up to the reset below fails the test.
    rows.afterScroll = [] { ADD_FAILURE() << "the cursor moved"; };

    const StatementCounter statements;
    // Still within the rows already fetched, so painting them must send no statement.
    View().verticalScrollBar()->setValue(300);
    grid->grab();
    EXPECT_EQ(statements.Count(), 0);

    // Comes to the end of the fetched rows, and more arrive, up to 1000 of the 1200.
    View().verticalScrollBar()->setValue(500);
    QApplication::processEvents();
    EXPECT_EQ(View().model()->rowCount(), 1000);
    EXPECT_GT(View().rowAt(0), 450);
    // Index 949 holds n 950, whose code 9 is shown by its name.
    EXPECT_EQ(View().model()->index(949, 1).data().toString(), "setka 9");
    // Counts requests, not codes: names are asked for in batches and not cell by cell.
    EXPECT_EQ(asked, 2);

    // End does move the cursor, so the check has to go first.
    rows.afterScroll = nullptr;
    // Jumping to the end must fetch what is still left and bring the last row, index 1199, into
    // view.
    Press(Qt::Key_End);
    EXPECT_EQ(rows["n"], 1200);
    EXPECT_TRUE(View().viewport()->rect().contains(At(1199, 0)));
}
