#include "platform/postgres/wire_statement.h"

#include "platform/postgres/macros.h"
#include "platform/postgres/sql_text.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

#include <QHash>

namespace db {

namespace {

using Kind = SqlToken::Kind;

/// In ":0 IS NULL" the server has nothing to infer a type from.
bool IsTestedForNull(const std::vector<SqlToken>& tokens, std::size_t parameter)
{
    return parameter + 2 < tokens.size() && tokens[parameter + 1].kind == Kind::Space &&
           tokens[parameter + 2].text.compare(u"IS", Qt::CaseInsensitive) == 0 &&
           (parameter + 4 >= tokens.size() || tokens[parameter + 4].text.startsWith('N', Qt::CaseInsensitive));
}

bool HasParameters(const std::vector<SqlToken>& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(),
                       [](const SqlToken& token) { return token.kind == Kind::Parameter; });
}

/// What the scan of a statement's text finds, which depends on the text alone: the text for libpq and the parameter
/// that each "$n" stands for.
struct WireShape {
    QByteArray text;
    std::vector<QString> parameters;
    /// Of each parameter named by a number, the number; -1 for a named one.
    std::vector<int> numbers;
};

WireShape ShapeOf(const QString& statementText)
{
    QString sql = PreprocessSql(statementText);
    std::vector<SqlToken> tokens = ScanSql(sql);
    if (!HasParameters(tokens) && sql.contains('?')) {
        sql = NumberPositionalParams(sql);
        tokens = ScanSql(sql);
    }

    WireShape shape;
    qsizetype copied = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Kind::Parameter)
            continue;
        const QStringView name = tokens[i].text.mid(1);
        shape.parameters.push_back(name.toString());
        shape.numbers.push_back(name[0].isDigit() ? int(name.toUInt()) : -1);
        shape.text += QStringView(sql).mid(copied, tokens[i].position - copied).toUtf8();
        shape.text += '$' + QByteArray::number(qulonglong{shape.parameters.size()});
        if (IsTestedForNull(tokens, i))
            shape.text += "::text";
        copied = tokens[i].position + tokens[i].text.size();
    }
    shape.text += QStringView(sql).mid(copied).toUtf8();
    return shape;
}

/// A repeated statement is sent for every batch of a bulk job with the same text: it is scanned once on each thread.
const WireShape& RepeatedShape(const QString& statementText)
{
    thread_local QHash<QString, WireShape> shapes;
    auto found = shapes.constFind(statementText);
    if (found == shapes.constEnd())
        found = shapes.insert(statementText, ShapeOf(statementText));
    return *found;
}

} // namespace

WireStatement::WireStatement(const Statement& statement)
{
    WireShape scanned;
    const WireShape& shape = statement.repeated ? RepeatedShape(statement.text) : (scanned = ShapeOf(statement.text));
    text = shape.text;

    std::vector<bool> used(statement.params.NumberedCount());
    values.reserve(shape.parameters.size());
    for (std::size_t i = 0; i < shape.parameters.size(); ++i) {
        if (const int number = shape.numbers[i]; number >= 0 && std::size_t(number) < used.size())
            used[number] = true;
        const Param* param = statement.params.Find(shape.parameters[i]);
        values.push_back(param && !param->value.IsBlank() ? std::optional(ServerText(param->value).toUtf8())
                                                          : std::nullopt);
    }

    if (const auto spare = std::find(used.begin(), used.end(), false); spare != used.end())
        throw Error(Format("Nie znaleziono parametru \"%s\"", spare - used.begin()));
}

std::vector<const char*> WireStatement::ValuePointers() const
{
    std::vector<const char*> pointers;
    for (const auto& value : values)
        pointers.push_back(value ? value->constData() : nullptr);
    return pointers;
}

} // namespace db
