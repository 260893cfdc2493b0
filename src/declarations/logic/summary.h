// Counting declarations grouped by their attributes, in the order in which the user picked them.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace TPF_Dekl_FunDod {

struct SummaryAttribute {
    const char* column;
    const char* caption;
    /// The heading of the result's column.
    const char* label;
    /// Codes shown by their names; empty when the values are shown as they are.
    const char* dictionary;
};

/// Every attribute that declarations can be grouped by, in the order of the screen.
const std::vector<SummaryAttribute>& SummaryAttributes();
/// Null for a column that is no attribute.
const SummaryAttribute* FindSummaryAttribute(const QString& column);

/// The counting query over the rows of declarations; the filter goes at --WHERE_COND. Columns that are no attribute
/// are left out, so the text holds none of the caller's.
QString SummaryQuery(const QStringList& order);

} // namespace TPF_Dekl_FunDod
