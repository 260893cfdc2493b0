// The validation rules that administrators keep in the database, read once and shared by all engines and editors.
#pragma once

#include <QDate>
#include <QString>

#include <vector>

class Dataset;

struct RuleCondition {
    enum class Quote { Raw, Literal, List };

    /// "AND" or "OR": joins it to the condition before it.
    QString connector;
    int opens;
    int closes;
    /// "{alias.field}", or SQL that holds such references.
    QString expression;
    QString fieldType;
    QString operatorCode;
    /// SQL in which {L} is the expression, {R} the value, {0} a line of the parameters and {s0} that line as raw SQL.
    QString operatorTemplate;
    Quote quote;
    QString value;
    QDate date;
    QString parameters;

    bool IsDate() const { return fieldType == "Date" || fieldType == "DateTime"; }
};

/// A rule is broken when its conditions hold.
struct ValidationRule {
    int id;
    QString group;
    int weight;
    QString message;
    std::vector<RuleCondition> conditions = {};
};

/// The active rules of the group, or of all groups for an empty name; in each group the hard ones come first.
std::vector<ValidationRule> ValidationRules(const QString& group);
/// To be called after a rule has been saved.
void LoadValidationRules();

// For the editors of rules. An empty group or type gives all rows.
Dataset& GetValidationFieldCache(const QString& group);
Dataset& GetValidationOperatorCache(const QString& fieldType);

/// Whether a token of an operator's template names a line of the parameters: "0" or "s0".
bool IsIntegerOrParameter(const QString& token);
