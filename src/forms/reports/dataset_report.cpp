/*
 * Lays out rows in one of three forms, chosen by the room that the columns need. Build puts down
 * the heading and the footer, adds up the estimated column widths and prints a table if they fit
 * the page; otherwise disableSizing picks a card or a flowing block for each row. The rows come
 * from Rows() and the texts from the functions in fields_, so the layout is the same for grids and
 * for plain datasets.
 */
#include "forms/reports/dataset_report.h"

#include "platform/report/table.h"

using namespace report;

namespace {

constexpr double kSpacing = 2 * kPixel;
constexpr int kCardColumns = 4;
constexpr double kCardLabelShare = 3.0 / 7;

std::vector<TQRField> VisibleFields(const Dataset& dataset)
{
    std::vector<TQRField> fields;
    for (const Field* field : dataset.Fields()) {
        if (field->Visible()) {
            // The function keeps a pointer to the dataset's field, so the field must outlive the
            // report.
            fields.push_back({field->Label(), field->Width(), field->Type() == FieldType::Memo,
                              [field](const DataRow& row) { return row.DisplayText(*field); }});
        }
    }
    return fields;
}

QString CaptionOf(const TQRField& field)
{
    // A tilde in a caption is printed as a space: "Kod~leku" becomes "Kod leku:".
    return QString(field.caption).replace(u'~', u' ') + ":";
}

Style SizeFor(const QString& text)
{
    // A text of exactly 50 characters still gets size 7; from 51 on it gets size 6.
    constexpr int kLongText = 50;
    return Size(text.size() > kLongText ? 6 : 7);
}

} // namespace

TQRDataSetReport::TQRDataSetReport(Dataset& dataset) : TQRDataSetReport(dataset, VisibleFields(dataset)) {}

TQRDataSetReport::TQRDataSetReport(Dataset& dataset, std::vector<TQRField> fields)
    : TqrRapBaseClear({}, {.paper = Landscape(kA4), .margins = 3, .font = Tahoma(7)}),
      dataset_(dataset),
      fields_(std::move(fields))
{
    versionLine_.reset();
}

void TQRDataSetReport::Preview()
{
    if (!fields_.empty())
        TqrRapBaseClear::Preview();
}

void TQRDataSetReport::Build(Document& page)
{
    const double side = page.Width() / 4;
    Band& head = page.Band()
                     .Wrapped({0, 0, side}, description)
                     .Wrapped({side, 3, 2 * side}, title, Size(12) | kBold | kCentre)
                     .Text({}, date, kRight)
                     .Padding(2);
    page.Footer().Wrapped({0, 1, 3 * side}, title).PageNumber({0, 1}, "Strona %1 z %2", kRight);

    const double characterWidth = head.WidthOf("X");
    double lineWidth = 0;
    // Widths are estimated from the letter X, not from the data: if X is 1.5 wide, a field of 20
    // characters counts as 30 plus the spacing on both sides.
    for (const TQRField& field : fields_)
        lineWidth += field.characters * characterWidth + 2 * kSpacing;
    if (lineWidth <= page.Width())
        return PrintTable(page, characterWidth);

    for (const DataRow& row : Rows()) {
        if (disableSizing)
            PrintCard(page, row);
        else
            PrintFlowing(page, row);
    }
}

std::vector<DataRow> TQRDataSetReport::Rows() const
{
    std::vector<DataRow> rows;
    if (selectedRows) {
        for (const Bookmark bookmark : *selectedRows) {
            // A bookmark whose row is no longer in the dataset is passed over, so fewer rows than
            // were selected may be printed.
            if (dataset_.IndexOf(bookmark) >= 0)
                rows.emplace_back(dataset_, bookmark);
        }
    } else if (dataset_.Active()) {
        for (const DataRow row : dataset_)
            rows.push_back(row);
    }
    return rows;
}

void TQRDataSetReport::PrintTable(Document& page, double characterWidth) const
{
    std::vector<Column> columns;
    for (const TQRField& field : fields_)
        columns.emplace_back(CaptionOf(field), field.characters * characterWidth + 4 * kSpacing);
    Table table(page, columns, {.rowRule = {.dash = Dash::Dashed, .width = kHairline.width}});
    for (const DataRow& row : Rows()) {
        Band& band = table.Row({});
        for (int index = 0; index < std::ssize(fields_); ++index) {
            const QString text = fields_[index].text(row);
            band.Wrapped(table.Cell(index), text, SizeFor(text));
        }
    }
}

void TQRDataSetReport::PrintCard(Document& page, const DataRow& row) const
{
    const double pitch = page.Width() / kCardColumns;
    const double labelWidth = pitch * kCardLabelShare;
    Band& card = page.Band().Frame().KeepTogether().Padding(kSpacing);
    double top = kSpacing;
    int column = 0;
    for (const TQRField& field : fields_) {
        // A memo gets at least three of the four columns. At column 1 it takes the remaining
        // three; at column 2 or 3 it starts a new line and takes all four.
        if (column == kCardColumns || (field.memo && column > 1)) {
            // The next line starts below the tallest text so far, so this must be read before
            // anything of the new line is added.
            top = card.Bottom();
            column = 0;
        }
        const int span = field.memo ? kCardColumns - column : 1;
        const double left = column * pitch;
        const QString text = field.text(row);
        // Only the value grows with the span; the label keeps its width. With a pitch of 70 the
        // label has 30 and the value 40, but a memo over three columns has 210 - 30 = 180, each
        // less the spacing.
        card.Wrapped({left + kSpacing, top, labelWidth - 3 * kSpacing}, CaptionOf(field), kRight)
            .Wrapped({left + labelWidth, top, span * pitch - labelWidth - kSpacing}, text, SizeFor(text) | kBold);
        column += span;
    }
}

void TQRDataSetReport::PrintFlowing(Document& page, const DataRow& row) const
{
    Band& band = page.Band().Frame(Side::All, kHairline).KeepTogether().Padding(kSpacing);
    At place{kSpacing, kSpacing};
    for (const TQRField& field : fields_) {
        const double labelWidth = band.WidthOf(CaptionOf(field) + " ");
        const double textWidth = field.characters * band.WidthOf("X", kBold);
        // A field wider than the page is cut to one full line, and its value wraps within that
        // width.
        place.width = std::min(labelWidth + textWidth, page.Width() - 2 * kSpacing);
        // The first field of a line stays where it is even if it is too wide; otherwise an empty
        // line would come before it.
        if (place.x > kSpacing && place.x + place.width > page.Width())
            place = {kSpacing, band.Bottom() + kSpacing, place.width};
        const QString text = field.text(row);
        band.Text({place.x, place.y}, CaptionOf(field))
            .Wrapped({place.x + labelWidth, place.y, place.width - labelWidth}, text, SizeFor(text) | kBold);
        place.x += place.width + 2 * kSpacing;
    }
}
