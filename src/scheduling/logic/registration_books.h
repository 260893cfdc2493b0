// Where a registration stands in the register books when its cell moves to another unit.
#pragma once

#include <QString>

/// The book, year and number that a registration holds now; an empty book for none.
struct RegistrationBookEntry {
    QString book;
    int year = 0;
    int number = 0;
};

namespace TPF_Rezerwacje_FunDod {

/// After the visit's cell moved to `unit`: a visit gives its number back and takes the next one of the unit's
/// admissions book; a hospital stay is numbered anew in the unit's main book, which must exist. Nothing changes where
/// the book stays the same.
void MoveRegistrationToUnitBook(int visit, bool isStay, const QString& unit, const RegistrationBookEntry& current,
                                int year);

} // namespace TPF_Rezerwacje_FunDod
