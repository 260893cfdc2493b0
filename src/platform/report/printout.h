// A report laid out into recorded pages: what the preview, the printer, the exports and the tests all read.
#pragma once

#include "platform/report/style.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

class QImage;

namespace report {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double Right() const { return x + width; }
    double Bottom() const { return y + height; }
};

struct Font {
    Face face = Face::Tahoma;
    double size = 8;
    bool bold = false;
    bool italic = false;
};

/// One line of text, which fills its item's box exactly.
struct TextLine {
    QString text;
    Font font;
    Colour colour = kBlack;
    double pitch = 0; ///< above 0: every character is centred in a cell this wide
    bool turned = false;
    bool cut = false; ///< some of the text did not fit its place and is left out
};

struct Shape {
    /// A line runs from the box's top left corner to its bottom right one; either side may be negative.
    enum class Kind { Line, Fill, Ellipse };

    Kind kind = Kind::Line;
    Pen pen;
};

/// A bar code (one row) or a QR code: dark and light modules stretched over the item's box.
struct Symbol {
    QString content;
    int columns = 0;
    int rows = 0;
    std::vector<bool> dark;

    /// The runs of dark modules when the symbol fills `box`.
    std::vector<Rect> Bars(const Rect& box) const;
};

struct Image {
    std::shared_ptr<const QImage> pixels;
};

struct Item {
    Rect box;
    std::variant<TextLine, Shape, Symbol, Image> content;
};

/// Items in painting order, measured from the paper's top left corner.
using Page = std::vector<Item>;

struct Printout {
    QString title;
    Paper paper = kA4;
    std::vector<Page> pages;

    int PageCount() const { return int(pages.size()); }
};

} // namespace report
