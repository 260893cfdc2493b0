// A strip across the page and the things printed in it. Every call returns the band, so that calls chain.
#pragma once

#include "platform/report/printout.h"

#include <QStringList>

class Decimal;
class QDate;
class QDateTime;
class QTime;
class Variant;

namespace report {

/// Anything that can be printed, in the form that users see: a date in the short format, a `Decimal` as money.
struct Value {
    Value(const QString& text) : text(text) {}
    Value(const char* text) : text(text) {}
    Value(int number);
    Value(qint64 number);
    Value(const Decimal& amount);
    Value(QDate date);
    Value(QTime time);
    Value(const QDateTime& moment);
    Value(const Variant& value);

    QString text;
};

/// The cells of a field that is written one character a box. Neighbouring cells share a line.
struct TQRDBTextExt {
    double boxWidth = 20 * kPixel;
    double boxHeight = 20 * kPixel;
    /// "_" is a boxed position; any other character is printed, without a box, in place of the value's.
    QString mask{};
    Side sides = Side::All; ///< `Side::None` for paper that has the boxes printed on it
};

/// A band is as tall as it was declared and grows with every text that was not given a height.
class Band {
public:
    Band(const PageSetup& setup, double height);

    // Texts. A place with a width or a height cuts off what does not fit.

    /// Breaks only where the text has line breaks.
    Band& Text(At at, const Value& value, const Style& style = {});
    Band& Wrapped(At at, const Value& value, const Style& style = {});
    /// Under everything printed so far, in the column of the last text.
    Band& Wrapped(const Value& value, const Style& style = {});
    /// Straight after the last text, in its line.
    Band& Then(const Value& value, const Style& style = {});
    /// The value follows the label and wraps under it.
    Band& Labelled(At at, const QString& label, const Value& value, const Style& style = {});
    /// The value wraps in a column of its own, which starts at `valueX`.
    Band& Labelled(At at, const QString& label, double valueX, const Value& value, const Style& style = {});
    Band& Heading(At at, const QString& heading, const Style& style = {});
    /// A blank line under everything printed so far.
    Band& Heading(const QString& heading, const Style& style = {});
    /// "%1" in the pattern is the page's number, "%2" the number of pages.
    Band& PageNumber(At at, const QString& pattern, const Style& style = {});

    // Parts of forms.

    /// As many cells as begin within the place's width; characters beyond them are not printed.
    Band& Boxed(At at, const Value& value, const TQRDBTextExt& cells = {}, const Style& style = {});
    /// A square with the place's width (or a line's height) for its side, crossed when ticked; the caption follows it.
    Band& CheckBox(At at, bool ticked, const QString& caption = {}, const Style& style = {});
    /// A line to sign on, with a small caption centred under it.
    Band& Signature(At at, const QString& caption, const Pen& pen = {});

    // Lines, codes and pictures. They stretch only a band that was declared without a height.

    /// Horizontal.
    Band& Rule(At at, const Pen& pen = {});
    /// Without a height it runs down to the band's bottom, however the band grows.
    Band& VerticalRule(At at, const Pen& pen = {});
    Band& Line(At from, At to, const Pen& pen = {});
    Band& Box(At at, Side sides = Side::All, const Pen& pen = {});
    Band& Ellipse(At at, const Pen& pen = {});
    Band& Fill(At at, Colour colour = kBlack);
    /// Interleaved 2 of 5, as large as a bar-code font of the style's size prints it. An empty code prints nothing.
    Band& BarCode(At at, const QString& code, const Style& style = Size(36));
    /// A square with the place's width for its side. An empty text prints nothing.
    Band& QrCode(At at, const QString& text);
    /// As large as fits the place, in its own proportions.
    Band& Picture(At at, const QImage& image);

    // The band as a whole.

    /// For the texts that follow.
    Band& Font(const Style& style);
    Band& Labels(const Style& style);
    /// The places that follow are measured from here, and the origin's width is their right edge.
    Band& Origin(At origin);
    Band& Frame(Side sides = Side::All, const Pen& pen = {});
    Band& Shaded(Colour colour = kShade);
    /// The least room left under the lowest text.
    Band& Padding(double below);
    /// Counts as a text that ends at `bottom`, to keep room for a code or for handwriting.
    Band& Reserve(double bottom);
    /// Never the last on its page.
    Band& KeepWithNext();
    /// Split over pages only when it is taller than one.
    Band& KeepTogether();
    /// When this band opens a page, `header` (the column titles, say) is printed again above it.
    Band& Under(const Band& header);

    double Width() const { return origin_.width; }
    double Height() const;
    /// Where the texts printed so far end.
    double Bottom() const { return bottom_ - origin_.y; }
    /// Where the last line of the last text ends.
    double Right() const { return lastLine_.Right() - origin_.x; }
    double WidthOf(const QString& text, const Style& style = {}) const;
    /// The band's font size, or a smaller one at which no word of `text` is wider than `width`.
    Style SizeToKeepWords(const QString& text, double width) const;
    double LineHeight(const Style& style = {}) const;

private:
    friend class Document;
    friend class Paginator;

    struct Border {
        Side sides;
        Pen pen;
    };
    struct Divider {
        double x;
        double top;
        Pen pen;
    };
    struct Numbering {
        At at;
        QString pattern;
        Style style;
    };

    bool IsGap() const;
    Rect Place(At at) const;
    double LineLength(At at, const Style& style) const;
    void AddLines(At at, QStringList lines, const Style& style, double indent = 0);
    void AddTextLine(const Rect& box, TextLine line, const Style& style);
    void AddFigure(Item item);

    double fullWidth_;
    double height_;
    Rect origin_;
    Style font_;
    Style labels_;

    std::vector<Item> items_;
    std::vector<Border> borders_;
    std::vector<Divider> dividers_;
    std::vector<Numbering> numberings_;
    std::optional<Colour> shade_;

    double bottom_ = 0;
    double padding_ = 0;
    At lastPlace_;
    Rect lastLine_;

    std::vector<const Band*> headers_;
    bool keepWithNext_ = false;
    bool keepTogether_ = false;
    bool startsPage_ = false;
    bool fixed_ = false;
};

} // namespace report
