/*
 * Writes a table into one string and reads it back, formats a postal code field, and has the
 * server total columns of a dataset's query. Cells carry no names, so the reading table needs the
 * same stored fields in the same order. For totals, the constructor starts the query and Wait
 * collects its result or error.
 */
#include "data/datasets/dataset_routines.h"

#include "core/identifiers.h"
#include "data/db.h"
#include "platform/dataset/row_walk.h"
#include "platform/postgres/sql_text.h"

namespace {

constexpr char16_t kFieldSeparator = u';';
constexpr char16_t kRowEnd = u'¦';
/// Written before a separator that is part of a value, and before itself.
constexpr char16_t kEscape = u'\\';

std::vector<Field*> StoredFields(const Dataset& table)
{
    std::vector<Field*> fields = table.Fields();
    std::erase_if(fields, [](const Field* field) { return field->Kind() == FieldKind::Calculated; });
    return fields;
}

bool IsSpecial(QChar character)
{
    return character == kFieldSeparator || character == kRowEnd || character == kEscape;
}

// The value a;b is written as a\;b, and a lone backslash is doubled.
QString Escaped(const QString& value)
{
    QString text;
    for (const QChar character : value) {
        if (IsSpecial(character))
            text += QChar(kEscape);
        text += character;
    }
    return text;
}

std::vector<QStringList> SplitRows(const QString& text)
{
    const QStringList emptyRow{QString()};
    std::vector<QStringList> rows(1, emptyRow);
    for (qsizetype at = 0; at < text.size(); ++at) {
        // An escape mark before an ordinary character, or at the very end, is kept as text: C:\dir
        // stays whole, while \; yields a plain semicolon.
        if (text[at] == kEscape && at + 1 < text.size() && IsSpecial(text[at + 1]))
            rows.back().last() += text[++at];
        else if (text[at] == kFieldSeparator)
            rows.back() << QString();
        else if (text[at] == kRowEnd)
            rows.push_back(emptyRow);
        else
            rows.back().last() += text[at];
    }
    // Each written row ends with a mark, so two rows split into three, the last one empty. Empty
    // text likewise gives no rows.
    if (rows.back().join(QChar(kFieldSeparator)).trimmed().isEmpty())
        rows.pop_back();
    return rows;
}

} // namespace

Variant GetFieldNewOrOldValue(const Field& field)
{
    return field.Value().Or("");
}

QString MemTableToText(Dataset& table)
{
    const std::vector<Field*> fields = StoredFields(table);
    QString text;
    for (const DataRow row : table) {
        QStringList cells;
        for (const Field* field : fields) {
            // Null and an empty text both become an empty cell, which MemTableFromText skips,
            // passing no value for that field.
            const Variant value = row.Value(*field);
            cells << (value.HasValue() ? Escaped(db::ServerText(value)) : QString());
        }
        text += cells.join(QChar(kFieldSeparator)) + QChar(kRowEnd);
    }
    return text;
}

void MemTableFromText(Dataset& table, const QString& text)
{
    const ControlsOff controlsOff(table);
    table.Open();
    table.EmptyDataset();
    const std::vector<Field*> fields = StoredFields(table);
    for (const QStringList& cells : SplitRows(text)) {
        NamedValues values;
        for (qsizetype i = 0; i < std::min<qsizetype>(cells.size(), std::ssize(fields)); ++i)
            if (!cells[i].isEmpty())
                values.push_back({fields[i]->Name(), cells[i]});
        table.AppendRow(values);
    }
    // Without this the loaded rows would count as pending inserts.
    table.MergeChangeLog();
    table.First();
}

void FormatPostalCodeField(Field& field)
{
    field.SetIfChanged(FormatPostalCode(field.AsString()));
}

namespace {

/// The query without the order of its rows, which sums do not need, unless a limit makes the order choose them.
QString Unordered(const QString& sql)
{
    using Kind = db::SqlToken::Kind;
    static const QStringList limitingWords{"LIMIT", "OFFSET", "FETCH", "FOR"};
    // Depth goes up at ( and down at ), so an ORDER inside a subquery or window is passed over.
    // SELECT a FROM t ORDER BY a loses its last three words; with LIMIT 5 after them, the text
    // comes back whole.
    qsizetype order = -1;
    int depth = 0;
    for (const db::SqlToken& token : db::ScanSql(sql)) {
        if (token.kind == Kind::Symbol)
            depth += (token.text == u"(") - (token.text == u")");
        else if (token.kind == Kind::Word && depth == 0) {
            if (token.text.compare(u"ORDER", Qt::CaseInsensitive) == 0)
                order = token.position;
            else if (limitingWords.contains(token.text, Qt::CaseInsensitive))
                return sql;
        }
    }
    return order < 0 ? sql : sql.left(order);
}

} // namespace

SumsAhead::SumsAhead(const Dataset& dataset, const QStringList& columns)
    : columns_(columns), row_(std::make_shared<std::optional<db::Row>>())
{
    QStringList sums;
    for (const QString& column : columns)
        sums << QString("coalesce(sum(%1), 0) AS %1").arg(column);
    db::Statement query = dataset.Query();
    // One arg call fills both places, so a %1 inside the query text is not replaced in turn.
    query.text = QString(R"frag(SELECT %1 FROM (%2) rows)frag").arg(sums.join(", "), Unordered(query.text));
    // The task shares ownership of row_, so it has somewhere to write even if this object is gone
    // first.
    ahead_ = db::DefaultConnection().RunAhead([query = std::move(query), row = row_] { *row = db::FirstRow(query); });
}

const std::map<QString, Decimal>& SumsAhead::Wait()
{
    // Totals and failure are both kept: later calls return the same totals or raise the same error
    // without waiting again.
    if (!sums_ && !failure_) {
        try {
            ahead_.Wait();
            std::map<QString, Decimal> totals;
            for (const QString& column : columns_)
                totals[column] = row_ && *row_ ? (**row_)[column].AsDecimal() : Decimal();
            sums_ = std::move(totals);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
    if (failure_)
        std::rethrow_exception(failure_);
    return *sums_;
}
