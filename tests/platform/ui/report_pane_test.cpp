/*
 * Checks a read-only text pane that takes lines one by one, each in its own colour, and stays
 * scrolled to its end.
 */
#include "platform/ui/report_pane.h"

#include "support/expectations.h"

#include <QScrollBar>
#include <QTextBlock>

namespace {

QColor ColourOfLine(const ReportPane& pane, int line)
{
    // Looks at the first fragment only, so the line must exist and hold text: an empty block has
    // no fragment to take a colour from.
    const QTextBlock block = pane.document()->findBlockByNumber(line);
    return block.begin().fragment().charFormat().foreground().color();
}

} // namespace

TEST(ReportPane, KeepsEachLineInItsOwnColourAndEndsTheLastOne)
{
    ReportPane pane;
    // A low pane makes the 200 lines below overflow, so that the scroll bar has a range to be at
    // the end of.
    pane.resize(300, 80);
    EXPECT_TRUE(pane.IsEmpty());
    pane.AddLine("Błąd: brak pliku", Qt::red);
    pane.AddLine("C:\\import\\P_SWI.xml ");
    pane.AddToLastLine("Ok.");
    // The leading line break gives an empty third line and puts the word on the fourth.
    pane.AddLine("\nKoniec");
    EXPECT_EQ(pane.Text(), "Błąd: brak pliku\nC:\\import\\P_SWI.xml Ok.\n\nKoniec");
    EXPECT_EQ(ColourOfLine(pane, 0), QColor(Qt::red));
    EXPECT_NE(ColourOfLine(pane, 1), QColor(Qt::red));

    for (int line = 0; line < 200; ++line)
        pane.AddLine(QString::number(line));
    EXPECT_EQ(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
    EXPECT_GT(pane.verticalScrollBar()->maximum(), 0);

    pane.clear();
    EXPECT_TRUE(pane.IsEmpty());
}

TEST(ReportPane, AMarkedLineHoldsItsPlainText)
{
    ReportPane pane;
    pane.AddMarkedLine("<b>Parametry:</b>&nbsp;<span style=\"color:red\">[Błąd] a &lt; b</span>");
    pane.AddLine("dalej");
    EXPECT_EQ(pane.Text(), "Parametry: [Błąd] a < b\ndalej");
    // The red of the marked line must not carry over to the next one.
    EXPECT_NE(ColourOfLine(pane, 1), QColor(Qt::red));
    EXPECT_TRUE(pane.isReadOnly());
}
