/*
 * Compares pictures pixel by pixel to check the style in force after theme::Apply, which each test
 * therefore calls before drawing. One test paints boxes through the style and again with plain
 * QPainter calls. The other grabs a menu button with and without text to find the columns its
 * chevron takes.
 */
#include "platform/ui/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace {

/// The largest difference of one colour channel between two pictures of one size.
int LargestDifference(const QImage& first, const QImage& second)
{
    // The loops follow the size of the first picture, so the second must not be smaller. Equal
    // pictures give 0.
    int largest = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb a = first.pixel(x, y);
            const QRgb b = second.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return largest;
}

// Both pictures of a pair start from this same ground, so that a transparent fill and the blended
// pixels of round corners can be compared.
QImage Ground()
{
    QImage image(160, 70, QImage::Format_ARGB32_Premultiplied);
    image.fill(theme::kWindow);
    return image;
}

} // namespace

// Boxes are put together from pieces of a small one; they must look as if each had been drawn whole.
TEST(Theme, BoxesLookAsIfDrawnWhole)
{
    theme::Apply();
    struct Case {
        QStyle::PrimitiveElement element;
        QColor fill, outline;
        qreal radius;
    };
    const Case kinds[] = {
        {QStyle::PE_FrameGroupBox, theme::kSurface, theme::kLine, theme::kRadius + 2},
        {QStyle::PE_Frame, Qt::transparent, theme::kBorder, 2},
        {QStyle::PE_PanelTipLabel, theme::kSurface, theme::kBorder, 0},
    };
    // The sizes run from the whole picture down to 5 by 5, where rounded corners leave little
    // between them.
    const QRect places[] = {{0, 0, 160, 70}, {3, 5, 120, 24}, {10, 7, 15, 15}, {2, 2, 9, 40}, {40, 20, 5, 5}};
    for (const Case& kind : kinds)
        for (const QRect& place : places) {
            QImage drawn = Ground();
            {
                // The painter lives in an inner block because it must be finished before the
                // picture is read.
                QPainter painter(&drawn);
                // The painter moves by (1, 2) and the rectangle by (-1, -2), so the box still
                // lands on `place` while the style has to cope with a shifted painter. A place at
                // (3, 5) is passed as (2, 3).
                painter.translate(1, 2);
                QStyleOption option;
                option.rect = place.translated(-1, -2);
                option.state = QStyle::State_Enabled;
                QApplication::style()->drawPrimitive(kind.element, &option, &painter);
            }
            QImage whole = Ground();
            {
                QPainter painter(&whole);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(kind.outline);
                painter.setBrush(kind.fill);
                // The inset of half a pixel centres the one-pixel outline on whole pixels: a place
                // that starts at 3 gets its left line at 3.5, which covers just column 3.
                painter.drawRoundedRect(QRectF(place).adjusted(0.5, 0.5, -0.5, -0.5), kind.radius, kind.radius);
            }
            // A step of 1 per channel is tolerated, as blending may round differently.
            EXPECT_LE(LargestDifference(drawn, whole), 1) << kind.element << " " << place.x() << "," << place.y()
                                                          << " " << place.width() << "x" << place.height();
        }
}

// The month of a calendar is a button that drops a menu: its chevron stands after the text, not over it.
TEST(Theme, AButtonThatDropsAMenuKeepsItsChevronClearOfItsText)
{
    theme::Apply();
    QMenu months;
    const auto picture = [&](const QString& text, QSize size) {
        QToolButton button;
        button.setMenu(&months);
        button.setPopupMode(QToolButton::InstantPopup);
        button.setText(text);
        // An empty QSize is invalid and asks for the button's own size hint. Passing a size makes
        // pictures that can be compared pixel by pixel.
        button.resize(size.isValid() ? size : button.sizeHint());
        return button.grab().toImage();
    };
    QToolButton plain;
    plain.setText("październik");
    const QImage withText = picture("październik", {});
    EXPECT_GE(withText.width(), plain.sizeHint().width() + 12) << "room for the chevron";

    // The chevron alone, drawn where it stands beside the text, and the text must not reach its columns.
    const QImage chevron = picture(" ", withText.size());
    // The bounds start crossed, so that if no pixel differs, `first` stays above `last` and the
    // assertion fails instead of the final loop checking nothing.
    int first = chevron.width(), last = -1;
    QToolButton bare;
    bare.resize(withText.size());
    // This button has neither menu nor text, so whatever differs from its picture belongs to the
    // chevron.
    const QImage panel = bare.grab().toImage();
    for (int x = 0; x < chevron.width(); ++x)
        for (int y = 0; y < chevron.height(); ++y)
            if (chevron.pixel(x, y) != panel.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_LE(first, last) << "a chevron is drawn";
    // One column on either side is checked as well, clamped to the picture, so the text may not
    // even touch the chevron.
    for (int x = std::max(0, first - 1); x <= std::min(chevron.width() - 1, last + 1); ++x)
        for (int y = 0; y < chevron.height(); ++y)
            ASSERT_EQ(withText.pixel(x, y), chevron.pixel(x, y)) << "text over the chevron at " << x << "," << y;
}
