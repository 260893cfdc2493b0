/*
 * Gathers rows column by column and sends them as one statement with an array for each column. Add
 * flushes when the batch reaches its size, so with 1000 the thousandth row sends it; the caller
 * must call Flush for the rest.
 */
#include "data/row_batch.h"

#include "platform/postgres/db.h"
#include "platform/values/error.h"

db::RowBatch::RowBatch(QString statement, int columns, int size)
    : statement_(std::move(statement)), columns_(columns), size_(size)
{
}

namespace {

template <class Row>
void AddTo(std::vector<Variant::List>& columns, const Row& row)
{
    // A row of another width would move the values of every later row into a neighbour's column.
    if (row.size() != columns.size())
        throw Error(QString("Liczba wartości wiersza (%1) nie zgadza się z liczbą kolumn paczki (%2).")
                        .arg(row.size())
                        .arg(columns.size()));
    // The widths are equal here, so the iterator cannot run past the last column.
    auto column = columns.begin();
    for (const Variant& value : row)
        (column++)->push_back(value);
}

} // namespace

void db::RowBatch::Add(std::initializer_list<Variant> row)
{
    AddTo(columns_, row);
    if (++pending_ >= size_)
        Flush();
}

void db::RowBatch::Add(const std::vector<Variant>& row)
{
    AddTo(columns_, row);
    if (++pending_ >= size_)
        Flush();
}

void db::RowBatch::Flush()
{
    if (pending_ == 0)
        return;
    Statement statement;
    statement.text = statement_;
    for (Variant::List& column : columns_) {
        statement.params.Add(Variant(std::move(column)));
        column = {};
    }
    // Emptied before the statement runs, so a later Flush cannot send these rows again.
    pending_ = 0;
    Run(statement);
}
