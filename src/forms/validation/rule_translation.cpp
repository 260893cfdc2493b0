/*
 * Builds one bracketed SQL expression from a rule's conditions, read against the rows on which the
 * engine's datasets now stand. A plain comparison of a single reference is settled here and enters
 * the SQL as 1=1 or 1=0; other conditions have their operator's template filled in by
 * TemplateFiller. A false condition that settles the whole rule ends the work early with no SQL.
 * RuleSkipped does the same from deep inside the reading of a field, so it must not escape
 * RuleToSql.
 */
#include "forms/validation/rule_translation.h"

#include "core/text/sql_literals.h"
#include "data/datasets/aggregates.h"
#include "forms/validation/validation.h"
#include "platform/postgres/sql_text.h"

#include <QRegularExpression>

namespace {

/// The engine's onValidate has asked to pass the rule over.
struct RuleSkipped {};

QString Complaint(const QString& what, const QString& reference)
{
    return "Błąd w wyrażeniu walidacji, " + what + ": " + reference;
}

// --- References: alias.field, alias.field.aggregate or alias.field.aggregate.match

Field& ReferredField(const QString& reference, const TWalidacja& engine)
{
    const QString alias = reference.section('.', 0, 0);
    const QString name = reference.section('.', 1, 1);
    if (alias.isEmpty() || name.isEmpty())
        throw Error(Complaint("niewłaściwe wyrażenie", reference));
    const std::vector<Dataset*> datasets = engine.DataSets(alias);
    if (datasets.empty())
        throw EWalidacjaFieldNotFoundException(Complaint("zbiór danych nie jest dodany", reference));

    // The search stops short of the last dataset, so that one is taken when no earlier one has the
    // field, and the checks below then report on it. With two datasets just the first is tested.
    // The list must not be empty here, as end() - 1 would be invalid.
    const Dataset& dataset =
        **std::find_if(datasets.begin(), datasets.end() - 1, [&](Dataset* each) { return each->FindField(name); });
    // This is a plain Error, so FillTemplate does not turn it into a skipped rule as it may do
    // with a missing field.
    if (!dataset.Active())
        throw Error(Complaint("zbiór danych nie jest otwarty", reference));
    if (!dataset.FindField(name))
        throw EWalidacjaFieldNotFoundException(Complaint("pole nie znalezione w zbiorze danych", reference));
    return *dataset.FindField(name);
}

Field& FieldToCheck(const QString& reference, const TWalidacja& engine)
{
    Field& field = ReferredField(reference, engine);
    // The exception drops the whole rule, not just this condition, since RuleToSql catches it
    // around its loop.
    if (engine.onValidate(field.Owner()))
        throw RuleSkipped();
    return field;
}

bool IsAggregate(const QString& reference)
{
    return !reference.section('.', 2, 2).isEmpty();
}

Variant GetExpressionValue(const QString& reference, const TWalidacja& engine)
{
    static const QHash<QString, Aggregate> kinds{{"rows", Aggregate::Rows}, {"count", Aggregate::Count},
                                                 {"sum", Aggregate::Sum},   {"max", Aggregate::Max},
                                                 {"min", Aggregate::Min},   {"exists", Aggregate::Exists}};
    Field& field = FieldToCheck(reference, engine);
    if (!IsAggregate(reference))
        return field.Value();
    const auto kind = kinds.find(reference.section('.', 2, 2).toLower());
    if (kind == kinds.end())
        throw Error(Complaint("operacja nie jest obsługiwana", reference));
    // Takes all that follows the third dot, so a match may hold dots itself: "a.b.count.5.10"
    // matches "5.10". Without a match the current row's own value is used.
    const QString match = reference.section('.', 3);
    return AggregateField(field.Owner(), field.Name(), *kind, match.isEmpty() ? field.Value() : Variant(match),
                          [&](const DataRow& row) { return !engine.onAggregate(field.Owner(), row); });
}

// --- Conditions that need no server

bool CompareValues(const QString& operatorCode, const QString& left, const QString& right)
{
    if (operatorCode == "EQ")
        return left == right;
    bool listed = false;
    // An empty item ends the list, so of "A,,B" only A is compared. An empty value therefore lists
    // nothing: IN is false and N_IN true.
    for (const QString& item : right.split(',')) {
        if (item.isEmpty())
            break;
        listed |= item.trimmed() == left;
    }
    // Serves both operators. For "B" against "A, B" listed is true, which makes IN true and N_IN
    // false.
    return listed == (operatorCode == "IN");
}

std::optional<bool> EvaluateSimpleCondition(const RuleCondition& condition, const QString& group,
                                            const TWalidacja& engine)
{
    // The braces must enclose the whole expression and hold a dot: "{a.b}" is compared here,
    // "{a.b} + 1" is left to the server. Without a match captured(1) is empty.
    static const QRegularExpression loneReference(R"(^\{([^{}]*\.[^{}]*)\}$)");
    const QString reference = loneReference.match(condition.expression).captured(1);
    const QString& code = condition.operatorCode;
    if (reference.isEmpty() || (code != "EQ" && code != "IN" && code != "N_IN"))
        return std::nullopt;

    const QString value = condition.value.trimmed();
    // A settlement is checked against all the procedures of its visit, not only the current one.
    if (group == "rozliczenia" && reference == "procedury.kod_proc") {
        // ReferredField does not ask onValidate, unlike the reading below. One row that satisfies
        // the comparison is enough.
        const Field& field = ReferredField(reference, engine);
        const auto holds = [&](const DataRow& row) { return CompareValues(code, row.Value(field).AsString(), value); };
        return field.Owner().Find(holds).has_value();
    }
    // A missing alias or field raises from here whatever notFoundError says, because only
    // FillTemplate looks at that flag.
    const Variant left = GetExpressionValue(reference, engine);
    // Both sides become ISO text such as "2013-12-31", so they can be compared as strings.
    if (condition.IsDate())
        return CompareValues(code, left.AsDate().toString(Qt::ISODate), condition.date.toString(Qt::ISODate));
    return CompareValues(code, left.AsString().trimmed(), value);
}

/// Whether the rule cannot hold once this condition, which ends outside all brackets, is false.
bool DecidesAlone(const std::vector<RuleCondition>& conditions, size_t index)
{
    // A false answer merely lets the translation go on, so doubtful cases answer false. The first
    // condition's own connector is tested as well.
    if (conditions[index].connector != "AND")
        return false;
    int depth = 0;
    bool alternativeInBracket = false;
    for (size_t at = 0; at < conditions.size(); ++at) {
        const bool alternative = at > 0 && conditions[at].connector == "OR";
        // An OR outside all brackets, before or after the condition, offers another way for the
        // rule to hold.
        if (alternative && depth <= 0)
            return false;
        // Remembers an OR in the bracket that is still open at the condition, and forgets it once
        // the depth is back at 0. In A AND (B OR C AND D) a false D leaves B, so D does not
        // decide; in (A OR B) AND C a false C does.
        if (at <= index)
            alternativeInBracket = depth > 0 && (alternativeInBracket || alternative);
        depth += conditions[at].opens - conditions[at].closes;
    }
    return !alternativeInBracket;
}

// --- Conditions for the server

QString SqlCast(const QString& fieldType)
{
    static const QHash<QString, QString> types{{"Float", "DOUBLE PRECISION"},
                                               {"FMTBCD", "DOUBLE PRECISION"},
                                               {"Integer", "INTEGER"},
                                               {"Date", "DATE"},
                                               {"DateTime", "TIMESTAMP"}};
    // A type that is not in the table is compared as TEXT.
    return "::" + types.value(fieldType, "TEXT");
}

QString ComparedValue(const RuleCondition& condition)
{
    // Escaping comes before the delimiting quotes are added, so that those are not escaped as
    // well.
    QString text = EscapeSqlQuotes(condition.IsDate() ? condition.date.toString(Qt::ISODate) : condition.value);
    switch (condition.quote) {
    case RuleCondition::Quote::Raw: return text;
    case RuleCondition::Quote::Literal: return '\'' + text + '\'' + SqlCast(condition.fieldType);
    // "A,B" becomes 'A','B'::TEXT; the cast stands after the last item only.
    case RuleCondition::Quote::List: return '\'' + text.replace(',', "','") + '\'' + SqlCast(condition.fieldType);
    }
    // ReadCondition casts the stored number to Quote unchecked, so an unknown one ends up here.
    throw Error("Nieobsługiwany rodzaj parametru: " + QString::number(static_cast<int>(condition.quote)));
}

/// Replaces the tokens of an operator's template, inner ones first. What comes from the rule is searched for further
/// tokens; what comes from a dataset never is, since anybody may have typed it.
class TemplateFiller {
public:
    TemplateFiller(const RuleCondition& condition, const TWalidacja& engine) : condition_(condition), engine_(engine) {}

