#include "platform/ui/grid/code_names.h"

void CodeNames::SetSource(CodeNameSource source)
{
    source_ = std::move(source);
    Forget();
}

void CodeNames::Learn(const QString& dictionary, const Field& field, int first, int end)
{
    if (!source_.all || first >= end)
        return;
    if (!dictionaries_.contains(dictionary)) {
        const auto all = source_.all(dictionary);
        dictionaries_.insert(dictionary, {all.value_or(CodeNameSource::Names()), all.has_value()});
    }
    Known& known = dictionaries_[dictionary];
    if (known.complete)
        return;

    QStringList missing;
    for (int row = first; row < end; ++row) {
        const QString code = field.Owner().RowAt(row).Value(field).AsString();
        if (!code.isEmpty() && !known.names.contains(code)) {
            known.names.insert(code, code);
            missing << code;
        }
    }
    if (!missing.isEmpty())
        known.names.insert(source_.some(dictionary, missing));
}

QString CodeNames::NameOf(const QString& dictionary, const QString& code) const
{
    const auto known = dictionaries_.constFind(dictionary);
    return known == dictionaries_.cend() ? code : known->names.value(code, code);
}
