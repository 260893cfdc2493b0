/*
 * Reads and saves texts in slu_teksty. Editing is delegated to a function installed through
 * Editor(), and EditStandardText throws while none is installed.
 */
#include "data/dictionaries/standard_texts.h"

#include "data/db.h"

namespace TSluSimpleText {

QString GetStandardText(const QString& id)
{
    return GetStandardTextWithName(id).text;
}

NamedText GetStandardTextWithName(const QString& id)
{
    const auto row = db::FirstRow(R"sql(SELECT nazwa, tresc FROM slu_teksty WHERE id_tekstu = :0)sql", id);
    return row ? NamedText{(*row)["nazwa"].AsString(), (*row)["tresc"].AsString()} : NamedText{};
}

void SetStandardText(const QString& id, const QString& text)
{
    // On insert :0 serves as both id and name; on conflict only tresc changes, so an existing name
    // survives.
    db::Execute(R"sql(
        INSERT INTO slu_teksty (id_tekstu, nazwa, tresc) VALUES (:0, :0, :1)
        ON CONFLICT (id_tekstu) DO UPDATE SET tresc = excluded.tresc)sql",
                id, text);
}

std::optional<QString> EditStandardText(const QString& id)
{
    if (!Editor())
        throw Error("Brak okna edycji tekstów standardowych.");
    return Editor()(id);
}

std::function<std::optional<QString>(const QString& id)>& Editor()
{
    // Returned by reference, so assigning to Editor() installs the function.
    static std::function<std::optional<QString>(const QString&)> editor;
    return editor;
}

} // namespace TSluSimpleText
