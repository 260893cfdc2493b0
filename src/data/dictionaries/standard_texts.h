// Standard texts: named lists of ready-made entries, one a line, that the free-text combo boxes offer (slu_teksty).
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace TSluSimpleText {

struct NamedText {
    QString name;
    QString text;
};

/// Empty for an id that has no text yet.
QString GetStandardText(const QString& id);
NamedText GetStandardTextWithName(const QString& id);
/// A new text is named by its id.
void SetStandardText(const QString& id, const QString& text);

/// Lets the user edit the text and returns what was saved; nothing when the editor was cancelled.
std::optional<QString> EditStandardText(const QString& id);
/// The editor's window lives on a higher floor and plugs in here.
std::function<std::optional<QString>(const QString& id)>& Editor();

} // namespace TSluSimpleText
