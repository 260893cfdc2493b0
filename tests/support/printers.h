// How GoogleTest shows our values when an expectation fails. Part of every test's precompiled header.
#pragma once

#include <iosfwd>

class Decimal;
class QByteArray;
class QDate;
class QDateTime;
class QString;
class QTime;
class Variant;

void PrintTo(const Decimal& value, std::ostream* out);
void PrintTo(const QByteArray& value, std::ostream* out);
void PrintTo(const QDate& value, std::ostream* out);
void PrintTo(const QDateTime& value, std::ostream* out);
void PrintTo(const QString& value, std::ostream* out);
void PrintTo(const QTime& value, std::ostream* out);
void PrintTo(const Variant& value, std::ostream* out);

std::ostream& operator<<(std::ostream& out, const QString& text);
