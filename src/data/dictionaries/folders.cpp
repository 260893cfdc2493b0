/*
 * Builds the tree of folders as a flat list with levels, each node carrying its complete SQL
 * condition. LoadFolders reads the rows in order of numer and FolderLoader takes them one by one:
 * a plain row gives one folder, a row with a query in szabsel gives a folder for each row of that
 * query's result. Conditions pass from parent to child through chains_, which holds the currently
 * open branch, so the result depends on parents coming before their children.
 */
#include "data/dictionaries/folders.h"

#include "data/db.h"
#include "data/dictionaries/queries.h"
#include "platform/postgres/sql_text.h"

namespace {

// Letters other than W and L count as All; only an empty one means that there is no filter.
FolderFilter FilterOf(const QString& letter)
{
    if (letter.isEmpty())
        return FolderFilter::None;
    if (letter == "W")
        return FolderFilter::Expression;
    return letter == "L" ? FolderFilter::List : FolderFilter::All;
}

/// What one row of slu_view_folfil says about its filter.
struct RowFilter {
    FolderFilter type = FolderFilter::None;
    QString own{};   ///< handed down to the folders below
    QString named{}; ///< holds for this folder alone, and in place of its own
    QString id{};
    std::array<bool, 3> usesPar{};
};

std::array<bool, 3> ParameterFlags(const db::Row& row, const QString& prefix)
{
    return {row[prefix + '1'] == "1", row[prefix + '2'] == "1", row[prefix + '3'] == "1"};
}

// A row can have two filters. When both are present, the type and the parameter flags come from
// id_filtru, which is read second and overwrites them, while both expressions are kept, one in
// `named` and one in `own`.
RowFilter ReadFilter(const db::Row& row)
{
    RowFilter filter{.id = row["id_filtru_nd"].Or(row["id_filtru"]).AsString()};
    if (!row["id_filtru_nd"].IsBlank()) {
        filter.type = FilterOf(row["typ_nd"].AsString());
        filter.usesPar = ParameterFlags(row, "nd_par_");
        if (filter.type == FolderFilter::Expression)
            filter.named = row["wyrazenie_nd"].AsString();
    }
    if (!row["id_filtru"].IsBlank()) {
        filter.type = FilterOf(row["typ_filtru"].AsString());
        filter.usesPar = ParameterFlags(row, "czy_par_");
        if (filter.type == FolderFilter::Expression)
            filter.own = row["wyrazenie"].AsString();
    }
    return filter;
}

// nKontekst_InstSzp_Id counts as a parameter because ExpandFolderTemplate binds par1 to it.
bool UsesDictParams(const QString& query)
{
    const QStringList names = db::ParameterNames(query);
    return std::ranges::any_of(std::array{"par1", "par2", "par3", "nKontekst_InstSzp_Id"},
                               [&](const char* name) { return names.contains(name, Qt::CaseInsensitive); });
}

// Serves a single Load: folders_ and chains_ start empty and only grow from there. It keeps a
// reference to the parameters, which must outlive it.
class FolderLoader {
public:
    explicit FolderLoader(const DictParams& params) : params_(params) {}

    DictFolders Load(const db::Result& rows)
    {
        folders_.defined = !rows.IsEmpty();
        for (const db::Row& row : rows) {
            if (row["szabsel"].IsBlank())
                AddFolder(row);
            else
                ExpandFolderTemplate(row);
        }
        return folders_;
    }

private:
    void AddFolder(const db::Row& row)
    {
        const RowFilter filter = ReadFilter(row);
        const int level = row["poziom"].AsInt();
        // Has to come before chains_[level] is written, since it erases that level and the deeper
        // ones.
        const QString above = ChainAbove(level);
        // A folder without any filter only groups: those below it start afresh.
        const QString chain = filter.type == FolderFilter::None ? QString() : AllOf({above, filter.own});
        chains_[level] = chain;
        // With a parent chain P, an own expression X and a named one Y, this folder shows the
        // items that meet P and Y, while the folders below it inherit P and X.
        folders_.nodes.push_back({.name = row["nazwa"].AsString(),
                                  .level = level,
                                  .filterType = filter.type,
                                  .condition = filter.named.isEmpty() ? chain : AllOf({above, filter.named}),
                                  .filterId = filter.id,
                                  .usesPar = filter.usesPar});
    }

    // The template's query returns the name in column 0, a level relative to the row's own in
    // column 1, and up to three values for foldPars in columns 2 to 4.
    void ExpandFolderTemplate(const db::Row& row)
    {
        const RowFilter filter = ReadFilter(row);
        const QString query = row["szabsel"].AsString();
        folders_.useParams = folders_.useParams || UsesDictParams(query);

        for (const db::Row& folder :
             db::Rows(query, DictQueryParams(params_), db::Param{"nKontekst_InstSzp_Id", params_.par1})) {
            // Columns that the query does not return read as empty text, so a template without
            // fold parameters can stop after the level.
            const auto text = [&](size_t column) {
                return column < folder.Columns().size() ? folder[static_cast<int>(column)].AsString() : QString();
            };
            // The relative level counts from 1: under poziom 2, a 1 gives level 2 and a 2 gives
            // level 3.
            const int level = row["poziom"].AsInt() + folder[1].AsInt() - 1;
            // The right side of an assignment is evaluated first, so the old entries are erased
            // before this level's entry is created. The folder passes its parent's chain on
            // unchanged; its named filter holds for itself alone.
            const QString chain = chains_[level] = ChainAbove(level);
            folders_.nodes.push_back({.name = text(0),
                                      .level = level,
                                      .filterType = filter.type,
                                      .condition = AllOf({chain, filter.named}),
                                      .foldPars = {text(2), text(3), text(4)},
                                      .filterId = filter.id});
        }
    }

    /// Forgets the folders that one at `level` closes, and returns the chain of its parent.
    QString ChainAbove(int level)
    {
        // With levels 1, 2 and 3 open, a new folder at level 2 erases 2 and 3 and gets the chain
        // of level 1. When levels are skipped, the nearest shallower one serves as the parent.
        chains_.erase(chains_.lower_bound(level), chains_.end());
        return chains_.empty() ? QString() : chains_.rbegin()->second;
    }

    const DictParams& params_;
    DictFolders folders_;
    /// By level: the own expressions of the open folder at that level and of those above it.
    std::map<int, QString> chains_;
};

} // namespace

// The view supplies the row's own filter, and the join adds the one named by id_filtru_nd under
// the nd names that ReadFilter expects. The ORDER BY is essential, as each folder's condition is
// built from the rows before it.
DictFolders LoadFolders(const QString& systemCode, const QString& dictName, const DictParams& params)
{
    return FolderLoader(params).Load(db::Rows(R"sql(
        SELECT v.poziom, v.nazwa, v.szabsel, v.id_filtru, v.typ_filtru, v.wyrazenie,
               v.czy_par_1, v.czy_par_2, v.czy_par_3,
               v.id_filtru_nd, f.typ_filtru AS typ_nd, f.wyrazenie AS wyrazenie_nd,
               f.czy_par_1 AS nd_par_1, f.czy_par_2 AS nd_par_2, f.czy_par_3 AS nd_par_3
          FROM slu_view_folfil v
          LEFT JOIN slu_filtr f
            ON f.kod_systemu = v.kod_systemu AND f.id_slow = v.id_slow AND f.id_filtru = v.id_filtru_nd
         WHERE v.kod_systemu = :0 AND v.id_slow = :1
         ORDER BY v.numer)sql",
                                              systemCode, dictName));
}
