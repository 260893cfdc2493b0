/*
 * Reads lookup tables on first request, keeps them by name and gives each screen a copy. GetTable
 * fills a dataset from the built-in definitions, lets onGetTable fill or alter it, and stores it
 * only when one of the two supplied it. TTableCacheLink copies the stored dataset into its own, so
 * a filter or an added row on one screen does not reach another. Clearing the cache destroys its
 * datasets, so a reference from GetTable must not be kept past logout.
 */
#include "data/table_cache.h"

#include "core/session_events.h"

namespace {

struct BuiltInTable {
    const char* name;
    const char* order;
    const char* sql;
};

constexpr BuiltInTable kBuiltInTables[] = {
    {"teryt", "kod;nazwa", R"sql(SELECT kod, nazwa FROM teryt ORDER BY nazwa)sql"},
    {"miejscowosc", "kod_miejsc;nazwa",
     R"sql(SELECT kod_miejsc, kod_gminy AS kod_teryt, nazwa FROM miejscowosc ORDER BY nazwa)sql"},
    {"ulice", "ulica", R"sql(
        SELECT DISTINCT kod_miejsc, ulica FROM pacjent
         WHERE COALESCE(kod_miejsc, '') <> '' AND COALESCE(ulica, '') <> ''
         ORDER BY kod_miejsc, ulica)sql"},
    {"form_styl", "kod", R"sql(SELECT kod, nazwa, header, footer FROM form_styl ORDER BY nazwa)sql"},
    {"wp_grupa", "kod", R"sql(SELECT kod, nazwa, sekcja, param FROM wp_grupa ORDER BY nazwa)sql"},
    {"form_grupa", "id", R"sql(
        SELECT f.id, f.kod, f.nazwa, f.opis, f.status, f.id_kategorii, f.kod_grupy,
               g.nazwa AS grupa_nazwa, g.sekcja, g.param, g.sekcja || '/' || g.param AS path
          FROM form f JOIN wp_grupa g ON g.kod = f.kod_grupy
         ORDER BY f.kod_grupy, f.nazwa)sql"},
    {"wp_szabl_wydr_grupa", "id", R"sql(
        SELECT s.id_szabl_wydr AS id, s.kod, s.nazwa, s.uzy_modyf, s.czy_prywatny, w.kategoria AS kod_grupy,
               g.nazwa AS grupa_nazwa, g.sekcja, g.param, g.sekcja || '/' || g.param AS path
          FROM wp_szabl_wydr s
          JOIN wp_widok_danych w ON w.id_widoku = s.id_widoku
          JOIN wp_grupa g ON g.kod = w.kategoria
         ORDER BY w.kategoria, s.nazwa)sql"},
};

bool FillBuiltInTable(Dataset& table)
{
    for (const BuiltInTable& builtIn : kBuiltInTables) {
        if (table.name == builtIn.name) {
            table.Open(builtIn.sql);
            // This sort has the last word over the query's ORDER BY: teryt is read by nazwa, then
            // sorted by kod and nazwa.
            table.SortBy(builtIn.order);
            table.First();
            return true;
        }
    }
    return false;
}

} // namespace

Dataset& TTableCache::GetTable(const QString& name)
{
    if (const auto cached = tables_.find(name); cached != tables_.end())
        return *cached->second;
    auto table = std::make_unique<Dataset>(name);
    const bool builtIn = FillBuiltInTable(*table);
    // The handler stands first in the condition because it must run for built-in tables too; with
    // `!builtIn` in front, it would be skipped for them.
    if (!onGetTable(*table) && !builtIn)
        throw ETableNotFoundException("Tabela " + name + " nie ma określonej definicji.");
    // Stored only now, so a name that failed is tried afresh next time. The pointer keeps the
    // dataset's address steady while the map grows.
    return *(tables_[name] = std::move(table));
}

TTableCache& TtvCache()
{
    static TTableCache cache;
    // Made once, at the first call, and declared after the cache, so it is destroyed before the
    // cache that its handler clears.
    static const Subscription logout = LoggingOut().Subscribe([] { cache.Clear(); });
    return cache;
}

TTableCacheLink::TTableCacheLink(const QString& tableName, FirstRow first, TTableCache& cache) : cache_(cache)
{
    SetTableName(tableName, first);
}

void TTableCacheLink::SetTableName(const QString& tableName, FirstRow first)
{
    // The lookup comes before the link is touched: after an Error a new link has no data, and one
    // already filled keeps its former copy.
    Dataset* cached = nullptr;
    try {
        cached = &cache_.GetTable(tableName);
    } catch (const Error&) {
        return;
    }
    // Detached while the copy is rebuilt and attached again at the end, so that the source does
    // not present a half-made table.
    SetDataset(nullptr);
    table_.SetFilter({});
    table_.CopyFrom(*cached);
    // Puts a blank record ahead of the first one, in this copy only, as a choice of nothing.
    if (first == FirstRow::Empty) {
        table_.First();
        table_.Insert();
        table_.Post();
    }
    SetDataset(&table_);
}
