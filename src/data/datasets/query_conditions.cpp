// Turns the fields of a filter record into SQL conditions.
#include "core/text/sql_literals.h"
#include "data/datasets/query_builder.h"
#include "platform/postgres/sql_text.h"

#include <QMap>

namespace {

// Limits the stem only; a number that makes the name unique comes on top.
constexpr int kParamNameLength = 10;

/// What the name of a filter field says.
struct FilterName {
    // "_U_p.nazwisko__LIKE" gives the fold "@@UPPER(", the column "p.nazwisko" and the operation
    // "LIKE". A name without "__" leaves column and operation empty.
    explicit FilterName(const Field& field) : bare(field.Name().trimmed())
    {
        for (const auto& [prefix, function] : {std::pair("_U_", "@@UPPER("), std::pair("_L_", "@@LOWER(")}) {
            // Once a fold is set no second prefix is taken off.
            if (fold.isEmpty() && bare.startsWith(prefix, Qt::CaseInsensitive)) {
                bare.remove(0, qstrlen(prefix));
                fold = function;
            }
        }
        if (bare.contains("__")) {
            column = bare.section("__", 0, 0);
            // Takes all that follows the first "__": "a__b__EQ" gives the operation "B__EQ", which
            // has no pattern and so no condition.
            operation = bare.section("__", 1).toUpper();
        }
    }

    bool IsColumn() const { return !column.isEmpty(); }
    bool IsTemplate() const { return !IsColumn() && bare.contains("_EXPR", Qt::CaseInsensitive); }
    // Such a name is a template too, since it contains "_EXPR"; that is why `FieldCondition`
    // expands it for the sort list.
    bool IsOrder() const { return !IsColumn() && bare.startsWith("ORDER_EXPR", Qt::CaseInsensitive); }
    bool IsList() const { return operation == u"IN" || operation == u"NIN"; }
    // The fold brings its opening bracket, so only the closing one is added.
    QString Folded(const QString& operand) const { return fold.isEmpty() ? operand : fold + operand + ")"; }

    QString bare;
    QString fold;
    QString column;
    QString operation;
};

/// `operands` are literals or parameters: one, or the elements of a list.
QString Comparison(const FilterName& name, const QString& column, QStringList operands)
{
    // The "%" of a pattern is joined on by the server, so the same text serves a literal and a
    // parameter.
    static const QMap<QString, QString> patterns{
        {"EQ", "%1=%2"},
        {"EQNZ", "%1=%2"},
        {"NE", "%1<>%2"},
        {"LT", "%1<%2"},
        {"LE", "%1<=%2"},
        {"GT", "%1>%2"},
        {"GE", "%1>=%2"},
        {"LIKE", "%1 LIKE %2||'%'"},
        {"ILIKE", "%1 ILIKE %2||'%'"},
        {"ICONTAINS", "%1 ILIKE '%' || %2||'%'"},
        {"IN", "%1 IN( %2)"},
        {"NIN", "%1 NOT IN( %2)"},
    };
    // An empty list or an unknown operation sets no condition, so it lets all rows through.
    if (operands.isEmpty() || !patterns.contains(name.operation))
        return {};
    for (QString& operand : operands)
        operand = name.Folded(operand);
    // Both go into one `arg` call, so a "%1" typed by the user stays text. "_U_nazwisko__LIKE"
    // with "kow" gives @@UPPER(nazwisko) LIKE @@UPPER('kow')||'%'.
    return patterns[name.operation].arg(name.Folded(column), operands.join(','));
}

// The field has three states: true asks for nulls, false for values, and a blank one never gets
// here, because `FieldCondition` returns first.
QString NullTest(const FilterName& name, const Field& field)
{
    return name.Folded(name.column) + (field.AsBool() ? " IS NULL" : " IS NOT NULL");
}

QStringList ListElements(const Field& field)
{
    const QString list = CommaListToQuotedList(field.AsString());
    // Splitting an empty text would give one empty element, and the list would then match empty
    // values instead of setting no condition.
    return list.isEmpty() ? QStringList() : list.split("','");
}

/// In a pattern a backslash would escape the character behind it, but the user means it as typed.
Variant OperandOf(const Field& field)
{
    const QString operation = FilterName(field).operation;
    // The ending covers both LIKE and ILIKE. A typed "%" or "_" is not escaped and keeps its
    // meaning in the pattern.
    const bool isPattern = operation.endsWith("LIKE") || operation == u"ICONTAINS";
    return isPattern && field.Value().IsText() ? Variant(field.AsString().replace('\\', "\\\\")) : field.Value();
}

QString LiteralOf(const Field& field)
{
    // Seconds are dropped: 14:07:30 is written as 14:7.
    if (field.Type() == FieldType::DateTime)
        return "'" + field.AsDateTime().toString("yyyy-MM-dd h:m") + "'";
    return field.Value().IsText() ? QuoteSqlLiteral(OperandOf(field).AsString()) : db::Literal(field.Value());
}

/// A template brings its own quotes.
QString TemplateValue(const Field& field)
{
    if (field.Type() == FieldType::Date || field.Type() == FieldType::DateTime) {
        // No date stands before all dates; an empty text would be an error of the server.
        const QDateTime moment = field.IsNull() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : field.AsDateTime();
        return moment.toString(field.Type() == FieldType::Date ? "yyyy.MM.dd" : "yyyy.MM.dd h:m");
    }
    const Variant value = field.Value();
    // Numbers and truth values stand in the template as they are. Anything else has only its
    // quotes escaped, so the template must put the name between quotes, as in '#EXPR_VALUE1#'.
    const bool typed = value.IsNumber() || value.GetKind() == Variant::Kind::Bool;
    return typed ? db::Literal(value) : EscapeSqlQuotes(value.AsString());
}

// "p.data_ur__GE" loses its dot and is cut to "pdata_ur__". "p.data_ur__LE" is cut to the same
// stem and becomes "pdata_ur__2". Case is ignored in the comparison.
QString FreeParamName(const FilterName& name, QStringList& taken)
{
    QString stem = name.bare;
    stem.removeIf([](QChar character) { return !character.isLetterOrNumber() && character != u'_'; });
    stem.truncate(kParamNameLength);
    QString param = stem;
    for (int suffix = 2; taken.contains(param, Qt::CaseInsensitive); ++suffix)
        param = stem + QString::number(suffix);
    taken << param;
    return param;
}

} // namespace

