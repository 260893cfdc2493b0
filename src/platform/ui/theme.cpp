/*
 * Gives the program's widgets their look through a proxy over Qt's Fusion style, which paints
 * boxes, glyphs, scroll bars and group boxes itself and passes on what it does not handle. Apply
 * installs the style with its palette, font, icon theme and translation, and belongs after the
 * QApplication is made. SetRole marks a widget with a dynamic property that the style reads back
 * through HasRole while painting; roles that are a matter of colour or font change the widget's
 * palette or font at once. Boxes go through DrawBox, whose pieces come from a cache shared by all
 * widgets, so painting belongs to the GUI thread.
 */
#include "platform/ui/theme.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QtMath>

#include <vector>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QToolTip>
#include <QTranslator>

#include "platform/ui/icons.h"

// A style rather than a style sheet: forms open faster, and a control's own palette keeps working.

namespace theme {
namespace {

// SetRole stores the role here as an int, and HasRole compares with an int; the two have to keep
// to the same type.
constexpr char kRoleProperty[] = "themeRole";
constexpr int kFontPixels = 13;
constexpr int kTitlePixels = 18;
constexpr int kIndicatorSize = 16;
constexpr int kScrollBarWidth = 12;
/// Beside the text of a button that only drops a menu, for its chevron.
constexpr int kMenuChevronRoom = 16;
// Fully transparent: as a fill or an outline it paints nothing, so DrawBox also serves boxes that
// have only one of the two.
constexpr QColor kNone{0, 0, 0, 0};

// A widget without a role has an invalid property, which equals no int, not even 0. A null widget,
// which a style may be handed, has no role either.
bool HasRole(const QWidget* widget, Role role)
{
    return widget && widget->property(kRoleProperty) == QVariant(static_cast<int>(role));
}

// True when at least one of `flags` is set, not only when all are: DrawButton asks in one call for
// pressed or checked.
bool Is(const QStyleOption* option, QStyle::State flags)
{
    return option->state.testAnyFlags(flags);
}

// A disabled control may still carry the mouse-over flag, and it must not light up.
bool IsHot(const QStyleOption* option)
{
    return Is(option, QStyle::State_Enabled) && Is(option, QStyle::State_MouseOver);
}

void DrawRoundedBox(QPainter* painter, const QRect& rect, const QColor& fill, const QColor& outline, qreal radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(outline);
    painter->setBrush(fill);
    // The half pixel puts the middle of the one-pixel pen on the middle of the pixels, which keeps
    // straight edges sharp. A box of 10 by 10 at 0, 0 has its outline run from 0.5 to 9.5 and so
    // stays inside its own pixels.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->restore();
}

/// A box drawn small once: its corners are copied, and its straight edges are runs of one colour each, side by side.
struct BoxPieces {
    // A strip along an edge: it begins `from` pixels inwards of the outer edge and is `depth`
    // pixels thick.
    struct Run {
        int from = 0;
        int depth = 0;
        QColor color;
    };
    int corner = 0;
    QPixmap whole;
    std::vector<Run> top, bottom, left, right;
};

/// The runs of equal colour along a line of the small box, from its outer edge inwards.
std::vector<BoxPieces::Run> RunsOf(const QImage& image, int k, QPoint start, QPoint step)
{
    std::vector<BoxPieces::Run> runs;
    // Neighbours of the same colour grow one run: an outline pixel followed by three of fill gives
    // {0, 1} and {1, 3}.
    for (int i = 0; i < k; ++i) {
        const QColor color = image.pixelColor(start + step * i);
        if (!runs.empty() && runs.back().color == color)
            ++runs.back().depth;
        else
            runs.push_back({i, 1, color});
    }
    // Transparent runs go only after the merging, or two strips of one colour with a gap between
    // them would become one. A box without a fill is left with its outline, and what lies under it
    // stays visible.
    std::erase_if(runs, [](const BoxPieces::Run& run) { return run.color.alpha() == 0; });
    return runs;
}

// The reference points into the cache and holds only until a later call adds to it or clears it,
// so DrawBox uses it up before it asks for another.
const BoxPieces& PiecesOf(const QColor& fill, const QColor& outline, qreal radius)
{
    static QHash<QString, BoxPieces> made;
    // The size of the box is not part of the key, because DrawBox stretches the same pieces to any
    // size.
    const QString key = QString("%1 %2 %3").arg(fill.rgba()).arg(outline.rgba()).arg(radius);
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    // Colours come from palettes too, so their number has no fixed limit. A miss with more than
    // 200 boxes held empties the cache, which then refills with what is still being painted.
    if (made.size() > 200)
        made.clear();

    BoxPieces pieces;
    // One pixel more than the rounded-up radius, so that the whole curve lies within the corner.
    // Radius 3 gives corners of 4 and a side of 9: row and column 4 lie between the corners, clear
    // of the curves, and are where the straight edges are sampled.
    pieces.corner = qCeil(radius) + 1;
    const int k = pieces.corner;
    const int side = 2 * k + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter onImage(&image);
    DrawRoundedBox(&onImage, image.rect(), fill, outline, radius);
    onImage.end();
    pieces.whole = QPixmap::fromImage(image);
    pieces.top = RunsOf(image, k, {k, 0}, {0, 1});
    pieces.bottom = RunsOf(image, k, {k, side - 1}, {0, -1});
    pieces.left = RunsOf(image, k, {0, k}, {1, 0});
    pieces.right = RunsOf(image, k, {side - 1, k}, {-1, 0});
    return *made.insert(key, pieces);
}

// Forms paint hundreds of boxes, and an antialiased rounded rectangle was a sixth of the time of showing one: a box
// is put together from the pieces of one drawn small, which gives the same pixels while the painter only moves.
void DrawBox(QPainter* painter, const QRect& rect, const QColor& fill, const QColor& outline, qreal radius = kRadius)
{
    const QTransform& transform = painter->deviceTransform();
    // The pieces are whole pixels, so they fit only where a unit of the painter is one pixel of
    // the device and the origin falls on a pixel. A scale, a rotation, an offset of 0.5 or a pixel
    // ratio of 2 sends the box to DrawRoundedBox instead.
    const bool whole = transform.type() <= QTransform::TxTranslate && transform.dx() == qRound(transform.dx()) &&
                       transform.dy() == qRound(transform.dy()) && painter->device()->devicePixelRatio() == 1;
    const int k = qCeil(radius) + 1;
    // Both corners and at least one pixel between them have to fit: with radius 3, a box under 9
    // pixels either way is drawn in full.
    if (!whole || rect.width() < 2 * k + 1 || rect.height() < 2 * k + 1)
        return DrawRoundedBox(painter, rect, fill, outline, radius);

    const BoxPieces& pieces = PiecesOf(fill, outline, radius);
    // QRect::right() and bottom() are the last pixels inside, hence the + 1. For a box 30 wide at
    // 0 and a corner of 4, the right corners begin at 26 and 22 pixels remain between the corners.
    const int right = rect.right() + 1 - k;
    const int bottom = rect.bottom() + 1 - k;
    const int across = rect.width() - 2 * k;
    const int down = rect.height() - 2 * k;
    painter->drawPixmap(rect.left(), rect.top(), pieces.whole, 0, 0, k, k);
    // In the small box the far corners begin at k + 1, past the first corner and the one sampled
    // line.
    painter->drawPixmap(right, rect.top(), pieces.whole, k + 1, 0, k, k);
    painter->drawPixmap(rect.left(), bottom, pieces.whole, 0, k + 1, k, k);
    painter->drawPixmap(right, bottom, pieces.whole, k + 1, k + 1, k, k);
    for (const auto& run : pieces.top)
        painter->fillRect(QRect(rect.left() + k, rect.top() + run.from, across, run.depth), run.color);
    // Here `from` counts back from the far edge. With the last row at 29, a run from 1 of depth 3
    // starts at 26 and covers rows 26 to 28.
    for (const auto& run : pieces.bottom)
        painter->fillRect(QRect(rect.left() + k, rect.bottom() + 1 - run.from - run.depth, across, run.depth),
                          run.color);
    for (const auto& run : pieces.left)
        painter->fillRect(QRect(rect.left() + run.from, rect.top() + k, run.depth, down), run.color);
    for (const auto& run : pieces.right)
        painter->fillRect(QRect(rect.right() + 1 - run.from - run.depth, rect.top() + k, run.depth, down), run.color);
    // Corners, edges and middle do not overlap, so a half-transparent colour is laid on each pixel
    // once and shows no seams.
    if (fill.alpha() > 0)
        painter->fillRect(QRect(rect.left() + k, rect.top() + k, across, down), fill);
}

/// Draws a line through points that are given relative to the middle of `rect`.
void DrawStroke(QPainter* painter, const QRect& rect, const QPolygonF& points, const QColor& color, qreal width = 1.5)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The centre is taken from a QRectF because QRect::center() rounds: a box 16 wide at 0 has its
    // middle at 8, where QRect would say 7.
    painter->drawPolyline(points.translated(QRectF(rect).center()));
    painter->restore();
}

// The base shape points down and is turned clockwise: 90 degrees points left, 180 up and 270
// right.
void DrawChevron(QPainter* painter, const QRect& rect, qreal degrees, const QColor& color)
{
    const QPolygonF down{{{-3.5, -1.75}, {0, 1.75}, {3.5, -1.75}}};
    DrawStroke(painter, rect, QTransform().rotate(degrees).map(down), color);
}

/// A tool button whose click drops its menu and that shows text alone, as the month of a calendar does. Qt gives it no
/// room for its arrow and draws the arrow in a corner, over the text.
bool DropsMenuBesideText(const QStyleOption* option)
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    // With MenuButtonPopup the arrow has a section of its own, and with PopupDelay the menu opens
    // only when the button is held, so both stay with Qt's drawing. The cast gives null for an
    // option of another kind, which answers false.
    return tool && tool->features.testFlag(QStyleOptionToolButton::HasMenu) &&
           !tool->features.testAnyFlags(QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::PopupDelay) &&
           tool->toolButtonStyle == Qt::ToolButtonTextOnly && !tool->text.isEmpty();
}

