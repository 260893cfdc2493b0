// The entries of the register books, as the lists show them and the printouts print them.
#pragma once

#include "platform/postgres/statement.h"

#include <QDate>

namespace TKsiega {

struct BookKind {
    /// ksiega.k_typu_ks
    const char* code;
    const char* title;
    /// What its column "opis" holds.
    const char* subject;
    const char* dateFormat = "yyyy-mm-dd hh:nn";
    /// An entry has a day of discharge.
    bool isOfStays = false;
};

extern const BookKind kAdmissionsBook;
extern const BookKind kProceduresBook;
extern const BookKind kMainBook;
extern const BookKind kAmbulanceBook;

/// What is left empty does not narrow it; both days belong to it.
struct BookExcerpt {
    QDate from = {};
    QDate to = {};
    QString book = {};
};

/// In the order of time.
db::Statement EntriesQuery(const BookKind& kind, const BookExcerpt& excerpt);

} // namespace TKsiega
