/*
 * Copies the selected rows of a table aside and later brings the table back to them in three
 * steps: delete what was added, update what changed, insert what is gone. The constructor builds
 * the pieces of SQL that Restore joins, and the destructor restores once more before it drops the
 * copy. Classes that hold several KeptRows rely on C++ destroying members in reverse order of
 * declaration: the table declared last is put back first.
 */
#include "bench/support/kept_rows.h"

#include "data/db.h"
#include "support/database.h"

#include <unistd.h>

namespace {

// The values are added in order, so the first of them is :0 in the text.
db::Statement WithValues(const QString& sql, const std::vector<Variant>& values)
{
    db::Statement statement(sql);
    for (const Variant& value : values)
        statement.params.Add(value);
    return statement;
}

/// The visits of the positions that `where` selects.
QString OfTheirVisits(const QString& where)
{
    return "id_opi IN (SELECT id_opi FROM ps_rozliczenia WHERE " + where + ")";
}

} // namespace

KeptRows::KeptRows(const QString& table, const QStringList& key, const QString& where,
                   const std::vector<Variant>& values, Triggers triggers)
    : triggers_(triggers), table_(table), where_(where), values_(values)
{
    static int copies = 0;
    // The owner's copy is a table of the clinic, which no other process may take for its own.
    copy_ = QString("kept_rows_%1_%2").arg(getpid()).arg(++copies);
    QStringList matches;
    for (const QString& column : key)
        matches << QString("k.%1 = t.%1").arg(column);
    matches_ = matches.join(" AND ");
    // Names the columns that an INSERT may fill: system, dropped and generated ones are left out.
    columns_ = db::Scalar<QString>(R"sql(
        SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute
         WHERE attrelid = CAST(:0 AS regclass) AND attnum > 0 AND NOT attisdropped AND attgenerated = '')sql",
                                   table);
    // A column that only the server may number takes no value in an update; its rows put back keep theirs.
    updated_ = db::Scalar<QString>(R"sql(
        SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute
         WHERE attrelid = CAST(:0 AS regclass) AND attnum > 0 AND NOT attisdropped AND attgenerated = ''
           AND attidentity <> 'a')sql",
                                   table);
    // A temporary table would vanish with the owner's session, so the copy made there is an
    // ordinary table, unlogged.
    Where([&] {
        db::Run(WithValues(QString("CREATE %1 TABLE %2 AS SELECT * FROM %3 WHERE %4")
                               .arg(triggers_ == Triggers::Fire ? "TEMP" : "UNLOGGED", copy_, table_, where_),
                           values_));
    });
}

KeptRows::~KeptRows()
{
    Restore();
    Where([&] { db::Execute(QString("DROP TABLE %1").arg(copy_)); });
}

void KeptRows::Where(const std::function<void()>& work) const
{
    if (triggers_ == Triggers::Fire)
        work();
    else
        TestDatabase::Current().AtAnotherStation(work);
}

void KeptRows::Restore()
{
    // All the steps share one call, so that the setting of the session holds for each of them.
    Where([&] {
        // For the owner's session alone, which ends with the station.
        if (triggers_ == Triggers::Skip)
            db::Execute("SET session_replication_role = replica");
        // The parentheses keep an OR inside the condition from reaching past NOT EXISTS. Deleting
        // first frees the unique values that the rows put back may need.
        db::Run(WithValues(QString("DELETE FROM %1 t WHERE (%2) AND NOT EXISTS (SELECT 1 FROM %3 k WHERE %4)")
                               .arg(table_, where_, copy_, matches_),
                           values_));
        QStringList fromCopy;
        for (const QString& column : updated_.split(", "))
            fromCopy << "k." + column;
        // Rows that are still the same are not written, so they fire no triggers. Comparing them
        // as text also works for types without an equality operator, and tells a null from an
        // empty string. The rows are found by key alone, so one that no longer meets the condition
        // comes back too.
        db::Execute(
            QString(
                "UPDATE %1 t SET (%2) = ROW(%3) FROM %4 k WHERE %5 AND CAST(ROW(t.*) AS text) <> CAST(ROW(k.*) AS text)")
                .arg(table_, updated_, fromCopy.join(", "), copy_, matches_));
        // Without OVERRIDING SYSTEM VALUE the server would refuse the old numbers of an identity
        // column that is GENERATED ALWAYS.
        db::Execute(QString("INSERT INTO %1 (%2) OVERRIDING SYSTEM VALUE SELECT %2 FROM %3 k "
                            "WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE %4)")
                        .arg(table_, columns_, copy_, matches_));
    });
}

KeptRows KeptSettings()
{
    return KeptRows("kfg_wart_param", {"kod_systemu", "sekcja_kfg", "kod_par_kfg", "r_obiektu", "id_obiektu"}, "true");
}

KeptRows KeptAdditions(const QString& table, const QString& key, KeptRows::Triggers triggers)
{
    // If the highest key is 120, rows from 121 on count as added. An empty table starts from 0, as
    // a comparison with null would select nothing.
    const Variant last = db::Scalar(QString("SELECT coalesce(max(%1), 0) FROM %2").arg(key, table));
    return KeptRows(table, {key}, key + " > CAST(:0 AS integer)", {last}, triggers);
}

// The positions come back before their visits and export records, whose conditions look the visits
// up through the positions.
KeptPositions::KeptPositions(const QString& where, const std::vector<Variant>& values)
    : sums_("ps_rozliczenia_sumy", {"umowa_rok", "umowa_nr", "kod_pozycji", "miesiac", "idk_jos", "v_status"}, "true"),
      confirmedSums_("ps_rozliczenia_sumy_potw", {"id"}, "true"),
      versions_("opieka_eksport", {"id_opi"}, OfTheirVisits(where), values),
      visits_("opieka", {"id_opi"}, OfTheirVisits(where), values, KeptRows::Triggers::Skip),
      archive_("ps_rozliczenia_arch", {"id_rozliczenia", "nr_wersji"}, where, values),
      positions_("ps_rozliczenia", {"id_rozliczenia"}, where, values, KeptRows::Triggers::Skip)
{
}
