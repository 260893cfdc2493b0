/*
 * Keeps parameter values under unique names and joins statements without letting their numbered
 * values collide. Every named value goes through Add(Param), which replaces an equal name in
 * place.
 */
#include "platform/postgres/statement.h"

#include "platform/postgres/sql_text.h"

namespace db {

void Params::Set(const QString& name, const Variant& value)
{
    const Param* existing = Find(name);
    // A value once marked secret stays secret when it is set again.
    Add(Param{name, value, existing && existing->secret});
}

const Param* Params::Find(QStringView name) const
{
    for (const Param& param : params_)
        if (param.name.size() == name.size() && name.compare(param.name, Qt::CaseInsensitive) == 0)
            return &param;
    return nullptr;
}

void Params::Add(const Variant& value)
{
    params_.push_back({QString::number(numbered_++), value});
}

void Params::Add(const Secret& secret)
{
    params_.push_back({QString::number(numbered_++), secret.value, true});
}

void Params::Add(const Param& param)
{
    if (const Param* existing = Find(param.name))
        params_[existing - params_.data()] = param;
    else
        params_.push_back(param);
}

void Params::Add(const Params& params)
{
    for (const Param& param : params)
        Add(param);
    // The next plain value must not reuse a number taken over here: after a Params with ":0" and
    // ":1" it becomes ":2".
    numbered_ = std::max(numbered_, params.numbered_);
}

Statement& Statement::Append(const Statement& fragment)
{
    // The fragment's numbered values get names of their own, made of the place where it is appended.
    const auto renamed = [place = text.size()](QStringView name) {
        // Appended at offset 42, ":0" becomes ":p42_0". The offset is captured before the text
        // grows, so text and values get the same name.
        return name[0].isDigit() ? QString("p%1_%2").arg(place).arg(name) : name.toString();
    };
    for (const SqlToken& token : ScanSql(fragment.text)) {
        if (token.kind == SqlToken::Kind::Parameter)
            text += ':' + renamed(token.text.mid(1));
        else
            text += token.text;
    }
    for (const Param& param : fragment.params)
        params.Add(Param{renamed(param.name), param.value, param.secret});
    return *this;
}

} // namespace db
