// The words in which a printout says where a thing stands and how it looks. All lengths are millimetres.
#pragma once

#include <cstdint>
#include <optional>

namespace report {

/// Some official forms are measured in dots of a 96-dpi screen: `20 * kPixel`.
inline constexpr double kPixel = 25.4 / 96;
inline constexpr double kPoint = 25.4 / 72;

/// A place in a band. Without a width it reaches the band's right edge; without a height it is as tall as its content.
struct At {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// 0xRRGGBB.
using Colour = std::uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kGrey = 0x808080;
inline constexpr Colour kShade = 0xEBEBEB;

enum class Face { Tahoma, Arial, Times, Courier };
enum class Align { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// What is left unsaid is taken from the band, then from the page. Styles add up: `Arial(10) | kBold | kRight`.
struct Style {
    std::optional<Face> face{};
    std::optional<double> size{}; ///< points
    std::optional<bool> bold{};
    std::optional<bool> italic{};
    std::optional<Align> align{};
    std::optional<VerticalAlign> verticalAlign{};
    std::optional<Colour> colour{};
    bool underlined = false;
    bool struckOut = false;
    bool turned = false;
    bool shrinks = false;
};

/// Where both say something, `over` holds.
Style operator|(const Style& under, const Style& over);

constexpr Style Size(double points)
{
    return {.size = points};
}
constexpr Style Tahoma(double points)
{
    return {.face = Face::Tahoma, .size = points};
}
constexpr Style Arial(double points)
{
    return {.face = Face::Arial, .size = points};
}
constexpr Style Times(double points)
{
    return {.face = Face::Times, .size = points};
}
constexpr Style Courier(double points)
{
    return {.face = Face::Courier, .size = points};
}
constexpr Style Ink(Colour colour)
{
    return {.colour = colour};
}
constexpr Style StruckOut(bool struck = true)
{
    return {.struckOut = struck};
}

inline constexpr Style kBold{.bold = true};
inline constexpr Style kItalic{.italic = true};
inline constexpr Style kPlain{.bold = false, .italic = false};
inline constexpr Style kUnderlined{.underlined = true};
inline constexpr Style kLeft{.align = Align::Left};
inline constexpr Style kCentre{.align = Align::Centre};
inline constexpr Style kRight{.align = Align::Right};
/// `kMiddle` and `kBottom` need a place with a height.
inline constexpr Style kMiddle{.verticalAlign = VerticalAlign::Middle};
inline constexpr Style kBottom{.verticalAlign = VerticalAlign::Bottom};
/// Reads from the bottom of its place to the top.
inline constexpr Style kTurned{.turned = true};
/// An unwrapped text wider than its place is set smaller instead of being cut.
inline constexpr Style kShrink{.shrinks = true};

enum class Dash { Solid, Dashed, Dotted };

struct Pen {
    Dash dash = Dash::Solid;
    double width = 0.2;
    Colour colour = kBlack;
};

inline constexpr Pen kDashed{.dash = Dash::Dashed};
inline constexpr Pen kDotted{.dash = Dash::Dotted};
inline constexpr Pen kThick{.width = 0.5};
inline constexpr Pen kHairline{.width = 0.1};

enum class Side { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

constexpr Side operator|(Side a, Side b)
{
    return Side(int(a) | int(b));
}
constexpr bool Has(Side sides, Side side)
{
    return (int(sides) & int(side)) != 0;
}

struct Paper {
    double width = 0;
    double height = 0;

    bool operator==(const Paper&) const = default;
};

inline constexpr Paper kA4{210, 297};
inline constexpr Paper kA5{148, 210};

constexpr Paper Landscape(Paper paper)
{
    return {paper.height, paper.width};
}
constexpr Paper Portrait(Paper paper)
{
    return paper.width > paper.height ? Landscape(paper) : paper;
}

struct Margins {
    constexpr Margins(double all) : Margins(all, all, all, all) {}
    constexpr Margins(double left, double top, double right, double bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }

    double left, top, right, bottom;
};

struct PageSetup {
    Paper paper = kA4;
    Margins margins = 10;
    Style font = Tahoma(8);
    Style labels = kBold; ///< of `Labelled` and `Heading`
};

} // namespace report