QColor GlyphColor(const QStyleOption* option)
{
    return Is(option, QStyle::State_Enabled) ? kMutedText : kBorder;
}

// The order of the cases decides: disabled comes before focus, and focus before the mouse, so a
// focused editor keeps its accent outline when the mouse passes over it.
QColor EditorOutline(const QStyleOption* option)
{
    if (!Is(option, QStyle::State_Enabled))
        return kLine;
    return Is(option, QStyle::State_HasFocus) ? kAccent : IsHot(option) ? kDisabledText : kBorder;
}

// Read-only greys the ground only while it is still the theme's own; a colour that a form has set
// in the control's palette stays. A disabled editor needs no case here, since standardPalette
// gives the disabled group the kReadOnly base.
QColor EditorGround(const QStyleOption* option)
{
    const QColor base = option->palette.base().color();
    return Is(option, QStyle::State_ReadOnly) && base == kSurface ? kReadOnly : base;
}

// The default button of a dialog counts as primary without having the role. A disabled button
// never does, so it is drawn as an ordinary one in its disabled colours.
bool IsPrimary(const QStyleOption* option, const QWidget* widget)
{

    const auto* button = qobject_cast<const QPushButton*>(widget);
    return Is(option, QStyle::State_Enabled) &&
           (HasRole(widget, Role::PrimaryButton) || (button && button->isDefault()));
}

