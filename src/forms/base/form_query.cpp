#include "forms/base/form_query.h"

#include "forms/base/data_form_internals.h"

Dataset* FormQuery::LinkedDataset() const
{
    return &dataset_ == &form_.dsetMain ? nullptr : &dataset_;
}

FormQuery& FormQuery::Link(const QString& param, const MasterValue& from, const QString& field,
                           std::function<bool(Dataset&)> fillsRow)
{
    form_.datamgrMain.AddLink({.dataset = LinkedDataset(),
                               .param = param,
                               .field = field,
                               .master = from,
                               .fillsRow = std::move(fillsRow)});
    return *this;
}

FormQuery& FormQuery::Id(const QString& field, const QString& sequence)
{
    form_.d_->ids.push_back({&dataset_, field, sequence});
    if (!LinkedDataset())
        form_.datamgrMain.AddLink({.field = field, .master = Key{0}, .fieldReverse = true});
    return *this;
}

FormQuery& FormQuery::Table(const QString& table)
{
    dataset_.provider.tableName = table;
    return *this;
}

FormQuery& FormQuery::UpdateByKey(const QString& keyFields)
{
    dataset_.UpdateByKey(keyFields);
    return *this;
}

FormQuery& FormQuery::FetchOnDemand()
{
    dataset_.SetFetchOnDemand();
    return *this;
}
