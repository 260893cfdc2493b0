/*
 * Prints a register book as a table, with a centred line above it stating the book and period. The
 * rows come from EntriesQuery, run anew when the report is built, so the paper shows the entries
 * as they are then. The regulation layout turns the page and switches on extra columns.
 */
#include "registers/prints/book_print.h"

#include "core/activities/activity_data.h"
#include "data/db.h"
#include "platform/report/table.h"
#include "platform/values/format.h"
#include "registers/logic/books.h"

using namespace report;

namespace {

QString Describe(const TKsiega::BookExcerpt& excerpt)
{
    QStringList parts;
    if (!excerpt.book.isEmpty())
        parts << "księga nr " + TKsiega::GetBookNumber(excerpt.book);
    if (excerpt.from.isValid())
        parts << "od " + FormatDate(excerpt.from);
    if (excerpt.to.isValid())
        parts << "do " + FormatDate(excerpt.to);
    return parts.join(u' ');
}

// The keys must match those BookList::GetSelectionData writes, since the excerpt travels between
// the two by name.
TKsiega::BookExcerpt ExcerptOf(const TStructuredData& input)
{
    return {GetSelectionValue(input, "ksiega/od").AsDate(), GetSelectionValue(input, "ksiega/do").AsDate(),
            GetSelectionValue(input, "ksiega/idk_ksiegi").AsString()};
}

} // namespace

// The base is initialized before the members, hence the parameter layout rather than layout_. The
// kind is held by reference and must outlive the report, as the global kinds do.
TrKsiega::TrKsiega(const TKsiega::BookKind& kind, TKsiega::BookExcerpt excerpt, Layout layout)
    : TqrRapBase(kind.title, layout == Layout::Regulation ? Landscape(kA4) : kA4),
      kind_(kind),
      excerpt_(std::move(excerpt)),
      layout_(layout)
{
}

void TrKsiega::Build(Document& page)
{
    const bool full = layout_ == Layout::Regulation;
    page.Band(7).Text({}, Describe(excerpt_), Size(10) | kCentre);
    const std::vector<Column> columns{
        Column("Księga", 13),
        Column("Nr wpisu", 21),
        Column("Data", 26),
        Column("Wypis", 18).When(kind_.isOfStays),
        Column("Nazwisko i imię"),
        Column("PESEL", 21),
        Column("Data ur.", 18).When(full),
        Column("Adres", 42).When(full),
        Column("Komórka").When(full),
        Column(kind_.subject),
        Column("Realizujący", 28),
        Column("Podpis", 20).When(full),
    };
    Table entries(page, columns);
    // Cells are matched to columns by position. Each row supplies all twelve values, including
    // those for columns switched off by When, so a new column needs its value at the same place
    // here.
    for (const db::Row& row : db::Rows(TKsiega::EntriesQuery(kind_, excerpt_)))
        entries.Row({row["nr_ksiegi"], row["numer"], FormatDateTime(row["dt_od"].AsDateTime(), kind_.dateFormat),
                     row["dt_do"].AsDate(), row["pacjent"], row["pesel"], row["data_ur"], row["adres"], row["komorka"],
                     row["opis"], row["personel"], ""});
}

TrKsiegaRatMed::TrKsiegaRatMed(const TStructuredData& input)
    : TrKsiega(TKsiega::kAmbulanceBook, ExcerptOf(input), Layout::Regulation)
{
}