void DrawButton(const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    // State_On makes a checked button look the same as one held down.
    const bool down = Is(option, QStyle::State_Sunken | QStyle::State_On);
    const bool focused = Is(option, QStyle::State_HasFocus);
    if (IsPrimary(option, widget)) {
        const QColor fill = down ? kAccentDark : IsHot(option) ? kAccent.darker(112) : kAccent;
        DrawBox(painter, option->rect, fill, fill);
        // The box is already filled with the accent, so an accent outline would not show; focus is
        // a ring two pixels inside instead.
        if (focused)
            DrawBox(painter, option->rect.adjusted(2, 2, -2, -2), kNone, kAccentSoft, kRadius - 1);
        return;
    }
    const bool flat = HasRole(widget, Role::FlatButton) || Is(option, QStyle::State_AutoRaise);
    // Text in the surface colour is the sign of a dark ground: SetRole gives the header that
    // ButtonText, and the buttons in it inherit it. Such a button lights up in the accent, not in
    // the tones chosen for dark text.
    const bool onDark = option->palette.buttonText().color() == kSurface;
    QColor fill = flat ? kNone : option->palette.button().color();
    if (down || IsHot(option))
        fill = onDark ? kAccent : down ? kAccentSoft : kHover;
    // Focus comes first. A flat button uses its fill as its outline too, so it is invisible until
    // the mouse is over it or it is pressed.
    const QColor outline = focused ? kAccent : flat ? fill : down ? kAccent : EditorOutline(option);
    DrawBox(painter, option->rect, fill, outline);
}

void DrawIndicator(const QStyleOption* option, QPainter* painter, bool round)
{
    // At most kIndicatorSize each way and centred, so a caller may pass a rect larger than the
    // mark; in a smaller one the mark shrinks to fit.
    const QRect box =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                            option->rect.size().boundedTo({kIndicatorSize, kIndicatorSize}), option->rect);
    // Half the width makes the box a circle: 16 pixels give radius 8. DrawBox would need 19 pixels
    // to build that from pieces, so round marks go through DrawRoundedBox.
    const qreal radius = round ? box.width() / 2.0 : 3;
    const bool enabled = Is(option, QStyle::State_Enabled);
    if (!Is(option, QStyle::State_On | QStyle::State_NoChange)) {
        DrawBox(painter, box, enabled ? kSurface : kReadOnly,
                IsHot(option) ? kAccent
                : enabled     ? kDisabledText
                              : kBorder,
                radius);
        return;
    }
    const QColor fill = enabled ? kAccent : kDisabledText;
    DrawBox(painter, box, fill, fill, radius);
    // A full-size mark of 16 leaves a dot of 6. The radius of 8 is more than the dot can take, and
    // Qt limits it to half the width, which keeps the dot round.
    if (round)
        DrawBox(painter, box.adjusted(5, 5, -5, -5), kSurface, kSurface, radius);
    else if (Is(option, QStyle::State_NoChange))
        DrawStroke(painter, box, QPolygonF{{{-3.5, 0}, {3.5, 0}}}, kSurface, 1.8);
    else
        DrawStroke(painter, box, QPolygonF{{{-3.7, 0.2}, {-1.2, 2.8}, {3.8, -2.8}}}, kSurface, 1.8);
}

