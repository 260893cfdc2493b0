/*
 * Places a document's bands one below another and records them as items measured from the paper's
 * corner. `Run` walks the bands in order, opens a page when the next ones do not fit, and gives
 * each band to `Put` whole or to `Split` in pieces; both end in `Draw`, which moves the cursor
 * `y_` down. Footers and headers are drawn as a page opens, so the bands have what lies between
 * `bodyTop_` and `bodyBottom_`. Page numbers are only noted on the way and written at the end,
 * when the number of pages is known.
 */
#include "platform/report/paginator.h"

#include <algorithm>
#include <limits>

namespace report {
namespace {

// Heights are sums of doubles; without this tolerance a band that exactly fills the page could be
// sent to the next one by a rounding error.
constexpr double kSlack = 0.01;
/// A band is not split so that less than this (a heading and two lines) stays behind.
constexpr double kLeastPiece = 18;
/// Above the continuation of a split band, so that its text does not touch its frame.
constexpr double kContinuationGap = 0.5;

} // namespace

Paginator::Paginator(const Document& document) : document_(document), setup_(document.setup_)
{
    // A4 with a margin of 10 and one footer of 8 leaves the body its bottom at 297 - 10 - 8 = 279.
    bodyBottom_ = setup_.paper.height - setup_.margins.bottom;
    for (const Band& footer : document.footers_)
        bodyBottom_ -= footer.Height();
}

std::vector<Page> Paginator::Run()
{
    OpenPage();
    const auto& bands = document_.bands_;
    for (std::size_t index = 0; index < bands.size(); ++index) {
        const Band& band = bands[index];
        // Room for a run of kept bands was found at its first one.
        const bool held = index > 0 && bands[index - 1].keepWithNext_;
        // A held band needs 18 mm at most here: measuring it in full again could part it from the
        // band it was kept with.
        const double needed = held ? std::min(band.Height(), kLeastPiece) : RoomToStart(index);
        const bool full = y_ + needed > bodyBottom_ + kSlack;
        if (full && band.IsGap()) {
            y_ = bodyBottom_; // a gap never opens a page
            continue;
        }
        // `pageUsed_` is false until the first band is placed, so a first band that starts a page
        // leaves no blank page before it.
        if (pageUsed_ && (band.startsPage_ || full))
            ContinueOnNextPage(band);

        // Only a band that its content made taller than its declared height is split; one of a
        // fixed height is put whole even where it does not fit.
        const bool stretched = band.Height() > band.height_ + kSlack;
        if (stretched && y_ + band.Height() > bodyBottom_ + kSlack)
            Split(band);
        else
            Put(band);
        pageUsed_ = true;
    }
    NumberPages();
    return std::move(pages_);
}

void Paginator::OpenPage()
{
    pages_.emplace_back();
    // The footers are stacked from the body's bottom downwards; the cursor then goes back to the
    // top for the headers.
    y_ = bodyBottom_;
    for (const Band& footer : document_.footers_)
        Put(footer);
    y_ = setup_.margins.top;
    for (const auto& header : document_.headers_) {
        // The new page is already in `pages_`, so a size of 1 means the first page, which gets
        // only the headers meant for all.
        if (header.pages == Pages::All || pages_.size() > 1)
            Put(header.band);
    }
    bodyTop_ = y_;
}

void Paginator::ContinueOnNextPage(const Band& band)
{
    OpenPage();
    // The band's own headers follow those of the page, whether the band is moved whole or
    // continued in pieces.
    for (const Band* header : band.headers_)
        Put(*header);
}

/// The height of the bands that must stand together from `index` on.
double Paginator::RoomToStart(std::size_t index) const
{
    const auto& bands = document_.bands_;
    double room = 0;
    // Two kept bands of 6 and 4 mm before a row of 5 ask for 15 mm together. A band that starts a
    // page ends the run, since it would not stand here anyway.
    while (bands[index].keepWithNext_ && index + 1 < bands.size() && !bands[index + 1].startsPage_)
        room += bands[index++].Height();
    const Band& last = bands[index];
    return room + (MaySplit(last) ? std::max(kLeastPiece, last.height_) : last.Height());
}

bool Paginator::MaySplit(const Band& band) const
{
    const double height = band.Height();
    // With a least piece of 18 mm, a band must be over 27 mm high before splitting is considered.
    // One to be kept together is split only when it is taller than a whole page body.
    const bool stretchedFar = height > band.height_ + kSlack && height > 1.5 * kLeastPiece;
    return stretchedFar && (!band.keepTogether_ || height > bodyBottom_ - bodyTop_);
}

void Paginator::Put(const Band& band)
{
    // The place has to be noted before `Draw`, which moves `y_` past the band.
    for (const Band::Numbering& numbering : band.numberings_)
        numbers_.push_back({pages_.size() - 1, y_, &numbering});
    Draw(band, band.items_, band.Height());
}

void Paginator::Split(const Band& band)
{
    // Noted once, so a split band has its page number at its first piece only.
    for (const Band::Numbering& numbering : band.numberings_)
        numbers_.push_back({pages_.size() - 1, y_, &numbering});

    // A copy, because the items left over are shifted upwards for each further page.
    std::vector<Item> rest = band.items_;
    double height = band.Height();
    while (true) {
        const double room = bodyBottom_ - y_;
        double firstTop = std::numeric_limits<double>::max();
        for (const Item& item : rest)
            firstTop = std::min(firstTop, item.box.y);
        // On a page too small for even one item, the topmost goes anyway.
        const auto later = std::stable_partition(rest.begin(), rest.end(), [&](const Item& item) {
            return item.box.Bottom() <= room + kSlack || item.box.y <= firstTop;
        });
        // The height is cut to the room, so that the last piece's frame and shade do not run below
        // the body.
        if (later == rest.end())
            return Draw(band, rest, std::min(height, std::max(room, 0.0)));

        Draw(band, {rest.begin(), later}, std::max(room, 0.0));
        rest.erase(rest.begin(), later);
        const auto byTop = [](const Item& a, const Item& b) { return a.box.y < b.box.y; };
        // If the topmost item left stands at 38.2, then 37.7 is consumed and the item lands at 0.5
        // in the next piece. A band 60 high goes on with 22.3; items and height must shrink by the
        // same amount.
        const double consumed = std::min_element(rest.begin(), rest.end(), byTop)->box.y - kContinuationGap;
        for (Item& item : rest)
            item.box.y -= consumed;
        height -= consumed;
        ContinueOnNextPage(band);
    }
}

void Paginator::Draw(const Band& band, const std::vector<Item>& items, double height)
{
    Page& page = pages_.back();
    const double left = setup_.margins.left;
    // Shade, items, frames: this order keeps the shade behind the text and the lines on top.
    if (band.shade_)
        page.push_back({{left, y_, band.fullWidth_, height}, Shape{Shape::Kind::Fill, {.colour = *band.shade_}}});
    for (const Item& item : items) {
        Rect& box = page.emplace_back(item).box;
        box.x += left;
        box.y += y_;
    }
    DrawFrames(band, height);
    // Only now, as `DrawFrames` still measures from the top of the piece.
    y_ += height;
}

void Paginator::DrawFrames(const Band& band, double height)
{
    const double width = band.fullWidth_;
    const auto line = [&](Rect box, const Pen& pen) {
        box.x += setup_.margins.left;
        box.y += y_;
        pages_.back().push_back({box, Shape{Shape::Kind::Line, pen}});
    };
    const std::pair<Side, Rect> edges[] = {{Side::Top, {0, 0, width, 0}},
                                           {Side::Bottom, {0, height, width, 0}},
                                           {Side::Left, {0, 0, 0, height}},
                                           {Side::Right, {width, 0, 0, height}}};
    for (const Band::Border& border : band.borders_) {
        for (const auto& [side, box] : edges) {
            if (Has(border.sides, side))
                line(box, border.pen);
        }
    }
    // Each piece of a split band gets its dividers anew, from `top` below the piece's own top down
    // to its foot.
    for (const Band::Divider& divider : band.dividers_)
        line({divider.x, divider.top, 0, height - divider.top}, divider.pen);
}

void Paginator::NumberPages()
{
    for (const auto& [page, top, numbering] : numbers_) {
        QString text = numbering->pattern;
        // On the page with index 2 of 12, "%1/%2" becomes "3/12".
        text.replace("%1", QString::number(page + 1)).replace("%2", QString::number(pages_.size()));
        // A throwaway band lays out the text; with its origin at the noted place, its items can go
        // straight into the page, over what is already there.
        Band label(setup_, 0);
        label.Origin({setup_.margins.left, top}).Text(numbering->at, text, numbering->style);
        pages_[page].insert(pages_[page].end(), label.items_.begin(), label.items_.end());
    }
}

} // namespace report
