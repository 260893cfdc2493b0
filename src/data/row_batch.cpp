#include "data/row_batch.h"

#include "platform/postgres/db.h"

db::RowBatch::RowBatch(QString statement, int columns, int size)
    : statement_(std::move(statement)), columns_(columns), size_(size)
{
}

void db::RowBatch::Add(std::initializer_list<Variant> row)
{
    Q_ASSERT(row.size() == columns_.size());
    auto column = columns_.begin();
    for (const Variant& value : row)
        (column++)->push_back(value);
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
    pending_ = 0;
    Run(statement);
}
