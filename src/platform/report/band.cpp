// The band as a whole, and its lines, codes and pictures. Its texts are in band_text.cpp.
#include "platform/report/band.h"

#include "platform/report/codes.h"
#include "platform/report/fonts.h"

#include <QImage>

namespace report {
namespace {

// At 36 points a coupon's 20 digits are 72.5 mm wide and 9.9 mm high.
constexpr double kBarModulePerPoint = 72.5 / 189 / 36;
constexpr double kBarHeightPerPoint = 9.9 / 36;

} // namespace

Band::Band(const PageSetup& setup, double height)
    : fullWidth_(setup.paper.width - setup.margins.left - setup.margins.right),
      height_(height),
      origin_{0, 0, fullWidth_, 0},
      font_(setup.font),
      labels_(setup.labels)
{
}

Band& Band::Rule(At at, const Pen& pen)
{
    Rect place = Place(at);
    place.height = 0;
    AddFigure({place, Shape{Shape::Kind::Line, pen}});
    return *this;
}

// Without a height the rule is only noted, because the band may still grow. Its place is fixed
// now, so a later Origin does not move it.
Band& Band::VerticalRule(At at, const Pen& pen)
{
    if (at.height > 0)
        return Line(at, {at.x, at.y + at.height}, pen);
    dividers_.push_back({origin_.x + at.x, origin_.y + at.y, pen});
    return *this;
}

Band& Band::Line(At from, At to, const Pen& pen)
{
    const Rect start = Place(from);
    // The box holds the signed distance to the end point, which is negative for a line drawn
    // leftwards or upwards.
    AddFigure({{start.x, start.y, to.x - from.x, to.y - from.y}, Shape{Shape::Kind::Line, pen}});
    return *this;
}

Band& Band::Box(At at, Side sides, const Pen& pen)
{
    // Corners stay relative to the origin, since Line adds the origin itself.
    const double right = at.x + Place(at).width;
    const double bottom = at.y + at.height;
    if (Has(sides, Side::Top))
        Line({at.x, at.y}, {right, at.y}, pen);
    if (Has(sides, Side::Bottom))
        Line({at.x, bottom}, {right, bottom}, pen);
    if (Has(sides, Side::Left))
        Line({at.x, at.y}, {at.x, bottom}, pen);
    if (Has(sides, Side::Right))
        Line({right, at.y}, {right, bottom}, pen);
    return *this;
}

Band& Band::Ellipse(At at, const Pen& pen)
{
    AddFigure({Place(at), Shape{Shape::Kind::Ellipse, pen}});
    return *this;
}

Band& Band::Fill(At at, Colour colour)
{
    AddFigure({Place(at), Shape{Shape::Kind::Fill, {.colour = colour}}});
    return *this;
}

Band& Band::BarCode(At at, const QString& code, const Style& style)
{
    if (code.isEmpty() || code == "{}")
        return *this;
    Symbol symbol = EncodeBarCode(code);
    const double points = style.size.value_or(36);
    const Rect place = Place(at);
    // A code too wide for its place is squeezed to fit.
    const double width = std::min(place.width, symbol.columns * points * kBarModulePerPoint);
    const double height = at.height > 0 ? std::min(at.height, points * kPoint) : points * kBarHeightPerPoint;
    // The alignment's number counts halves of the spare room: a code 60 wide in a place of 100
    // moves by 20 for 1 and by 40 for 2.
    const double x = place.x + (place.width - width) * int(style.align.value_or(Align::Left)) / 2;
    AddFigure({{x, place.y, width, height}, std::move(symbol)});
    return *this;
}

Band& Band::QrCode(At at, const QString& text)
{
    Rect place = Place(at);
    place.height = place.width;
    if (!text.isEmpty())
        AddFigure({place, EncodeQrCode(text)});
    return *this;
}

Band& Band::Picture(At at, const QImage& image)
{
    if (image.isNull())
        return *this;
    const Rect place = Place(at);
    // The width sets the scale and a given height can only lower it: an image of 200 x 100 in a
    // place of 50 x 20 gets 0.2, not 0.25, and prints 40 x 20.
    double scale = place.width / image.width();
    if (at.height > 0)
        scale = std::min(scale, at.height / image.height());
    AddFigure({{place.x, place.y, image.width() * scale, image.height() * scale},
               Image{std::make_shared<const QImage>(image)}});
    return *this;
}

Band& Band::Font(const Style& style)
{
    font_ = font_ | style;
    return *this;
}

Band& Band::Labels(const Style& style)
{
    // Replaces the earlier label style, where Font combines with the one in force.
    labels_ = style;
    return *this;
}

Band& Band::Origin(At origin)
{
    // Measured from the band, not from the previous origin. Without a width it reaches the right
    // edge: x = 100 in a band 190 wide leaves 90.
    origin_ = {origin.x, origin.y, origin.width > 0 ? origin.width : fullWidth_ - origin.x, 0};
    lastPlace_ = {};
    return *this;
}

Band& Band::Frame(Side sides, const Pen& pen)
{
    borders_.push_back({sides, pen});
    return *this;
}

Band& Band::Shaded(Colour colour)
{
    shade_ = colour;
    return *this;
}

Band& Band::Padding(double below)
{
    padding_ = below;
    return *this;
}

Band& Band::Reserve(double bottom)
{
    // Only ever lowers the bottom edge, so reserving less than is already printed changes nothing.
    bottom_ = std::max(bottom_, origin_.y + bottom);
    return *this;
}

Band& Band::KeepWithNext()
{
    keepWithNext_ = true;
    return *this;
}

Band& Band::KeepTogether()
{
    keepTogether_ = true;
    return *this;
}

Band& Band::Under(const Band& header)
{
    // Only the address is kept, so the header must outlive this band's use and must not be moved.
    headers_.push_back(&header);
    return *this;
}

double Band::Height() const
{
    // Declared 10 high with texts down to 12 and a padding of 2, the band is 14 high; declared 20,
    // it stays 20. A fixed band ignores its contents.
    return fixed_ ? height_ : std::max(height_, bottom_ + padding_);
}

bool Band::IsGap() const
{
    // Reserved room or height alone still leaves a gap.
    return items_.empty() && borders_.empty() && numberings_.empty() && !shade_ && !keepWithNext_ && !startsPage_;
}

Rect Band::Place(At at) const
{
    // Without a width a place runs to the origin's right edge; a missing height stays 0 for the
    // caller to handle.
    return {origin_.x + at.x, origin_.y + at.y, at.width > 0 ? at.width : origin_.width - at.x, at.height};
}

void Band::AddFigure(Item item)
{
    // The box is read before the item is moved away. In a band with a declared height a figure may
    // reach past the bottom without stretching it.
    if (height_ == 0)
        bottom_ = std::max(bottom_, item.box.Bottom());
    items_.push_back(std::move(item));
}

} // namespace report
