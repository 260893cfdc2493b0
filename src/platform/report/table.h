// A list declared as columns: framed cells that wrap, titles repeated on every page, groups and sums.
#pragma once

#include "platform/report/document.h"
#include "platform/values/decimal.h"
#include "platform/values/variant.h"

namespace report {

class Column {
public:
    /// The columns without a width share what the others leave; when all have one, they are scaled to fill the page.
    /// `field` names the column's value in the rows given to `Table::Rows`.
    Column(const QString& title, double width = 0, const QString& field = {});

    Column& Styled(const Style& style);
    Column& Centre() { return Styled(kCentre); }
    Column& Right() { return Styled(kRight); }
    /// Numbers the rows; it takes no value.
    Column& Ordinal(const QString& suffix = {});
    /// Right-aligned, never wrapped or cut, in a pattern such as "0.####".
    Column& Number(const QString& pattern = "0.####");
    Column& Money() { return Number(",0.00"); }
    /// A number that is added up for `EndGroup` and `Total`.
    Column& Summed();
    /// When false the column is left out; rows still give its value.
    Column& When(bool shown);
    /// Neighbouring columns with the same common title stand under it.
    Column& Beneath(const QString& commonTitle);
    /// Its own mark in the line of column numbers, such as "2a"; the columns after it go on counting.
    Column& NumberedAs(const QString& mark);

private:
    friend class Table;

    QString title_;
    double width_;
    QString field_;
    QString commonTitle_;
    QString numberMark_;
    Style style_;
    std::optional<QString> ordinalSuffix_;
    QString pattern_;
    bool summed_ = false;
    bool shown_ = true;
    double x_ = 0;
};

struct TableLook {
    Style font{};
    Pen rowRule = kHairline;
    bool columnNumbers = false; ///< a line of "1", "2", ... under the titles, as the payer's forms have
    bool repeatTitles = true;
    double rowHeight = 0; ///< the least; more leaves room for handwriting
};

class Table {
public:
    /// Prints the titles at once.
    Table(Document& document, std::vector<Column> columns, const TableLook& look = {});

    /// One value for each column but the ordinal one. More can be put into the band that it returns.
    Band& Row(const std::vector<Variant>& values, const Style& style = {});

    /// A row for each element, which gives the columns' fields as `row["name"]`.
    template <class Range>
    Table& Rows(Range&& rows)
    {
        for (const auto& row : rows) {
            std::vector<Variant> values;
            for (const Column& column : columns_) {
                if (!column.ordinalSuffix_)
                    values.push_back(column.field_.isEmpty() ? Variant() : Variant(row[column.field_]));
            }
            Row(values);
        }
        return *this;
    }

    /// Starts the sums of a group, under a caption unless that is empty. Groups nest.
    Table& BeginGroup(const QString& caption = {});
    /// Ends the innermost group, with a row of its sums unless the label is empty.
    Table& EndGroup(const QString& label = {});
    /// A row with the sums of all rows.
    Table& Total(const QString& label = "Razem");
    void RestartOrdinal() { ordinal_ = 0; }

    /// Of the innermost open group, else of the whole table. Columns count from 0, as declared.
    Decimal Sum(int column) const { return sums_.back().at(column); }
    /// Where a column's text stands, for a bar code in a row or a summary aligned under the table.
    At Cell(int column) const;

private:
    void FitColumns();
    void PrintTitles();
    double PrintCommonTitles(Band& band);
    void PrintCell(Band& band, int index, const Variant& value, const Style& style);
    void PrintSums(const QString& label, const std::vector<Decimal>& sums);
    Band& AddBand(double height = 0);
    void Divide(Band& band, int firstColumn = 0);

    Document& document_;
    std::vector<Column> columns_;
    TableLook look_;
    std::vector<const Band*> titles_;
    std::vector<std::vector<Decimal>> sums_;
    int ordinal_ = 0;
};

} // namespace report
