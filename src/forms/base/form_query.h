// How a form's query is tied to its keys and to its master row.
#pragma once

#include "data/datasets/dataset_manager.h"

class TfBFDSets;

/// A further dataset of a form, with the source that its controls bind to: `Grid{...}.Source(phones_)`.
class Detail : public Dataset {
public:
    using Dataset::Dataset;
    operator DataSource&() { return source; }

    DataSource source{this};
};

/// What TfBFDSets::Query returns, to go on in the same statement.
class FormQuery {
public:
    FormQuery(TfBFDSets& form, Dataset& dataset) : form_(form), dataset_(dataset) {}

    /// The parameter gets a key of the form or, in a detail, a field of the master. So does `field`, if given, in
    /// every row when the data are accepted.
    FormQuery& Link(const QString& param, const MasterValue& from, const QString& field = {},
                    std::function<bool(Dataset&)> fillsRow = {});
    /// The row's identifier. A new row gets it from `sequence`, if given, when the data are accepted. That of the
    /// master then becomes the form's key 0 and its result value.
    FormQuery& Id(const QString& field, const QString& sequence = {});
    /// The table to write to, where it is not the first after FROM.
    FormQuery& Table(const QString& table);
    /// Rows are found by these columns alone ("a;b"), so that only a vanished row is a conflict.
    FormQuery& UpdateByKey(const QString& keyFields);
    /// For a list that can hold a whole register.
    FormQuery& FetchOnDemand();

private:
    Dataset* LinkedDataset() const;

    TfBFDSets& form_;
    Dataset& dataset_;
};
