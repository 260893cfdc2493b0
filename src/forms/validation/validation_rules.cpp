/*
 * Reads the active rules with their conditions in one query and keeps them, along with the field
 * and operator lists for the editors, until logout. ValidationRules hands out copies, whereas the
 * two lists are shared datasets on which each call sets a new filter. Whatever is missing is
 * loaded at the first request.
 */
#include "forms/validation/validation_rules.h"

#include "core/session_events.h"
#include "data/db.h"
#include "platform/dataset/dataset.h"

#include <QRegularExpression>

namespace {

struct Caches {
    // Unset means not yet read; an empty vector means that there are no active rules and is not
    // read again.
    std::optional<std::vector<ValidationRule>> rules;
    Dataset fields{"FieldCache"};
    Dataset operators{"OperatorCache"};

    /// The next user may log on to another database.
    Subscription logout = LoggingOut().Subscribe([this] {
        rules.reset();
        fields.Close();
        operators.Close();
    });
};

Caches& Shared()
{
    // Created at the first call, which is also when the subscription to logging out begins.
    static Caches caches;
    return caches;
}

RuleCondition ReadCondition(const db::Row& row)
{
    // Bracket counts are stored as text; an empty one becomes 0 through toInt.
    return {
        .connector = row["warunek"].AsString().trimmed().toUpper(),
        .opens = row["nawias_przed"].AsString().toInt(),
        .closes = row["nawias_po"].AsString().toInt(),
        .expression = row["wyrazenie"].AsString(),
        .fieldType = row["typ"].AsString(),
        .operatorCode = row["operator"].AsString(),
        .operatorTemplate = row["wyrazenie_op"].AsString(),
        .quote = static_cast<RuleCondition::Quote>(row["quote"].AsInt()),
        .value = row["wartosc"].AsString(),
        .date = row["wartosc_date"].AsDate(),
        .parameters = row["walidacja_param"].AsString(),
    };
}

Dataset& Filtered(Dataset& cache, const QString& sql, const QString& field, const QString& value)
{
    // The query runs only while the cache is closed. The filter changes on every call and applies
    // to whoever still holds the dataset from an earlier one.
    if (!cache.Active())
        cache.Open(sql);
    if (value.isEmpty())
        cache.SetFilter({});
    else
        cache.SetFilter(field, value);
    return cache;
}

} // namespace

void LoadValidationRules()
{
    std::vector<ValidationRule> rules;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT ww.*, w.waga, w.komunikat, p.typ, p.wyrazenie, o.quote, o.wyrazenie AS wyrazenie_op
          FROM wp_walidacja_warunek ww
          JOIN wp_walidacja w ON w.id = ww.id_walidacji
          JOIN wp_walidacja_pole p ON p.kod = ww.walidacja_pole AND p.kod_grupy = ww.kod_grupy
          JOIN wp_operator o ON o.kod = ww.operator AND o.typ = p.typ
         WHERE w.czy_aktywna = '1'
         ORDER BY ww.kod_grupy, w.waga, w.id, ww.kolejnosc)sql")) {
        const int id = row["id_walidacji"].AsInt();
        // Relies on the ORDER BY, which brings the conditions of a rule together: a new id starts
        // a new rule, and the same id adds to the last one.
        if (rules.empty() || rules.back().id != id)
            rules.push_back({id, row["kod_grupy"].AsString(), row["waga"].AsInt(), row["komunikat"].AsString()});
        rules.back().conditions.push_back(ReadCondition(row));
    }
    // Replaced only after all rows have been read, so a failed query leaves the earlier rules in
    // place.
    Shared().rules = std::move(rules);
}

std::vector<ValidationRule> ValidationRules(const QString& group)
{
    if (!Shared().rules)
        LoadValidationRules();
    // A copy, because the filtering below removes rules and the cache must keep those of all
    // groups.
    std::vector<ValidationRule> rules = *Shared().rules;
    std::erase_if(rules, [&](const ValidationRule& rule) { return !group.isEmpty() && rule.group != group; });
    return rules;
}

Dataset& GetValidationFieldCache(const QString& group)
{
    return Filtered(Shared().fields, R"sql(SELECT * FROM wp_walidacja_pole ORDER BY kod_grupy, nazwa)sql", "kod_grupy",
                    group);
}

Dataset& GetValidationOperatorCache(const QString& fieldType)
{
    return Filtered(Shared().operators, R"sql(SELECT * FROM wp_operator ORDER BY typ, nazwa)sql", "typ", fieldType);
}

bool IsIntegerOrParameter(const QString& token)
{
    // A number has to fill the whole token, so "12" matches and "1a" does not; the other form
    // needs a digit right after the s.
    static const QRegularExpression parameter(R"(^(\d+$|[sS]\d))");
    return parameter.match(token).hasMatch();
}
