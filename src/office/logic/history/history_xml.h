// What the parts of the visit history share while they write its XML document: the element writer, the stamps by
// which the dated parts are sorted, the arrays that carry the filter into the statements, and a drug line.
#pragma once

#include "platform/postgres/result.h"
#include "platform/values/variant.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

#include <utility>
#include <vector>

namespace visit_history {

/// Elements and their texts, escaped. The names are the document's own, in ASCII: a history of hundreds of visits
/// writes tens of thousands of them.
class XmlText {
public:
    /// With a date, the element carries it as its attribute "data".
    XmlText& Open(const char* name, const QString& date = {});
    XmlText& Close(const char* name);
    XmlText& Leaf(const char* name, const Variant& value);
    XmlText& Raw(const QString& markup);
    const QString& Text() const { return text_; }

private:
    QString text_;
};

/// A time stamp of the database as the wall clock read it. Taken from the value without a time zone: making a
/// QDateTime of each of a history's thousands asks the C library for the zone's rules every time.
struct Moment {
    /// Invalid for no value.
    QDate day;
    QTime time;
};
Moment MomentOf(const Variant& value);

/// "yyyyMMddhhmm", by which the dated parts of the document are sorted.
QString Stamp(const Moment& moment);
QString Stamp(QDate day);
/// "hh:mm"; empty for no time.
QString ShortTime(const Moment& moment);

/// Array literals for a bound parameter: "{1,2}" and "{"a","b"}".
QString IntArray(const std::vector<int>& ids);
QString TextArray(const QStringList& texts);

/// The bounds of a period as the statements take them: the first day's midnight and the midnight after the last day;
/// null for no bound.
Variant PeriodStart(QDate firstDay);
Variant PeriodEnd(QDate lastDay);

/// Parts of the document with the stamps by which they are sorted.
using Dated = std::vector<std::pair<QString, QString>>;

/// The fragments of one section, by visit.
using ByVisit = QHash<int, QString>;

/// One line of a prescription as the element "lek".
QString DrugLine(const db::Row& row);

} // namespace visit_history
