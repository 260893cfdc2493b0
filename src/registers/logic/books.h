// The clinic's register books, and the numbering of their entries.
#pragma once

#include <QString>

namespace TKsiega {

// The kinds of book.
inline constexpr auto kAdmissions = "AMB";
inline constexpr auto kMain = "GLO";
inline constexpr auto kProcedures = "ZAB";
inline constexpr auto kAmbulance = "RAT";
inline constexpr auto kNoKind = "XXX";

/// Stands where an entry must name a book but belongs to none.
inline constexpr auto kPlaceholderBook = "XXXXXX";

/// Empty when the unit keeps no book of that kind.
QString GetBookOfUnit(const QString& kind, const QString& unit);
/// The number on the book's cover.
QString GetBookNumber(const QString& book);

/// The highest number plus one, or a lower one that was released; 0 when there is no such book. Locks the book until
/// the transaction ends, so draw the number in the transaction that stores the entry.
int GetNextNumber(const QString& book, int year);
/// -1 when the book has no entry.
int GetLastNumber(const QString& book, int year);
bool IsNumberUsed(int year, int number, const QString& book);
/// Lets a later entry have the number.
void ReleaseNumber(const QString& book, int year, int number);

} // namespace TKsiega
