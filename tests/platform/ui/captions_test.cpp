/*
 * Compares the sizes that built captions report with those of a plain QLabel given the same text,
 * font and indent. The captions start from the same text and then differ in one property each, so
 * a remembered size that ignored that property would show up as a mismatch. Both the preferred and
 * the minimum size are compared, as a caption could remember one rightly and the other wrongly.
 */
#include "platform/ui/element.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

using namespace ui;

namespace {

std::unique_ptr<QLabel> BuiltCaption(const QString& text)
{
    // Built without a parent, so the caller has to own the label.
    auto* label = qobject_cast<QLabel*>(Element(text).Build({}));
    EXPECT_NE(label, nullptr);
    return std::unique_ptr<QLabel>(label);
}

/// What Qt's own label measures for the same text, font and indent.
QSize PlainSize(const QString& text, const QFont& font, int indent, bool minimum)
{
    QLabel label(text);
    // Keeps Qt from guessing the format from the text.
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    label.setIndent(indent);
    return minimum ? label.minimumSizeHint() : label.sizeHint();
}

} // namespace

// Captions keep the sizes they measured; one that differs in anything but the widget must be measured anew.
TEST(Captions, MeasureAsPlainLabelsDoWhenTheyDiffer)
{
    const auto same = [](const QLabel& caption) {
        for (const bool minimum : {false, true})
            EXPECT_EQ(minimum ? caption.minimumSizeHint() : caption.sizeHint(),
                      PlainSize(caption.text(), caption.font(), caption.indent(), minimum))
                << caption.text().toStdString() << (minimum ? " minimum" : "");
    };
    // Measured first, so that its sizes are already known when the later captions with the same
    // text ask for theirs.
    const auto first = BuiltCaption("Nazwisko rodowe:");
    same(*first);

    const auto larger = BuiltCaption("Nazwisko rodowe:");
    QFont font = larger->font();
    // pixelSize() is -1 for a font set in points; 26 then stands in for the doubled size.
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 2 : 26);
    larger->setFont(font);
    same(*larger);

    const auto indented = BuiltCaption("Nazwisko rodowe:");
    indented->setIndent(20);
    same(*indented);

    // The text changes after building, so the caption must not go on reporting the size of its
    // first text.
    const auto retitled = BuiltCaption("Nazwisko rodowe:");
    retitled->setText("Nazwisko rodowe matki:");
    same(*retitled);
    EXPECT_GT(retitled->sizeHint().width(), first->sizeHint().width());
}
