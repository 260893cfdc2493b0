/*
 * Sorts the row numbers of a result by unit once, in the constructor, and afterwards serves cells
 * by row and column name through Column, which remembers each name's index.
 */
#include "payer_export/logic/framework/row_set.h"

#include <cstdint>

RowSet::RowSet(db::Result result, const char* key) : result_(std::move(result))
{
    const int column = result_.ColumnIndex(key);
    for (int row = 0; row < result_.RowCount(); ++row) {
        const std::string_view text = result_.RawText(row, column);
        // Text that is not an integer converts to 0, so such rows gather under unit 0.
        units_[QByteArray(text.data(), qsizetype(text.size())).toInt()].push_back(row);
    }
}

const std::vector<int>& RowSet::Of(int unit) const
{
    static const std::vector<int> none;
    const auto found = units_.constFind(unit);
    return found == units_.constEnd() ? none : *found;
}

int RowSet::Column(const char* column) const
{
    // The whole pointer is compared, so names that share a place only displace each other and fall
    // back to the hash.
    auto& recent = recent_[(reinterpret_cast<std::uintptr_t>(column) >> 2) % recent_.size()];
    if (recent.first == column)
        return recent.second;
    auto found = columns_.constFind(column);
    if (found == columns_.constEnd())
        found = columns_.insert(column, result_.ColumnIndex(column));
    recent = {column, *found};
    return *found;
}

QString RowSet::Text(int row, const char* column) const
{
    const std::string_view text = result_.RawText(row, Column(column));
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool RowSet::IsNull(int row, const char* column) const
{
    return result_.IsNull(row, Column(column));
}

bool RowSet::IsTrue(int row, const char* column) const
{
    const std::string_view text = result_.RawText(row, Column(column));
    return text == "t" || text == "1" || text == "T";
}