    QString Fill()
    {
        Scan(condition_.operatorTemplate, 0);
        return sql_;
    }

private:
    void Scan(const QString& text, int depth)
    {
        for (const QChar character : text) {
            if (character == '}' && !openings_.empty()) {
                const QString token = sql_.mid(openings_.back() + 1);
                sql_.truncate(openings_.takeLast());
                ResolveOperatorToken(token, depth);
                continue;
            }
            if (character == '{')
                openings_ << sql_.size();
            sql_ += character;
        }
    }

    void ResolveOperatorToken(const QString& token, int depth)
    {
        constexpr int kDeepest = 16; // Only a token that leads back to itself gets so far.
        if (depth > kDeepest)
            throw Error(Complaint("niewłaściwe wyrażenie", token));
        if (token == "R")
            Scan(ComparedValue(condition_), depth + 1);
        else if (token == "L")
            Scan('(' + condition_.expression + ')', depth + 1);
        else if (IsIntegerOrParameter(token))
            Scan(token[0].isDigit() ? EscapeSqlQuotes(Parameter(token.toInt())) : Parameter(token[1].digitValue()),
                 depth + 1);
        else if (IsAggregate(token))
            sql_ += AggregateText(GetExpressionValue(token, engine_));
        else
            sql_ += ValueToSqlCast(FieldToCheck(token, engine_));
    }

