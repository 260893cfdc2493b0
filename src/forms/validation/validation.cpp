/*
 * Checks a group's rules with a single SQL statement. BuildLines moves the walked datasets through
 * their rows and AddLine writes one SELECT for each position, with the current values already in
 * it; RunLines then runs them all joined by UNION ALL. A cell that is not NULL holds the id of a
 * broken rule, which ResultOf turns into its message and weight.
 */
#include "forms/validation/validation.h"

#include "data/db.h"
#include "forms/validation/rule_translation.h"

namespace {

// All datasets move each time, and the walk goes on while at least one has a row left. Datasets of
// 3 and 2 rows give three rounds, the shorter one staying on its last row.
bool NextInStep(const std::vector<Dataset*>& datasets)
{
    bool moved = false;
    for (Dataset* dataset : datasets) {
        dataset->Next();
        moved |= !dataset->Eof();
    }
    return moved;
}

// Works like a counter: the last dataset moves first, and when it ends the one before it moves and
// those after it return to their first row. Datasets of 2 and 3 rows give six rounds.
bool NextNested(const std::vector<Dataset*>& datasets)
{
    for (auto outer = datasets.rbegin(); outer != datasets.rend(); ++outer) {
        (*outer)->Next();
        if (!(*outer)->Eof()) {
            std::for_each(datasets.rbegin(), outer, [](Dataset* inner) { inner->First(); });
            return true;
        }
    }
    return false;
}

TWalidacjaResult ResultOf(const std::vector<ValidationRule>& rules, const QString& id)
{
    for (const ValidationRule& rule : rules) {
        if (QString::number(rule.id) == id)
            return {rule.id, rule.weight, rule.message};
    }
    // Raised inside the try block of RunLines, so it too ends up as a result.
    throw Error("Nie udało się odnaleźć walidacji o identyfikatorze: " + id);
}

} // namespace

void RemoveDuplicates(TWalidacjaResults& results)
{
    for (auto result = results.begin(); result != results.end();) {
        const bool repeated = std::any_of(result + 1, results.end(), [&](const TWalidacjaResult& later) {
            return later.message == result->message && later.weight == result->weight;
        });
        result = repeated ? results.erase(result) : result + 1;
    }
}

TWalidacja& TWalidacja::Add(const QString& alias, Dataset& dataset)
{
    datasets_.emplace_back(alias, dataset);
    return *this;
}

TWalidacja& TWalidacja::AddWalked(Dataset& dataset)
{
    walked_.emplace_back(&dataset);
    return *this;
}

std::vector<Dataset*> TWalidacja::DataSets(const QString& alias) const
{
    std::vector<Dataset*> found;
    for (const Aliased& entry : datasets_) {
        // GetDataset is null once the dataset has been destroyed. Aliases match regardless of
        // case.
        if (entry.source.GetDataset() && entry.alias.compare(alias, Qt::CaseInsensitive) == 0)
            found.push_back(entry.source.GetDataset());
    }
    return found;
}

bool TWalidacja::Validate()
{
    return ValidateInto(results_);
}

bool TWalidacja::ValidateInto(TWalidacjaResults& results)
{
    // Validate passes results_ itself, so it has to be emptied before anything is appended.
    results_.clear();
    lines_.clear();
    const std::vector<ValidationRule> rules = ValidationRules(group_);
    BuildLines(rules);
    // Kept apart so that the return value speaks of this run alone, not of what the caller's list
    // already held.
    const TWalidacjaResults found = lines_.isEmpty() ? TWalidacjaResults() : RunLines(rules);
    results.insert(results.end(), found.begin(), found.end());
    return !found.empty();
}

void TWalidacja::BuildLines(const std::vector<ValidationRule>& rules)
{
    std::vector<Dataset*> walked;
    for (const DataSource& source : walked_) {
        Dataset* dataset = source.GetDataset();
        if (!dataset || !dataset->Active())
            continue;
        dataset->First();
        // An empty dataset is left out of the walk and does not hold up the others.
        if (!dataset->IsEmpty())
            walked.push_back(dataset);
    }
    if (walked.empty() && !walkOnEmpty)
        return;
    // The first rows are already current, so a line is added before moving. With nothing to walk,
    // both functions return false and the loop runs once.
    do
        AddLine(rules);
    while (walkAtOnce ? NextInStep(walked) : NextNested(walked));
}

/// A line has a column for each rule, which holds the rule's id when the current rows break it.
void TWalidacja::AddLine(const std::vector<ValidationRule>& rules)
{
    QString columns;
    // UNION ALL needs the same number of columns in each line, so a rule without SQL still gets a
    // NULL. These may all stand at the end, since a cell is known by the id in it and not by its
    // place.
    QString padding;
    for (const ValidationRule& rule : rules) {
        if (const std::optional<QString> broken = RuleToSql(rule, *this))
            columns += ",CASE WHEN " + *broken +
                       QString(" THEN '%1'::VARCHAR(64) ELSE NULL::VARCHAR(64) END\r\n").arg(rule.id);
        else
            padding += ", NULL::VARCHAR(64) \r\n";
    }
    // When no rule is left for the server, these rows need no line at all.
    if (!columns.isEmpty())
        lines_ << (lines_.isEmpty() ? "" : "UNION ALL ") + ("SELECT NULL::VARCHAR(64)" + columns + padding + "\r\n");
}

TWalidacjaResults TWalidacja::RunLines(const std::vector<ValidationRule>& rules) const
{
    TWalidacjaResults found;
    try {
        db::Result answer;
        // A failed statement would otherwise leave the surrounding PostgreSQL transaction
        // unusable.
        db::UnderSavepoint([&] { answer = db::Rows(GetSqlText()); });
        for (const db::Row& row : answer) {
            for (int column = 0; column < answer.ColumnCount(); ++column) {
                if (row[column].HasValue())
                    found.push_back(ResultOf(rules, row[column].AsString()));
            }
        }
    } catch (const Error& error) {
        // The weight stays 0, which makes this a hard result.
        found.push_back({.message = error.Message()});
    }
    return found;
}
