// The server's types, and the reading of its text form of each.
#pragma once

#include "platform/postgres/result.h"

namespace db {

ColumnInfo DescribeColumn(const char* name, unsigned typeOid, int modifier);

Variant ReadCell(std::string_view text, ColumnType type);
Variant ReadArray(std::string_view text, unsigned typeOid);

} // namespace db
