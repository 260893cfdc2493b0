/*
 * Checks the functions that read and rewrite SQL as plain text, with no database behind them. The
 * cases plant decoys in literals and comments, such as :no, which a scanner that lost its place
 * would pick up.
 */
#include "platform/postgres/macros.h"
#include "platform/postgres/sql_text.h"
#include "support/expectations.h"

using db::SqlDialect;

TEST(SqlScanner, FindsParametersOnlyInCode)
{
    // A repeated name is listed once, and the :: of a cast starts no parameter. Block comments
    // nest, and a backslash escapes a quote only after E, so 'c:\' ends at its second quote.
    const std::pair<QString, QStringList> cases[] = {
        {"LIKE :slnaz__ICO||'%' AND a = :0::integer OR b = :0", {"slnaz__ICO", "0"}},
        {"-- it's :no\n:a /* don't /* :no */ :no */ :b", {"a", "b"}},
        {R"(E'O\'Brien :no' :a 'c:\' :b 'it''s :no' ":no")", {"a", "b"}},
        {"$x$ ' :no $x$ :a $$:no$$ type':no'", {"a"}},
    };
    for (const auto& [sql, names] : cases)
        EXPECT_EQ(db::ParameterNames(sql), names) << sql;

    EXPECT_EQ(db::NumberPositionalParams(u"a = ? AND b = '?' AND c = ?"), "a = :1 AND b = '?' AND c = :2");
    // The literal fills positions 0 to 6 and the space 7, so the marker in code is at 8.
    EXPECT_EQ(db::FindOutsideLiterals(u"'/*M*/' /*M*/", u"/*M*/"), 8);
}

TEST(SqlScanner, FindsTheStatementsOwnTable)
{
    // A FROM in parentheses or after IS DISTINCT is passed over; a subquery as the source gives no
    // name.
    const std::pair<QString, QString> cases[] = {
        {"select (SELECT 1 FROM a), extract(year FROM d), x IS DISTINCT FROM y\nfrom /* c */ pacjent p", "pacjent"},
        {"SELECT 'from a' FROM public.opieka", "public.opieka"},
        {"SELECT * FROM (SELECT 1 FROM a) s", ""},
    };
    for (const auto& [sql, table] : cases)
        EXPECT_EQ(db::MainTableName(sql), table) << sql;
}

TEST(SqlMacros, AreRewrittenForEachDialectOutsideLiterals)
{
    // The number after @@} is the length; without one, 254 is used.
    const QString sql = "@@{nazwisko@@}20, @@{imie@@}, @@ int (x), @@UPPER(y), '@@{ @@'";
    const std::pair<SqlDialect, QString> cases[] = {
        {SqlDialect::PostgreSql,
         "CAST(nazwisko AS VARCHAR(20)), CAST(imie AS VARCHAR(254)), F_INT(x), UPPER(y), '@@{ @@'"},
        {SqlDialect::Oracle, "SUBSTR(nazwisko,1,20), SUBSTR(imie,1,254), F_INT(x), UPPER(y), '@@{ @@'"},
        {SqlDialect::Centura, "@LEFT(nazwisko, 20), @LEFT(imie, 254), @ int (x), @UPPER(y), '@@{ @@'"},
        {SqlDialect::Other, sql},
    };
    for (const auto& [dialect, expected] : cases)
        EXPECT_EQ(db::RewriteSqlMacros(sql, dialect), expected);
    EXPECT_THAT(ErrorOf([] { db::RewriteSqlMacros("@@x"); }), HasText("Brak nawiasu"));
}

TEST(SqlMacros, LinkHintsAreResolvedOutsideLiterals)
{
    const QString sql = "FROM /*@DBLINK(ARCH)*/ pacjent@old, /*@DBLINK(X)*/opieka WHERE a = '/*@DBLINK('";
    EXPECT_EQ(db::ResolveDbLinks(sql, [](const QString& name) { return name == "ARCH" ? "arch" : ""; }),
              "FROM  pacjent@arch, opieka WHERE a = '/*@DBLINK('");
    // With no resolver given, even the link already written, @old, is dropped.
    EXPECT_EQ(db::PreprocessSql(sql), "FROM  pacjent, opieka WHERE a = '/*@DBLINK('");
}
