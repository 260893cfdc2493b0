#include "platform/postgres/wire_statement.h"

#include "platform/postgres/macros.h"
#include "platform/postgres/sql_text.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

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

} // namespace

WireStatement::WireStatement(const Statement& statement)
{
    QString sql = PreprocessSql(statement.text);
    std::vector<SqlToken> tokens = ScanSql(sql);
    if (!HasParameters(tokens) && sql.contains('?')) {
        sql = NumberPositionalParams(sql);
        tokens = ScanSql(sql);
    }

    std::vector<bool> used(statement.params.NumberedCount());
    qsizetype copied = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Kind::Parameter)
            continue;
        const QStringView name = tokens[i].text.mid(1);
        if (const std::size_t number = name.toUInt(); name[0].isDigit() && number < used.size())
            used[number] = true;

        const Param* param = statement.params.Find(name);
        values.push_back(param && !param->value.IsBlank() ? std::optional(ServerText(param->value).toUtf8())
                                                          : std::nullopt);
        text += QStringView(sql).mid(copied, tokens[i].position - copied).toUtf8();
        text += '$' + QByteArray::number(qulonglong{values.size()});
        if (IsTestedForNull(tokens, i))
            text += "::text";
        copied = tokens[i].position + tokens[i].text.size();
    }
    text += QStringView(sql).mid(copied).toUtf8();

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