QString TBrySQLQryBuilder::BuildWhereText()
{
    return JoinConditions([this](const Field& field) { return FieldCondition(field); });
}

QString TBrySQLQryBuilder::BuildWhereWithParams()
{
    // The names are unique within one build and start afresh in the next, so the same fields get
    // the same parameters again.
    QStringList takenNames;
    return JoinConditions([&](const Field& field) { return FieldConditionParam(field, takenNames); });
}

// The terms follow the order of the fields in the record, so the field added first sorts first.
QString TBrySQLQryBuilder::BuildOrderText()
{
    QStringList terms;
    for (const Field* field : record_.Fields())
        if (FilterName(*field).IsOrder())
            if (const QString term = FieldCondition(*field); !term.trimmed().isEmpty())
                terms << term;
    return terms.join(',');
}

// Each condition gets its own brackets, because a template may contain OR: the result looks like "
// (a=1 OR b=2) and (c=3)". Sort fields are left out, or their templates would turn up as
// conditions.
QString TBrySQLQryBuilder::JoinConditions(const std::function<QString(const Field&)>& conditionOf)
{
    QStringList conditions;
    for (const Field* field : record_.Fields())
        if (!FilterName(*field).IsOrder())
            if (const QString condition = conditionOf(*field); !condition.trimmed().isEmpty())
                conditions << " (" + condition + ")";
    return conditions.join(" and");
}

QString TBrySQLQryBuilder::FieldCondition(const Field& field)
{
    const FilterName name(field);
    // A blank field does not filter. `FieldConditionParam` stops only at null and compares an
    // empty text as ''.
    if (field.Value().IsBlank())
        return {};
    if (name.IsTemplate())
        return ExpandTemplate(field.AsString());
    // A field such as EXPR_VALUE1 is neither a template nor a column: it only supplies a value to
    // templates. EQNZ gets its condition in `FieldConditionParam` alone.
    if (!name.IsColumn() || name.operation == u"EQNZ")
        return {};
    if (name.operation == u"NULL")
        return NullTest(name, field);
    if (name.IsList()) {
        QStringList literals;
        for (const QString& element : ListElements(field))
            literals << db::Literal(element);
        return Comparison(name, name.column, literals);
    }
    // Without the cast a column with a time would be compared with midnight, and EQ would miss the
    // rest of that day.
    const QString column = field.Type() == FieldType::Date ? "CAST(" + name.column + " AS DATE)" : name.column;
    return Comparison(name, column, {LiteralOf(field)});
}

// Building the text also sets the parameters on the query dataset, so the text and the dataset
// belong together.
QString TBrySQLQryBuilder::FieldConditionParam(const Field& field, QStringList& takenNames)
{
    const FilterName name(field);
    // For EQNZ a zero means that nothing is chosen, so it sets no condition.
    if (field.IsNull() || (name.operation == u"EQNZ" && field.AsString() == u"0"))
        return {};
    // Templates and null tests have no operand to bind, so they are written as in the literal
    // form.
    if (!name.IsColumn() || name.operation == u"NULL")
        return FieldCondition(field);

    const auto bound = [&](const Variant& value) -> QString {
        // As a parameter, an empty text would travel as NULL and match nothing.
        if (value.IsBlank())
            return "''";
        const QString param = FreeParamName(name, takenNames);
        SetParamValue(param, value);
        return ":" + param;
    };
    QStringList operands;
    if (name.IsList())
        for (const QString& element : ListElements(field))
            operands << bound(element);
    else
        operands << bound(OperandOf(field));
    return Comparison(name, name.column, operands);
}

QString TBrySQLQryBuilder::ExpandTemplate(const QString& text)
{
    // Every other piece is a name. Values are never scanned themselves, so a typed "#" is plain text.
    QStringList pieces = text.split('#');
    // An even number of pieces means a "#" without its partner. The whole template is then
    // dropped, since names and text could not be told apart.
    if (pieces.size() % 2 == 0)
        return {};
    // "kod='#EXPR_VALUE1#'" splits into "kod='", "EXPR_VALUE1" and "'", so the names stand at the
    // odd places.
    for (qsizetype i = 1; i < pieces.size(); i += 2)
        pieces[i] = TemplateValue(record_[pieces[i]]);
    return pieces.join(QString());
}
