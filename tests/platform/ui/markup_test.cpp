/*
 * Pins down how an HTML-like markup becomes plain text or HTML for a QTextDocument, and how
 * colours convert between QColor, integers and names.
 */
#include "platform/ui/markup.h"

#include "platform/ui/colors.h"
#include "support/expectations.h"

#include <QTextCursor>
#include <QTextDocument>

TEST(Markup, ShowsTheTextThatWasMeant)
{
    // A lone \r, \r\n and \n\r each count as one line break, and so does a paragraph end followed
    // by \r\n. Tags that are not known stay visible as text.
    const std::pair<const char*, const char*> cases[] = {
        {"<B>Jan</B>  Nowak", "Jan  Nowak"},
        {"a\rb\r\nc\n\rd<BR>e", "a\nb\nc\nd\ne"},
        {"<P>raz</P>\r\n<P align=\"center\">dwa</P>", "raz\ndwa"},
        {"CRP < 5 & OB > 10", "CRP < 5 & OB > 10"},
        {"a <b i c> d", "a <b i c> d"},
        {"&lt;B&gt;", "<B>"},
        {"<script>x</script><IMG src=\"/etc/passwd\">", "<script>x</script>"},
    };
    for (const auto& [markup, text] : cases)
        EXPECT_EQ(MarkupToPlainText(markup), text) << markup;
}

TEST(Markup, StoredTextStaysText)
{
    // The value holds a tag, an entity and a placeholder, and all must come back literally.
    // Chained QString::arg calls would put K in place of its %2.
    const QString stored = "<I>&amp;\" %2";
    EXPECT_EQ(MarkupToPlainText(Markup("<B>%1</B> (%2)", stored, "K")), stored + " (K)");
}

TEST(Markup, FontsHavePointsAndNamedColours)
{
    QTextDocument document;
    document.setHtml(MarkupToHtml(R"(<FONT size="12" bgcolor="" color="clGray">szary</FONT>)"));
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 12);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(128, 128, 128));

    // Blue is the high byte: 16248298 is 0xF7EDEA, so red is 0xEA = 234, green 0xED = 237 and blue
    // 0xF7 = 247.
    EXPECT_EQ(ColorFromBgr(16248298), QColor(234, 237, 247));
    EXPECT_EQ(ColorToName(QColor(234, 237, 247)), "$00F7EDEA");
    EXPECT_EQ(ColorFromName("$00F7EDEA"), QColor(234, 237, 247));
    EXPECT_EQ(ColorToName(Qt::red), "clRed");
}

TEST(Markup, PicturesComeOnlyFromTheCaller)
{
    // A null image stands for a name the caller does not know.
    const auto pictures = [](const QString& name) {
        return name == "Dysk" ? QImage(2, 2, QImage::Format_RGB32) : QImage();
    };
    const QString html = MarkupToHtml(R"(<IMG src="Dysk"><IMG src="http://example.org/x.png">)", pictures);
    EXPECT_THAT(html, HasText("data:image/png"));
    EXPECT_THAT(html, testing::Not(HasText("example.org")));
}
