/*
 * Turns values into readable text for failed expectations; dates and times go through Variant, so
 * they appear as the literals db::Literal writes.
 */
#include "support/printers.h"

#include "platform/postgres/sql_text.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

// Line ends are shown as \r and \n, so that strings differing only in them can be told apart.
// replace() works in place, hence the copy.
void PrintTo(const QString& value, std::ostream* out)
{
    *out << '"' << QString(value).replace('\r', "\\r").replace('\n', "\\n") << '"';
}

void PrintTo(const QByteArray& value, std::ostream* out)
{
    *out << testing::PrintToString(value.toStdString());
}

void PrintTo(const Variant& value, std::ostream* out)
{
    // Both kinds are picked out first, so db::Literal gets neither.
    if (value.IsUnassigned())
        *out << "unassigned";
    else if (value.GetKind() == Variant::Kind::Handle)
        *out << "a handle";
    else
        *out << db::Literal(value);
}

void PrintTo(const Decimal& value, std::ostream* out)
{
    *out << value.ToPlainString();
}

void PrintTo(const QDate& value, std::ostream* out)
{
    PrintTo(Variant(value), out);
}

void PrintTo(const QDateTime& value, std::ostream* out)
{
    PrintTo(Variant(value), out);
}

void PrintTo(const QTime& value, std::ostream* out)
{
    PrintTo(Variant(value), out);
}
