#include "data/row_batch.h"

#include "platform/postgres/db.h"

db::RowBatch::RowBatch(QString statement, int columns, int size)
    : statement_(std::move(statement)), columns_(columns), size_(size)
{
}

namespace {

template <class Row>
void AddTo(std::vector<Variant::List>& columns, const Row& row)
{
    Q_ASSERT(row.size() == columns.size());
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
    pending_ = 0;
    Run(statement);
}
