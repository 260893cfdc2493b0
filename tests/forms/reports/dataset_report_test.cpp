/*
 * Checks printing of a dataset by laying out its rows and reading back the text, positions and
 * font sizes on the pages. The fixture opens one query of 120 generated rows with an id, a name, a
 * hidden column and a memo, and the tests share that dataset. One test goes the long way, from a
 * grid's menu through the preview into a PDF file, while others build the report directly and vary
 * the chosen rows or the column widths. The last one passes an empty column list and expects no
 * window.
 */
#include "forms/reports/dataset_report.h"

#include "core/rights.h"
#include "forms/grids/grid_helpers.h"
#include "platform/files/files.h"
#include "platform/ui/grid/data_grid.h"
#include "support/expectations.h"
#include "support/paper/pdf.h"
#include "support/screens/printouts.h"

#include <QMenu>
#include <QToolButton>

namespace {

using report::Printout;
using testing::HasSubstr;
using testing::IsEmpty;

class DatasetReport : public DemoTest {
protected:
    DatasetReport()
    {
        rows.AddField("uwagi", FieldType::Memo);
        rows.Open("SELECT n AS id, ('Żółć ' || n || '.')::varchar(20) AS nazwa, 'ukryte'::varchar(6) AS pin,"
                  " repeat('uwaga ', 10) AS uwagi FROM generate_series(1, 120) n");
        rows["nazwa"].SetLabel("Nazwa~pełna");
        // Index 3 puts the memo behind id, nazwa and pin. As pin is hidden, the memo is the third
        // visible column, which the card layout test counts on.
        rows["uwagi"].SetIndex(3);
        rows["pin"].SetVisible(false);
    }

    Dataset rows;
};

TEST_F(DatasetReport, AGridIsPrintedFromItsMenuAndSavedAsPdf)
{
    Rights().Load({{Right::ExportGrids, {"Eksport", true}}});
    DataGrid grid;
    grid.SetColumns({{"id", 6, "Numer"}, {"nazwa", 20, "Pacjent"}});
    grid.Bind(rows);
    PrepareGrid(grid);
    // Printing walks through all the rows, so the cursor is parked on row 5 first and the last
    // expectation checks that it is back there.
    rows.MoveTo(5);
    FormDriver screen(grid);

    const QString path = ScratchFolder() + "/lista.pdf";
    // The preview's steps must be registered before the click that opens it. Inside, the file
    // choice and the message are likewise announced before "Zapisz" is clicked.
    ExpectDialog([&](FormDriver& preview) {
        ChooseFile(path);
        ExpectMessage("Zakończono export");
        preview.Click("Zapisz").Click("Zamknij");
    });
    grid.CornerButton().click();
    for (QAction* item : grid.findChild<QMenu*>("mListMenu")->actions()) {
        if (item->text() == "Drukuj wszystkie")
            item->trigger();
    }

    // Line breaks and repeated spaces of the PDF text shrink to single spaces, so a phrase matches
    // wherever the layout broke it.
    const QString text = PdfText(ReadFile(path)).simplified();
    const QString clinic = db::Scalar<QString>("SELECT 'REGON: ' || regon FROM instytucja WHERE id_inst = -1");
    for (const QString& part : QStringList{"Raport", clinic, "Numer: Pacjent:", "Strona 1 z 3", "Strona 3 z 3"})
        EXPECT_THAT(text, HasText(part));
    // arg() fills both %1 marks with the same number, so row 7 is looked for as "7 Żółć 7." with
    // its id and name side by side.
    for (int row = 1; row <= 120; ++row)
        EXPECT_THAT(text, HasText(QString("%1 Żółć %1.").arg(row)));
    // The dataset has the memo, but the grid was given only id and nazwa, and the print follows
    // the grid.
    EXPECT_FALSE(text.contains("uwaga"));
    EXPECT_EQ(rows.CurrentIndex(), 5);
}

TEST_F(DatasetReport, PrintsSelectedRowsInTheirOrder)
{
    TQRDataSetReport report(rows);
    // RowAt counts from zero, so these are the rows with n = 9 and n = 2. The report keeps the
    // order of this list, not that of the dataset.
    report.selectedRows = {rows.RowAt(8).GetBookmark(), rows.RowAt(1).GetBookmark()};
    const Printout printout = report.Prepare();
    EXPECT_EQ(FindAll(printout, "Żółć").size(), 2u);
    EXPECT_LT(Find(printout, "Żółć 9.").y, Find(printout, "Żółć 2.").y);
    EXPECT_THAT(TextOf(printout), HasSubstr("id: Nazwa pełna: uwagi:"));
    EXPECT_EQ(Find(printout, "uwaga").font.size, 6);
    EXPECT_EQ(Find(printout, "Żółć").font.size, 7);

    // Clearing leaves the list set but empty, which prints no rows. A list that was never set
    // prints them all, as the 120 cards of the next test show.
    report.selectedRows->clear();
    EXPECT_THAT(FindAll(report.Prepare(), "Żółć"), IsEmpty());
}

TEST_F(DatasetReport, ColumnsThatDoNotFitBecomeCardsOrFlow)
{
    rows["nazwa"].SetWidth(120);
    rows["uwagi"].SetWidth(120);
    TQRDataSetReport report(rows);

    const Printout cards = report.Prepare();
    // A heading row would name the column once a page; 120 captions mean that each row carries its
    // own.
    EXPECT_EQ(FindAll(cards, "Nazwa pełna:").size(), 120u);
    EXPECT_NEAR(Find(cards, "Nazwa pełna:").y, Find(cards, "id:").y, 0.01);
    EXPECT_GT(Find(cards, "uwagi:").y, Find(cards, "id:").y) << "a memo in the third place starts a line";
    // Captions on cards are aligned by their right edges, but in the flowing layout below by their
    // left ones.
    EXPECT_NEAR(Find(cards, "uwagi:").Right(), Find(cards, "id:").Right(), 0.01);
    ExhibitPrintout(cards, "TQRDataSetReport-cards");

    report.disableSizing = false;
    const Printout flowing = report.Prepare();
    EXPECT_NEAR(Find(flowing, "uwagi:").x, Find(flowing, "id:").x, 0.01);
    ExhibitPrintout(flowing, "TQRDataSetReport-flowing");
}

TEST_F(DatasetReport, ShowsNothingWithoutAColumn)
{
    BeginDriving();
    TQRDataSetReport(rows, {}).Preview();
}

} // namespace
