/*
 * Loads, lists, checks and deletes the visit templates in schematy_wizyt_gab. TemplateOf turns a
 * row into an object for both Load and LoadAvailable, and the constructor's owner, the logged-on
 * user, gives way there to the one stored in the row.
 */
#include "office/logic/visit_templates.h"

#include "core/app_context.h"
#include "data/db.h"

namespace {

TSchematWizyty TemplateOf(const db::Row& row)
{
    TSchematWizyty scheme(row["id_schematu"].AsInt());
    scheme.id_uzytk = row["id_uzytk"].AsInt();
    scheme.nazwa = row["nazwa"].AsString();
    scheme.wywiad = row["wywiad"].AsString();
    scheme.badanie_fiz = row["badanie_fiz"].AsString();
    scheme.zalecenia = row["zalecenia"].AsString();
    scheme.kod_rozp = row["kod_rozp"].AsString();
    scheme.czy_prywatny = row["czy_prywatny"].AsBool();
    scheme.czy_uwzgledniac_puste = row["czy_uwzgledniac_puste"].AsBool();
    return scheme;
}

} // namespace

TSchematWizyty::TSchematWizyty(int id) : id_schematu(id), id_uzytk(AppCtxGeneral().GetUserId()) {}

bool TSchematWizyty::Load()
{
    // When no row is found, the object keeps the values it had.
    const auto row = db::FirstRow(R"sql(SELECT * FROM schematy_wizyt_gab WHERE id_schematu = :0)sql", id_schematu);
    if (row)
        *this = TemplateOf(*row);
    return row.has_value();
}

std::vector<TSchematWizyty> TSchematWizyty::LoadAvailable()
{
    // IS NOT TRUE also lets through a NULL czy_prywatny, so such a template counts as public.
    std::vector<TSchematWizyty> schemes;
    for (const db::Row& row : db::Rows(R"sql(
             SELECT * FROM schematy_wizyt_gab WHERE czy_prywatny IS NOT TRUE OR id_uzytk = :0 ORDER BY upper(nazwa))sql",
                                       AppCtxGeneral().GetUserId()))
        schemes.push_back(TemplateOf(row));
    return schemes;
}

bool TSchematWizyty::NameExists(const QString& name, int id)
{
    // Other users' private templates count too, so a name can be taken without appearing in
    // LoadAvailable.
    return db::Exists(R"sql(SELECT 1 FROM schematy_wizyt_gab WHERE upper(nazwa) = upper(:0) AND id_schematu <> :1)sql",
                      name, id);
}

void TSchematWizyty::Delete(int id)
{
    db::Execute(R"sql(DELETE FROM schematy_wizyt_gab WHERE id_schematu = :0)sql", id);
}
