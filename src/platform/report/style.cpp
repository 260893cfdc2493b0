/*
 * Merges two styles member by member, preferring what the upper one says.
 */
#include "platform/report/style.h"

namespace report {

Style operator|(const Style& under, const Style& over)
{
    // An optional counts as said even when it holds false, so `kBold | kPlain` is not bold. For a
    // plain bool false means unsaid: once set, it stays set.
    const auto pick = [&](auto member) { return over.*member ? over.*member : under.*member; };
    return {
        .face = pick(&Style::face),
        .size = pick(&Style::size),
        .bold = pick(&Style::bold),
        .italic = pick(&Style::italic),
        .align = pick(&Style::align),
        .verticalAlign = pick(&Style::verticalAlign),
        .colour = pick(&Style::colour),
        .underlined = pick(&Style::underlined),
        .struckOut = pick(&Style::struckOut),
        .turned = pick(&Style::turned),
        .shrinks = pick(&Style::shrinks),
    };
}

} // namespace report
