/*
 * Turns a stored row of slu_defin_sl into a TSluDefin. LoadDefinition starts at the requested name
 * and, while the row is an alias (rodz_lok "C"), goes on to the name in its lokalizacja under the
 * same system code, collecting each alias's wyrazenie on the way. The first row of another kind
 * ends the walk, and DefinitionOf builds the result from it and the collected conditions. A
 * missing row or a circle of aliases raises ESluError.
 */
#include "data/dictionaries/definition.h"

#include "data/db.h"
#include "data/dictionaries/dict_item.h"
#include "data/dictionaries/queries.h"
#include "platform/postgres/connection.h"

namespace {

[[noreturn]] void RaiseUndefined(const QString& systemCode, const QString& dictName)
{
    const QString id = systemCode + '&' + dictName;
    throw ESluError("Brak definicji słownika " + id, id);
}

// The LEFT JOIN keeps a dictionary that has no WAR_SEL_AKTUALNYCH filter; its wyrazenie is then
// null.
db::Row ReadDefinitionRow(const QString& systemCode, const QString& dictName)
{
    const auto row = db::FirstRow(R"sql(
        SELECT d.*, f.wyrazenie
          FROM slu_defin_sl d
          LEFT JOIN slu_filtr f
            ON f.kod_systemu = d.kod_systemu AND f.id_slow = d.id_slow AND f.id_filtru = 'WAR_SEL_AKTUALNYCH'
         WHERE d.kod_systemu = :0 AND d.id_slow = :1)sql",
                                  systemCode, dictName);
    if (!row)
        RaiseUndefined(systemCode, dictName);
    return *row;
}

DictKind KindOf(const QString& letter)
{
    if (letter == "T")
        return DictKind::Table;
    if (letter == "P")
        return DictKind::Memory;
    throw Error("Niezaimplementowany typ slownika " + letter);
}

// For aliases A and B that lead to table T, fixedCondition joins the wyrazenie of A, that of B and
// T's sprecyz_lok, while currentCondition is T's wyrazenie alone. Title and columns come from T
// too.
TSluDefin DefinitionOf(const db::Row& row, const QStringList& aliasConditions)
{
    const auto text = [&](const char* column) { return row[column].AsString().trimmed(); };
    TSluDefin defin{
        .kind = KindOf(text("rodz_lok")),
        .title = text("nazwa"),
        .location = text("lokalizacja"),
        .codeColumn = text("naz_kol_kod"),
        .editCodeColumn = text("naz_kol_kod_mnem"),
        .nameColumn = text("naz_kol_nazwa"),
        .altNameColumn = text("naz_kol_alt_nazwa"),
        .descrColumn = text("naz_kol_opis"),
        .codeSortExpression = text("wyr_sort_kod"),
        .fixedCondition = AllOf(aliasConditions + QStringList{text("sprecyz_lok")}),
        .userCondition = text("sprecyz_user"),
        .currentCondition = text("wyrazenie"),
    };
    // A stored "DISTINCT KOD" becomes the column "KOD" with distinct set, so that the column can
    // also stand in a condition, as in TSluDict::FindNames.
    if (const QString prefix = "DISTINCT "; defin.codeColumn.startsWith(prefix)) {
        defin.codeColumn.remove(0, prefix.size());
        defin.distinct = true;
    }
    return defin;
}

} // namespace

bool DefinitionExists(const QString& systemCode, const QString& dictName)
{
    return db::Exists(R"sql(SELECT 1 FROM slu_defin_sl WHERE kod_systemu = :0 AND id_slow = :1)sql", systemCode,
                      dictName);
}

TSluDefin LoadDefinition(const QString& systemCode, const QString& dictName)
{
    if (!db::HasDefaultConnection())
        throw Error("Nie można załadować definicji słownika. Nieokreślone połączenie z bazą danych");

    QStringList aliases;
    QStringList aliasConditions;
    for (QString name = dictName;;) {
        // Without this check A -> B -> A would be followed forever; the second visit to A raises
        // instead.
        if (aliases.contains(name))
            RaiseUndefined(systemCode, name);
        const db::Row row = ReadDefinitionRow(systemCode, name);
        if (row["rodz_lok"].AsString() != "C")
            return DefinitionOf(row, aliasConditions);

        // What an alias calls current is all that it shows of the aliased dictionary.
        aliases << name;
        aliasConditions << row["wyrazenie"].AsString();
        name = row["lokalizacja"].AsString();
    }
}
