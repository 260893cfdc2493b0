/*
 * Builds a table from bands of the document: titles, rows, captions and sums are a band each. The
 * constructor fits the columns to the page before it prints the titles, because every cell is
 * placed by the fitted positions. Later bands come from `AddBand`, which ties them to the titles
 * so that these can be repeated. `sums_` is a stack with the whole table at the bottom and one
 * entry more for each open group, and `Row` adds to all of them.
 */
#include "platform/report/table.h"

#include "platform/values/format.h"

#include <algorithm>
#include <span>

namespace report {
namespace {

constexpr double kSidePadding = 0.8;
constexpr double kPadding = 0.5;
constexpr double kLeastSharedWidth = 20;
// Every band draws both outer walls, so the table's outline is closed on whichever page the band
// lands.
constexpr Side kWalls = Side::Left | Side::Right;

} // namespace

Column::Column(const QString& title, double width, const QString& field) : title_(title), width_(width), field_(field)
{
}

Column& Column::Styled(const Style& style)
{
    style_ = style_ | style;
    return *this;
}

Column& Column::Ordinal(const QString& suffix)
{
    // Even an empty suffix makes the column ordinal, because what counts is that the optional
    // holds a value.
    ordinalSuffix_ = suffix;
    return Number("0");
}

Column& Column::Number(const QString& pattern)
{
    pattern_ = pattern;
    // The column's own style goes on top, so a column centred before this call stays centred.
    style_ = kRight | kShrink | style_;
    return *this;
}

Column& Column::Summed()
{
    summed_ = true;
    // A pattern given earlier is kept: `Money().Summed()` still prints two decimals.
    return pattern_.isEmpty() ? Number() : *this;
}

Column& Column::When(bool shown)
{
    shown_ = shown;
    return *this;
}

Column& Column::Beneath(const QString& commonTitle)
{
    commonTitle_ = commonTitle;
    return *this;
}

Column& Column::NumberedAs(const QString& mark)
{
    numberMark_ = mark;
    return *this;
}

Table::Table(Document& document, std::vector<Column> columns, const TableLook& look)
    : document_(document), columns_(std::move(columns)), look_(look)
{
    // This entry is never removed; it holds the sums of all rows.
    sums_.emplace_back(columns_.size());
    FitColumns();
    PrintTitles();
}

Band& Table::Row(const std::vector<Variant>& values, const Style& style)
{
    Band& band = AddBand(look_.rowHeight).Frame(Side::Bottom, look_.rowRule);
    ++ordinal_;
    std::size_t next = 0;
    for (int index = 0; index < int(columns_.size()); ++index) {
        const Column& column = columns_[index];
        if (column.ordinalSuffix_) {
            PrintCell(band, index, QString::number(ordinal_) + *column.ordinalSuffix_, style);
        } else if (next < values.size()) {
            // A hidden column uses up its value and is summed too, so the values keep to the
            // declared columns. When there are fewer values than columns, the last cells stay
            // empty.
            const Variant& value = values[next++];
            PrintCell(band, index, value, style);
            if (column.summed_ && value.IsNumber()) {
                for (std::vector<Decimal>& sums : sums_)
                    sums[index] += value.AsDecimal();
            }
        }
    }
    Divide(band);
    return band;
}

Table& Table::BeginGroup(const QString& caption)
{
    sums_.emplace_back(columns_.size());
    if (!caption.isEmpty()) {
        const At place{kSidePadding, kPadding, document_.Width() - 2 * kSidePadding};
        // Kept with the next band, so that a caption is not left alone at the foot of a page.
        AddBand().Frame().KeepWithNext().Wrapped(place, caption, kBold);
    }
    return *this;
}

Table& Table::EndGroup(const QString& label)
{
    // The sums must be printed before their entry is dropped.
    if (!label.isEmpty())
        PrintSums(label, sums_.back());
    if (sums_.size() > 1)
        sums_.pop_back();
    return *this;
}

Table& Table::Total(const QString& label)
{
    PrintSums(label, sums_.front());
    return *this;
}

At Table::Cell(int column) const
{
    const Column& declared = columns_.at(column);
    return {declared.x_ + kSidePadding, kPadding, declared.width_ - 2 * kSidePadding};
}

void Table::FitColumns()
{
    double taken = 0;
    int sharing = 0;
    for (const Column& column : columns_) {
        taken += column.shown_ ? column.width_ : 0;
        sharing += column.shown_ && column.width_ == 0;
    }
    // On 190 mm, columns of 30, 40 and two without a width get (190 - 70) / 2 = 60 each, and the
    // scale is 1. Beside 180 mm of fixed columns a single one would get 10, so it is given 20 and
    // everything is scaled by 190 / 200.
    const double share = sharing > 0 ? std::max(kLeastSharedWidth, (document_.Width() - taken) / sharing) : 0;
    const double scale = document_.Width() / (taken + share * sharing);
    double x = 0;
    for (Column& column : columns_) {
        column.x_ = x;
        // A hidden column gets no width but keeps a position, so the columns after it close up.
        column.width_ = column.shown_ ? scale * (column.width_ > 0 ? column.width_ : share) : 0;
        x += column.width_;
    }
}

void Table::PrintTitles()
{
    Band& titles = AddBand().Frame().Shaded().KeepWithNext().Font(kBold | kCentre);
    // Printed first, because their height decides where the titles beneath them begin.
    const double commonHeight = PrintCommonTitles(titles);
    const Column* previous = nullptr;
    for (int index = 0; index < int(columns_.size()); ++index) {
        const Column& column = columns_[index];
        if (!column.shown_)
            continue;
        const double top = column.commonTitle_.isEmpty() ? 0 : commonHeight;
        At place = Cell(index);
        place.y += top;
        titles.Wrapped(place, column.title_, titles.SizeToKeepWords(column.title_, place.width));
        // Between two columns under the same common title the rule starts below that title;
        // elsewhere it runs from the top.
        if (previous)
            titles.VerticalRule({column.x_, previous->commonTitle_ == column.commonTitle_ ? top : 0}, kHairline);
        previous = &column;
    }
    std::vector<const Band*> printed{&titles};

    if (look_.columnNumbers) {
        Band& numbers = AddBand().Frame().KeepWithNext();
        for (int index = 0, number = 0; index < int(columns_.size()); ++index) {
            const Column& column = columns_[index];
            if (!column.shown_)
                continue;
            // A column with its own mark does not advance the counter: 1, 2, "2a", 3.
            if (column.numberMark_.isEmpty())
                numbers.Text(Cell(index), ++number, kCentre);
            else
                numbers.Text(Cell(index), column.numberMark_, kCentre);
        }
        Divide(numbers);
        printed.push_back(&numbers);
    }
    // Set last, so that the line of numbers is not itself tied to the titles. Later bands refer to
    // these two, which must therefore stay where they are in the document.
    if (look_.repeatTitles)
        titles_ = printed;
}

/// Returns the height that they take.
double Table::PrintCommonTitles(Band& band)
{
    std::vector<At> spans;
    for (const auto& run : Groups(columns_, [](const Column& column) { return column.commonTitle_; })) {
        const At span{run.front().x_, 0, run.back().x_ + run.back().width_ - run.front().x_};
        // A run whose columns are all hidden has no width and gets no title.
        if (run.front().commonTitle_.isEmpty() || span.width == 0)
            continue;
        band.Wrapped({span.x + kSidePadding, kPadding, span.width - 2 * kSidePadding}, run.front().commonTitle_);
        spans.push_back(span);
    }
    // Measured after all common titles are set, so the tallest decides and their rules stand at
    // one height.
    const double height = band.Bottom() + kPadding;
    for (const At& span : spans)
        band.Rule({span.x, height, span.width}, kHairline);
    return height;
}

void Table::PrintCell(Band& band, int index, const Variant& value, const Style& style)
{
    const Column& column = columns_[index];
    if (!column.shown_)
        return;
    // The row's style holds over the column's.
    const Style full = column.style_ | style;
    // A text in a number column, such as a dash, is printed as it stands.
    if (!column.pattern_.isEmpty() && value.IsNumber())
        band.Text(Cell(index), FormatNumber(value.AsDecimal(), column.pattern_), full);
    else if (full.shrinks)
        band.Text(Cell(index), value, full);
    else
        band.Wrapped(Cell(index), value, full);
}

void Table::PrintSums(const QString& label, const std::vector<Decimal>& sums)
{
    // The label takes the space left of the first visible summed column. Without such a column it
    // takes the full width, and `first` is past the end, so no sums or dividers follow.
    const auto summed = std::ranges::find_if(columns_, [](const Column& c) { return c.summed_ && c.shown_; });
    const int first = int(summed - columns_.begin());
    const double labelWidth = summed == columns_.end() ? document_.Width() : summed->x_;
    Band& band = AddBand().Frame().Font(kBold);
    // When the leftmost column is summed, there is no room for a label and it is left out.
    if (labelWidth > 0)
        band.Wrapped({kSidePadding, kPadding, labelWidth - 2 * kSidePadding}, label, kRight);
    for (int index = first; index < int(columns_.size()); ++index) {
        if (columns_[index].summed_)
            PrintCell(band, index, sums[index], {});
    }
    Divide(band, first);
}

Band& Table::AddBand(double height)
{
    Band& band = document_.Band(height).Font(look_.font).Frame(kWalls).KeepTogether().Padding(kPadding);
    // A row whose cells are all empty still gets the height of one line.
    band.Reserve(kPadding + band.LineHeight());
    for (const Band* title : titles_)
        band.Under(*title);
    return band;
}

void Table::Divide(Band& band, int firstColumn)
{
    for (const Column& column : std::span(columns_).subspan(firstColumn)) {
        // The leftmost column needs no rule, since the wall already stands there.
        if (column.shown_ && column.x_ > 0)
            band.VerticalRule({column.x_}, kHairline);
    }
}

} // namespace report
