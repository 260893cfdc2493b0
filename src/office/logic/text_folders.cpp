/*
 * Manages the folders of standard texts, which are rows of tekst_std marked with czy_folder = '1'.
 * Folders come as a flat list, in no set order, with the parent's id in each.
 */
#include "office/logic/text_folders.h"

#include "core/app_context.h"
#include "data/db.h"

std::vector<TextFolder> LoadTextFolders(const QString& kind)
{
    std::vector<TextFolder> folders;
    // Another user's private folders are left out.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT id_tekstu, id_tekstu_nadrz, nazwa FROM tekst_std
              WHERE idk_zestawu = :0 AND czy_folder = '1' AND (czy_prywatny = '0' OR uzy = :1))sql",
                                       kind, AppCtxGeneral().GetUserId()))
        folders.push_back({row[0].AsInt(), row[1].AsInt(), row[2].AsString()});
    return folders;
}

TextFolder AddTextFolder(const QString& kind, int parent)
{
    TextFolder folder{.parent = parent, .name = "Nowy folder"};
    folder.id = db::Scalar<int>(R"sql(
        INSERT INTO tekst_std (idk_zestawu, id_tekstu_nadrz, nazwa, czy_folder) VALUES (:0, :1, :2, '1')
        RETURNING id_tekstu)sql",
                                kind, Variant(parent).NullIfZero(), folder.name);
    return folder;
}

void RenameTextFolder(int folder, const QString& name)
{
    // A longer name is cut to 254 characters.
    db::Execute(R"sql(UPDATE tekst_std SET nazwa = left(:1, 254) WHERE id_tekstu = :0)sql", folder, name);
}

// DeleteTextFolder does not make this check itself, so it is the caller who must ask first.
bool HoldsPrivateTextsOfOthers(const QString& kind, int folder)
{
    return db::Exists(R"sql(SELECT 1 FROM tekst_std_pozycje(:0, NULL, :1) WHERE czy_prywatny = '1' AND uzy <> :2)sql",
                      kind, folder, AppCtxGeneral().GetUserId());
}

void DeleteTextFolder(int folder)
{
    db::Execute(R"sql(DELETE FROM tekst_std WHERE id_tekstu = :0)sql", folder);
}