    QString Parameter(int line) const { return QString(condition_.parameters).remove('\r').section('\n', line, line); }

    QString AggregateText(const Variant& value) const
    {
        // An odd number of quotes so far means that the template has opened a literal around the
        // token, as in '{x.y.max}'. The value then goes in without quotes of its own, as it does
        // inside an outer token that is still open.
        const bool quotedByRule = sql_.count('\'') % 2 == 1;
        if (quotedByRule || !openings_.empty())
            return EscapeSqlQuotes(value.IsNumber() ? db::ServerText(value) : value.AsString());
        return ' ' + db::Literal(value); // The blank keeps a minus from joining another into a comment.
    }

    const RuleCondition& condition_;
    const TWalidacja& engine_;
    QString sql_;
    // Positions in sql_ of the opening braces not yet closed, the innermost last.
    QList<qsizetype> openings_;
};

QString FillTemplate(const RuleCondition& condition, const TWalidacja& engine)
{
    try {
        return TemplateFiller(condition, engine).Fill();
    } catch (const EWalidacjaFieldNotFoundException&) {
        // Only a missing alias or field can be passed over; other errors reach the caller.
        if (engine.notFoundError)
            throw;
        throw RuleSkipped();
    }
}

} // namespace

std::optional<QString> RuleToSql(const ValidationRule& rule, const TWalidacja& engine)
{
    QString sql;
    int balance = 0;
    try {
        for (size_t index = 0; index < rule.conditions.size(); ++index) {
            const RuleCondition& condition = rule.conditions[index];
            // Counted before the test below, so that a condition which closes the last bracket is
            // seen as ending outside.
            balance += condition.opens - condition.closes;
            const std::optional<bool> decided = EvaluateSimpleCondition(condition, rule.group, engine);
            // An undecided condition does not equal false, so one left to the server never ends
            // the rule here.
            if (decided == false && balance == 0 && DecidesAlone(rule.conditions, index))
                return std::nullopt;
            if (index > 0)
                sql += ' ' + condition.connector + ' ';
            const QString text = !decided ? FillTemplate(condition, engine) : *decided ? " 1=1 " : " 1=0 ";
            // The extra pair of brackets keeps an OR inside the condition's text from mixing with
            // the connectors: with opens 1 and closes 0 the text stands between "((" and ")".
            sql += QString(condition.opens + 1, '(') + text + QString(condition.closes + 1, ')');
        }
    } catch (const RuleSkipped&) {
        return std::nullopt;
    }
    // Evens out brackets that the rule left unbalanced: a balance of 1 adds ")" at the end, -1
    // adds "(" at the front.
    return QString(std::max(-balance, 0), '(') + sql + QString(std::max(balance, 0), ')');
}