// The last branch draws the top edge, the only other one that is asked for here. A bottom edge of
// width 2 in a rect whose last row is 29 covers rows 28 and 29.
void DrawEdge(QPainter* painter, const QRect& rect, Qt::Edge edge, const QColor& color, int width = 1)
{
    QRect line = rect;
    if (edge == Qt::BottomEdge)
        line.setTop(rect.bottom() - width + 1);
    else if (edge == Qt::RightEdge)
        line.setLeft(rect.right() - width + 1);
    else
        line.setHeight(width);
    painter->fillRect(line, color);
}

// Overrides what the theme draws or measures in its own way and leaves the rest to Fusion.
// Measuring and painting have to agree: the room that sizeFromContents adds and the rects that
// subControlRect returns are what the drawing below counts on.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    QPalette standardPalette() const override
    {
        // The arguments are, in order: window text, button, light, dark, mid, text, bright text,
        // base and window.
        QPalette palette(kText, kSurface, kSurface, kBorder, kLine, kText, kSurface, kSurface, kWindow);
        palette.setColor(QPalette::AlternateBase, kSurfaceAlt);
        palette.setColor(QPalette::Highlight, kAccent);
        palette.setColor(QPalette::HighlightedText, kSurface);
        palette.setColor(QPalette::Link, kAccent);
        palette.setColor(QPalette::PlaceholderText, kDisabledText);
        palette.setColor(QPalette::ToolTipBase, kSurface);
        palette.setColor(QPalette::ToolTipText, kText);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
        palette.setColor(QPalette::Disabled, QPalette::Text, kMutedText); // Disabled editors still show data.
        palette.setColor(QPalette::Disabled, QPalette::Base, kReadOnly);
        palette.setColor(QPalette::Disabled, QPalette::Button, kWindow);
        return palette;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const QRect& rect = option->rect;
        switch (element) {
        case PE_PanelButtonCommand:
        case PE_PanelButtonTool:
        case PE_IndicatorButtonDropDown: return DrawButton(option, painter, widget);
        case PE_PanelLineEdit: return DrawLineEdit(option, painter, widget);
        case PE_FrameLineEdit: return DrawBox(painter, rect, kNone, EditorOutline(option));
        // SetRole gives cards that are frames, and value labels, the StyledPanel shape, which
        // brings them here, and the role then picks the box. Other frames get an outline alone, so
        // their ground is not painted over.
        case PE_Frame:
            if (HasRole(widget, Role::Card))
                return DrawBox(painter, rect, kSurface, kLine, kRadius + 2);
            if (HasRole(widget, Role::Value))
                return DrawBox(painter, rect, kReadOnly, kBorder);
            return DrawBox(painter, rect, kNone, Is(option, State_HasFocus) ? kAccent : kBorder, 2);
        case PE_FrameGroupBox: return DrawBox(painter, rect, kSurface, kLine, kRadius + 2);
        case PE_FrameTabWidget: return DrawEdge(painter, rect.adjusted(0, 1, 0, 0), Qt::TopEdge, kLine);
        case PE_FrameTabBarBase: return DrawEdge(painter, rect, Qt::BottomEdge, kLine);
        // The focus rectangle appears only once the keyboard has been used to move the focus. Push
        // buttons are left out because DrawButton shows their focus itself.
        case PE_FrameFocusRect:
            if (Is(option, State_KeyboardFocusChange) && !qobject_cast<const QPushButton*>(widget))
                DrawBox(painter, rect, kNone, kAccent, 2);
            return;
        case PE_PanelMenu:
        case PE_PanelTipLabel: return DrawBox(painter, rect, kSurface, kBorder, 0);
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck:
        case PE_IndicatorRadioButton: return DrawIndicator(option, painter, element == PE_IndicatorRadioButton);
        case PE_IndicatorArrowDown: return DrawChevron(painter, rect, 0, GlyphColor(option));
        case PE_IndicatorArrowLeft: return DrawChevron(painter, rect, 90, GlyphColor(option));
        case PE_IndicatorArrowUp: return DrawChevron(painter, rect, 180, GlyphColor(option));
        case PE_IndicatorArrowRight: return DrawChevron(painter, rect, 270, GlyphColor(option));
        // Only rows with children get a mark, pointing down when open and right when closed; the
        // connecting lines of the tree are left out.
        case PE_IndicatorBranch:
            if (Is(option, State_Children))
                DrawChevron(painter, rect, Is(option, State_Open) ? 0 : 270, kMutedText);
            return;
        // Painting nothing here is deliberate: falling through to the default would bring back
        // Fusion's frame and corner.
        case PE_FrameStatusBarItem:
        case PE_PanelScrollAreaCorner: return;
        default: QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const QRect& rect = option->rect;
        switch (element) {
        case CE_PushButtonLabel:
            return DrawButtonLabel(*static_cast<const QStyleOptionButton*>(option), painter, widget);
        case CE_TabBarTabShape:
            // The hover box ends two pixels above the bottom of the tab, which leaves exactly the
            // two rows of the accent line under a selected one.
            if (IsHot(option))
                DrawBox(painter, rect.adjusted(0, 2, 0, -2), kHover, kHover);
            if (Is(option, State_Selected))
                DrawEdge(painter, rect, Qt::BottomEdge, kAccent, 2);
            return;
        case CE_TabBarTabLabel: {
            // The option is const, so the colour is set in a copy and Qt still lays out the text
            // and the icon. A disabled tab keeps the colour of its palette.
            QStyleOptionTab tab = *static_cast<const QStyleOptionTab*>(option);
            if (Is(option, State_Enabled))
                tab.palette.setColor(QPalette::WindowText, Is(option, State_Selected) ? kAccent : kMutedText);
            return QProxyStyle::drawControl(element, &tab, painter, widget);
        }
        case CE_HeaderSection:
        case CE_HeaderEmptyArea:
            // The area past the last section has the same ground and bottom line as a section, but
            // it neither lights up nor has a line on its right, since kNone paints nothing.
            painter->fillRect(rect, element == CE_HeaderSection && IsHot(option) ? kHover : kSurfaceAlt);
            DrawEdge(painter, rect, Qt::RightEdge, element == CE_HeaderSection ? kLine : kNone);
            return DrawEdge(painter, rect, Qt::BottomEdge, kBorder);
        case CE_ProgressBarGroove: return DrawBox(painter, rect, kLine, kLine);
        case CE_ProgressBarContents:
            return DrawProgress(*static_cast<const QStyleOptionProgressBar*>(option), painter, widget);
        case CE_ToolBar: painter->fillRect(rect, kSurface); return DrawEdge(painter, rect, Qt::BottomEdge, kLine);
        case CE_Splitter: return painter->fillRect(rect, IsHot(option) ? kAccentSoft : kNone);
        default: QProxyStyle::drawControl(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        // Painting asks subControlRect for each part, the same function that Qt uses to find what
        // the mouse has hit on a scroll bar, so the thumb is grabbed where it is seen.
        const auto part = [&](SubControl which) { return subControlRect(control, option, which, widget); };
        switch (control) {
        case CC_ComboBox: {
            // A combo box without a frame still gets its ground and chevron; only the outline is
            // left out.
            const bool framed = static_cast<const QStyleOptionComboBox*>(option)->frame;
            DrawBox(painter, option->rect, EditorGround(option), framed ? EditorOutline(option) : kNone);
            return DrawChevron(painter, part(SC_ComboBoxArrow), 0, GlyphColor(option));
        }
        case CC_SpinBox:
            DrawBox(painter, option->rect, EditorGround(option), EditorOutline(option));
            if (static_cast<const QStyleOptionSpinBox*>(option)->buttonSymbols == QAbstractSpinBox::NoButtons)
                return;
            DrawChevron(painter, part(SC_SpinBoxUp), 180, GlyphColor(option));
            return DrawChevron(painter, part(SC_SpinBoxDown), 0, GlyphColor(option));
        case CC_ScrollBar: {
            // The sunken state keeps the thumb highlighted while it is dragged, even when the
            // mouse has left the bar.
            const QColor thumb = IsHot(option) || Is(option, State_Sunken) ? kDisabledText : kBorder;
            painter->fillRect(option->rect, kSurfaceAlt);
            // Three pixels off each side leave a thumb of 6 in a bar of 12.
            return DrawBox(painter, part(SC_ScrollBarSlider).adjusted(3, 3, -3, -3), thumb, thumb, 3);
        }
        case CC_GroupBox: return DrawGroupBox(*static_cast<const QStyleOptionGroupBox*>(option), painter, widget);
        case CC_ToolButton:
            if (DropsMenuBesideText(option))
                return DrawMenuToolButton(*static_cast<const QStyleOptionToolButton*>(option), painter, widget);
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        default: QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        if (control == CC_ScrollBar)
            return ScrollBarPart(*static_cast<const QStyleOptionSlider*>(option), part);
        if (control == CC_GroupBox)
            return GroupBoxPart(*static_cast<const QStyleOptionGroupBox*>(option), part);
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        switch (type) {
        case CT_LineEdit:
        case CT_ComboBox:
        // A font 40 pixels high asks for 48, which is taken when it is more than kControlHeight,
        // so large text is not cut. For a framed line edit the 4 extra pixels of width are the 2
        // that subElementRect takes off at each side.
        case CT_SpinBox: return {size.width() + 4, std::max(kControlHeight, option->fontMetrics.height() + 8)};
        // The height is worked out from the contents and not from Fusion's size, so Fusion's own
        // padding above and below does not count.
        case CT_PushButton: return {size.width() + 12, std::max(kControlHeight + 2, contents.height() + 8)};
        case CT_ToolButton:
            // The added width is the strip in which DrawMenuToolButton puts the chevron; without
            // it the text would lose that much room.
            return QSize(size.width() + (DropsMenuBesideText(option) ? kMenuChevronRoom : 0), size.height())
                .expandedTo({kControlHeight, kControlHeight});
        case CT_TabBarTab: return size.expandedTo({0, kControlHeight + 6});
        case CT_GroupBox: return size + QSize(2 * kMargin, 0);
        case CT_ItemViewItem: return size.expandedTo({0, kRowHeight});
        case CT_MenuItem:
            // Separators keep their own small height; the minimum is for entries that can be
            // chosen.
            return static_cast<const QStyleOptionMenuItem*>(option)->menuItemType == QStyleOptionMenuItem::Separator
                       ? size
                       : size.expandedTo({0, kControlHeight});
        default: return size;
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        const QRect rect = QProxyStyle::subElementRect(element, option, widget);
        return element == SE_LineEditContents && static_cast<const QStyleOptionFrame*>(option)->lineWidth > 0
                   ? rect.adjusted(2, 0, -2, 0)
                   : rect;
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Layouts that set no margins or spacing of their own take them from here, so a change to
        // kMargin or kSpacing moves forms throughout the program, and the captions of group boxes
        // with them.
        switch (metric) {
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin: return kMargin;
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
        case PM_SplitterWidth:
        case PM_ToolTipLabelFrameWidth: return kSpacing;
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return kIndicatorSize;
        case PM_ScrollBarExtent: return kScrollBarWidth;
        case PM_MenuVMargin:
        case PM_MenuHMargin: return 4;
        case PM_MessageBoxIconSize: return 40;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        switch (hint) {
        // Switches off the menu-like list of combo boxes, the etched shadow under disabled text,
        // the icons on dialog buttons and the activation of list items by a single click.
        case SH_ComboBox_Popup:
        case SH_EtchDisabledText:
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_ItemView_ActivateItemOnSingleClick: return false;
        case SH_DialogButtonLayout: return 0; // The confirming button first, as on the program's own dialogs.
        // A style hint can only be an int, so the colour travels as its ARGB value.
        case SH_Table_GridLineColor: return static_cast<int>(kLine.rgba());
        default: return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }

private:
    static void DrawLineEdit(const QStyleOption* option, QPainter* painter, const QWidget* widget)
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const QWidget* parent = widget ? widget->parentWidget() : nullptr;
        // An edit without a frame gets its ground alone. Inside a combo box or a spin box it
        // paints nothing, because drawComplexControl has already laid the ground of the whole
        // control.
        if (frame && frame->lineWidth > 0)
            DrawBox(painter, option->rect, EditorGround(option), EditorOutline(option));
        else if (!qobject_cast<const QComboBox*>(parent) && !qobject_cast<const QAbstractSpinBox*>(parent))
            painter->fillRect(option->rect, EditorGround(option));
    }

    // The option is taken by value, so that colour, icon and text can be changed for this painting
    // without touching the caller's.
    void DrawButtonLabel(QStyleOptionButton button, QPainter* painter, const QWidget* widget) const
    {
        if (IsPrimary(&button, widget)) {
            button.palette.setColor(QPalette::ButtonText, kSurface);
            button.icon = TintedIcon(button.icon, kSurface);
        }
        if (!button.icon.isNull() && !button.text.isEmpty())
            button.text.prepend(' '); // Fusion sets the caption hard against the icon.
        QProxyStyle::drawControl(CE_PushButtonLabel, &button, painter, widget);
    }

    /// The panel, then the text, and the chevron after the text in the text's colour.
    void DrawMenuToolButton(const QStyleOptionToolButton& button, QPainter* painter, const QWidget* widget) const
    {
        // Taking HasMenu off both copies keeps Qt from drawing its own arrow, and clearing the
        // text makes this first call paint the panel alone.
        QStyleOptionToolButton panel = button;
        panel.features &= ~QStyleOptionToolButton::HasMenu;
        panel.text.clear();
        QProxyStyle::drawComplexControl(CC_ToolButton, &panel, painter, widget);
        QStyleOptionToolButton label = button;
        label.features &= ~QStyleOptionToolButton::HasMenu;
        // The label keeps out of the strip for the chevron: a button 80 wide has the left 64 for
        // its text.
        label.rect = button.rect.adjusted(0, 0, -kMenuChevronRoom, 0);
        proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
        const QRect room(button.rect.right() - kMenuChevronRoom, button.rect.top(), kMenuChevronRoom,
                         button.rect.height());
        DrawChevron(painter, room, 0, button.palette.color(QPalette::ButtonText));
    }

    void DrawProgress(const QStyleOptionProgressBar& bar, QPainter* painter, const QWidget* widget) const
    {
        if (bar.maximum <= bar.minimum) // Fusion animates work of unknown length.
            return QProxyStyle::drawControl(CE_ProgressBarContents, &bar, painter, widget);
        QRect done = bar.rect;
        // A progress of 30 between 0 and 120 fills 50 pixels of a bar 200 wide. The check above
        // rules out a division by zero, and a progress at or below the minimum gives no positive
        // width, so nothing is drawn.
        done.setWidth(qRound(bar.rect.width() * double(bar.progress - bar.minimum) / (bar.maximum - bar.minimum)));
        if (done.width() > 0)
            DrawBox(painter, done, kAccent, kAccent);
    }

    /// A card with its caption inside.
    void DrawGroupBox(const QStyleOptionGroupBox& group, QPainter* painter, const QWidget* widget) const
    {
        if (!group.features.testFlag(QStyleOptionFrame::Flat))
            drawPrimitive(PE_FrameGroupBox, &group, painter, widget);
        if (group.subControls.testFlag(SC_GroupBoxCheckBox)) {
            // Copying into the base type drops the group box's own fields; DrawIndicator needs
            // only the state and the rect, and the state says whether the box is checked.
            QStyleOption box = group;
            box.rect = GroupBoxPart(group, SC_GroupBoxCheckBox);
            DrawIndicator(&box, painter, false);
        }
        QFont font = painter->font();
        font.setWeight(QFont::Medium);
        painter->save();
        painter->setFont(font);
        painter->setPen(Is(&group, State_Enabled) ? kAccentDark : kDisabledText);
        // TextShowMnemonic underlines the letter after an & in the caption instead of printing the
        // &.
        painter->drawText(GroupBoxPart(group, SC_GroupBoxLabel), Qt::AlignVCenter | Qt::TextShowMnemonic, group.text);
        painter->restore();
    }

    static QRect GroupBoxPart(const QStyleOptionGroupBox& group, SubControl part)
    {
        // The caption is a row inside the card, of no height when there is no text. With a font 16
        // high it takes 17, and the contents begin 21 below the top of the card; without text they
        // begin at the top itself.
        const QRect caption(group.rect.x() + kMargin, group.rect.y() + kSpacing + 1, group.rect.width() - kMargin - 2,
                            group.text.isEmpty() ? 0 : group.fontMetrics.height() + 1);
        // The label moves right only when there is a check box to make way for.
        const int boxWidth = group.subControls.testFlag(SC_GroupBoxCheckBox) ? kIndicatorSize + kSpacing : 0;
        switch (part) {
        case SC_GroupBoxCheckBox: return {caption.topLeft(), QSize(kIndicatorSize, caption.height())};
        case SC_GroupBoxLabel: return caption.adjusted(boxWidth, 0, 0, 0);
        case SC_GroupBoxContents: return group.rect.adjusted(0, group.text.isEmpty() ? 0 : caption.height() + 4, 0, 0);
        default: return group.rect;
        }
    }

    /// A bare thumb in its groove: there are no arrow buttons.
    static QRect ScrollBarPart(const QStyleOptionSlider& bar, SubControl part)
    {
        const bool horizontal = bar.orientation == Qt::Horizontal;
        const int length = horizontal ? bar.rect.width() : bar.rect.height();
        // The length of all the content in the units of the bar: its range and one page. It is
        // counted in 64 bits because the range may not fit an int, and is at least 1 so that the
        // division below cannot be by zero.
        const qint64 whole = std::max<qint64>(1, qint64(bar.maximum) - bar.minimum + bar.pageStep);
        // For a range of 0 to 300, a page of 100 and a bar 200 long, the thumb is 200 * 100 / 400
        // = 50. A page of 10 would give 6, which is raised to 36 so that the thumb can still be
        // grabbed; a bar shorter than that is all thumb.
        const int thumb = std::min(length, std::max(3 * kScrollBarWidth, int(qint64(length) * bar.pageStep / whole)));
        // The thumb travels the length that it does not fill, 150 in that example, so position 150
        // of 300 puts it at 75 and the maximum brings it exactly to the end. sliderPosition
        // follows a drag even where the value waits for the release.
        const int start =
            sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - thumb, bar.upsideDown);
        const auto span = [&](int from, int size) {
            return horizontal ? QRect(from, 0, size, bar.rect.height()) : QRect(0, from, bar.rect.width(), size);
        };
        // The pages and the thumb meet without gaps, so each point of the groove belongs to one of
        // them. Other parts, such as the arrow buttons, get an empty rect.
        switch (part) {
        case SC_ScrollBarSlider: return span(start, thumb);
        case SC_ScrollBarSubPage: return span(0, start);
        case SC_ScrollBarAddPage: return span(start + thumb, length - start - thumb);
        case SC_ScrollBarGroove: return span(0, length);
        default: return {};
        }
    }
};

void SetColor(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& color)
{
    // Starting from the widget's present palette keeps its other roles. A colour set without a
    // group goes to the disabled and inactive groups as well, so the text of such a widget does
    // not change when it is disabled.
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, color);
    widget->setPalette(palette);
}

void SetGround(QWidget* widget, const QColor& color)
{
    SetColor(widget, {QPalette::Window}, color);
    // Qt does not fill the background of a child widget by itself; without this the parent's
    // ground would show and the colour would have no effect.
    widget->setAutoFillBackground(true);
}

void SetEmphasis(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Medium);
    widget->setFont(font);
}

} // namespace

void Apply()
{
    // The application takes ownership of the style; the pointer is used below only to ask for the
    // palette.
    auto* style = new Style;
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
    // Tool tips keep a palette of their own, which the application's does not reach.
    QToolTip::setPalette(style->standardPalette());

    QFont font;
    // The families are tried in order, so Liberation Sans steps in where Roboto is not installed.
    font.setFamilies({"Roboto", "Liberation Sans"});
    font.setPixelSize(kFontPixels);
    QApplication::setFont(font);

    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    QIcon::setThemeName("breeze");

    // installTranslator does not take ownership, so the translator is made a child of the
    // application and lives as long as it does. When no Polish file is found, Qt's own texts
    // simply stay in English.
    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_pl", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

void SetRole(QWidget* widget, Role role)
{
    // Roles painted by the style need this property each time they are drawn; the others take
    // effect once, below. A second role replaces the property but does not take back the colours,
    // font or size that the first has set.
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    switch (role) {
    case Role::PrimaryButton:
    // Setting a dynamic property does not repaint a widget, so it is asked for here.
    case Role::FlatButton: return widget->update();
    case Role::Header:
        // Widgets inside the header inherit both colours, and DrawButton knows a button on a dark
        // ground by this ButtonText.
        SetColor(widget, {QPalette::WindowText, QPalette::ButtonText}, kSurface);
        return SetGround(widget, kAccentDark);
    case Role::Bar: return SetGround(widget, kSurface);
    case Role::Card:
        // A frame gets the rounded card from drawPrimitive; any other widget can only have its
        // rectangle filled.
        if (auto* frame = qobject_cast<QFrame*>(widget))
            return frame->setFrameShape(QFrame::StyledPanel);
        return SetGround(widget, kSurface);
    case Role::Title: return SetEmphasis(widget, kTitlePixels);
    case Role::Heading: SetColor(widget, {QPalette::WindowText}, kAccentDark); return SetEmphasis(widget, kFontPixels);
    case Role::Muted: return SetColor(widget, {QPalette::WindowText}, kMutedText);
    case Role::Danger: return SetColor(widget, {QPalette::WindowText}, kDanger);
    case Role::Value:
        // Only a label is given the frame and the size; another widget just carries the property.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setFrameShape(QFrame::StyledPanel);
            label->setIndent(6);
            // As tall as an edit, and as wide as its value or a short number.
            const int height = QLineEdit().sizeHint().height();
            // The height comes from the size hint of a throwaway edit, which passes through
            // sizeFromContents, so labels and edits in a row stay level when kControlHeight or the
            // font changes.
            label->setFixedHeight(height);
            // A height of 30 gives a width of at least 90, and a larger minimum set earlier is
            // kept. The fixed policy then holds the label at the width of its value where that is
            // more.
            label->setMinimumWidth(std::max(label->minimumWidth(), height * 3));
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        return;
    }
}

} // namespace theme
