// Checks the records that a form is about to save against the stored rules of a group.
//
//     TWalidacja rules("gabinet");
//     if (rules.Add("chor_rozp", diagnoses).Validate())
//         Tell(rules.Results().front());
#pragma once

#include "platform/dataset/data_source.h"
#include "platform/values/error.h"

#include <list>

struct ValidationRule;

/// A rule refers to an alias or a field that the engine was not given.
class EWalidacjaFieldNotFoundException : public Error {
public:
    using Error::Error;
};

struct TWalidacjaResult {
    /// 0 when the rules could not be run; the message then says why.
    int validationId = 0;
    int weight = 0;
    QString message;

    /// A hard error forbids saving; anything else only warns.
    bool IsHard() const { return weight < 1; }
    bool operator==(const TWalidacjaResult&) const = default;
};
using TWalidacjaResults = std::vector<TWalidacjaResult>;

/// Of the results with the same message and weight, the last one stays.
void RemoveDuplicates(TWalidacjaResults& results);

class TWalidacja {
public:
    explicit TWalidacja(QString group = {}) : group_(std::move(group)) {}

    void SetGroup(const QString& group) { group_ = group; }
    /// Of several datasets under one alias, a rule reads the first that has its field.
    TWalidacja& Add(const QString& alias, Dataset& dataset);
    /// The rules are checked for each row of this dataset, which is left on its last one.
    TWalidacja& AddWalked(Dataset& dataset);
    /// In the order in which they were added, without those that have been destroyed since.
    std::vector<Dataset*> DataSets(const QString& alias) const;

    /// True when a rule is broken. An error in a rule raises; one of the server becomes a hard result.
    bool Validate();
    /// Appends to `results` in place of the engine's own.
    bool ValidateInto(TWalidacjaResults& results);
    const TWalidacjaResults& Results() const { return results_; }
    /// The statement of the last validation.
    QString GetSqlText() const { return lines_.join(' '); }

    /// With no row to walk, the rules are checked once.
    bool walkOnEmpty = true;
    /// The walked datasets move in step; otherwise as nested loops, the last one innermost.
    bool walkAtOnce = true;
    /// Otherwise a rule whose SQL names a missing alias or field is passed over.
    bool notFoundError = true;

    /// Asked whenever a rule reads the dataset; true passes the rule over for the current rows.
    Event<bool(Dataset&)> onValidate;
    /// True leaves the row out of a count, a sum or another aggregate.
    Event<bool(Dataset&, const DataRow&)> onAggregate;

private:
    struct Aliased {
        Aliased(QString name, Dataset& dataset) : alias(std::move(name)), source(&dataset) {}
        QString alias;
        DataSource source;
    };

    void BuildLines(const std::vector<ValidationRule>& rules);
    void AddLine(const std::vector<ValidationRule>& rules);
    TWalidacjaResults RunLines(const std::vector<ValidationRule>& rules) const;

    QString group_;
    std::list<Aliased> datasets_;
    std::list<DataSource> walked_;
    QStringList lines_;
    TWalidacjaResults results_;
};
