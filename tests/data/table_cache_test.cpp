/*
 * Checks the shared cache of small tables and the links that give each reader a copy of its own. A
 * table is read at its first use and kept until LoggingOut fires. A link's filter or empty first
 * row stays in that link's copy, so the cached table still counts two rows.
 */
#include "data/table_cache.h"

#include "core/session_events.h"
#include "support/database.h"
#include "support/expectations.h"

using TableCache = DatabaseTest;

TEST_F(TableCache, EveryBuiltInTableOpensAndNoOtherDoes)
{
    TTableCache cache;
    for (const char* name :
         {"teryt", "miejscowosc", "ulice", "form_styl", "wp_grupa", "form_grupa", "wp_szabl_wydr_grupa"})
        EXPECT_EQ(ErrorOf([&] { cache.GetTable(name); }), "") << name;
    // Asked twice, so that a refused name leaves nothing behind that would let the second call
    // through.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(ErrorOf([&] { cache.GetTable("Teryt"); }), "Tabela Teryt nie ma określonej definicji.");
    EXPECT_EQ(TTableCacheLink("Teryt").GetDataset(), nullptr);
}

TEST_F(TableCache, LinksHaveTheirOwnCopiesOfRowsReadOncePerLogon)
{
    db::Execute("DELETE FROM form_styl");
    db::Execute("INSERT INTO form_styl (kod, nazwa) VALUES ('B', 'Alfa'), ('A', 'Beta')");
    const StatementCounter statements;
    TTableCacheLink filtered("form_styl");
    filtered.SetFilter("kod", "B");
    TTableCacheLink whole("form_styl", TTableCacheLink::FirstRow::Empty);
    EXPECT_EQ(statements.Count(), 1);
    EXPECT_EQ(filtered.Table().RecordCount(), 1);
    QStringList codes;
    for (const DataRow row : whole.Table())
        codes << row["kod"].AsString();
    // The empty row leads, then the rows go by kod, not by nazwa or in the order inserted.
    EXPECT_EQ(codes.join(','), ",A,B");

    db::Execute("DELETE FROM form_styl");
    EXPECT_EQ(TtvCache().GetTable("form_styl").RecordCount(), 2);
    LoggingOut()();
    EXPECT_EQ(TtvCache().GetTable("form_styl").RecordCount(), 0);
    TtvCache().Clear();
}
