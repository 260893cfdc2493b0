#include "platform/postgres/result.h"

#include "platform/postgres/cells.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace db {

struct Result::Data {
    explicit Data(PGresult* result) : rows(result, PQclear)
    {
        columns.reserve(PQnfields(result));
        for (int i = 0; i < PQnfields(result); ++i) {
            columns.push_back(DescribeColumn(PQfname(result, i), PQftype(result, i), PQfmod(result, i)));
            columns.back().sourceTable = PQftable(result, i);
            columns.back().sourceColumn = PQftablecol(result, i);
        }
    }

    std::unique_ptr<PGresult, void (*)(PGresult*)> rows;
    std::vector<ColumnInfo> columns;
};

Result::Result() : Result(nullptr) {}

Result::Result(pg_result* result) : data_(std::make_shared<Data>(result)) {}

int Result::RowCount() const
{
    return PQntuples(data_->rows.get());
}

int Result::AffectedRows() const
{
    return std::atoi(PQcmdTuples(data_->rows.get()));
}

const std::vector<ColumnInfo>& Result::Columns() const
{
    return data_->columns;
}

int Result::FindColumn(QAnyStringView name) const
{
    // A name is mostly asked for as the server gave it: equal as it stands, it needs no comparison of every character
    // without regard to case, which takes some ten times as long. The first of two equal names still wins, since each
    // column before it is compared in full.
    const std::vector<ColumnInfo>& columns = data_->columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.size() == name.size() &&
            (QAnyStringView::equal(columns[i].name, name) ||
             QAnyStringView::compare(columns[i].name, name, Qt::CaseInsensitive) == 0))
            return static_cast<int>(i);
    return -1;
}

int Result::ColumnIndex(QAnyStringView name) const
{
    const int index = FindColumn(name);
    if (index < 0)
        throw Error(Format("Nie znaleziono pola '%s'", name.toString()));
    return index;
}

bool Result::IsNull(int row, int column) const
{
    return PQgetisnull(data_->rows.get(), row, column);
}

Variant Result::Value(int row, int column) const
{
    const std::string_view text = RawText(row, column);
    if (text.empty() && IsNull(row, column))
        return Variant::Null();
    const ColumnType type = data_->columns[column].type;
    return type == ColumnType::Array ? ReadArray(text, PQftype(data_->rows.get(), column)) : ReadCell(text, type);
}

std::string_view Result::RawText(int row, int column) const
{
    const PGresult* rows = data_->rows.get();
    return {PQgetvalue(rows, row, column), static_cast<std::size_t>(PQgetlength(rows, row, column))};
}

Row Result::operator[](int row) const
{
    return {*this, row};
}

Result::Iterator Result::begin() const
{
    return Iterator((*this)[0]);
}

Result::Iterator Result::end() const
{
    return Iterator((*this)[RowCount()]);
}

} // namespace db
