/*
 * Checks how TBrySQLQryBuilder turns named values into conditions, order and page limits, and
 * writes them into the command text of a dataset. A name carries the column, an optional prefix
 * and an operator suffix; Post puts the result between comment markers, which stay so that the
 * next Post can replace it. The first tests compare the text itself, while those on FilteredQuery
 * run it and compare the rows found, with literals and with parameters.
 */
#include "data/datasets/query_builder.h"

#include "support/database.h"
#include "support/expectations.h"
#include "support/printers.h"

TEST(QueryBuilder, FillsTheMarkers)
{
    Dataset query;
    query.SetCommandText("SELECT * FROM t --WHERE_PHRASE --ORDER_PHRASE");
    TBrySQLQryBuilder builder(&query);
    builder.Set("_U_nazwa__LIKE", "kow");
    builder.Set("ORDER_EXPR", "nazwa");
    builder.Post();
    // The prefix _U_ puts UPPER around both sides, and LIKE adds a percent sign at the end only,
    // so it matches beginnings.
    EXPECT_EQ(query.CommandText(),
              "SELECT * FROM t  WHERE 0=0 /*@FILTER_COND_BEG*/ AND  (UPPER(nazwa) LIKE UPPER('kow')||'%') "
              "/*@FILTER_COND_END*/   /*@ORDER_PHRASE_BEG*/ORDER BY nazwa/*@ORDER_PHRASE_END*/ ");
    builder.SetFilterEnabled(false);
    builder.Record().Post();
    EXPECT_THAT(query.CommandText(), HasText("/*@FILTER_COND_BEG*//*@FILTER_COND_END*/"));
}

TEST(QueryBuilder, WritesLiteralConditions)
{
    const QDateTime moment({2024, 3, 5}, {8, 5});
    // An empty condition means the entry is left out, as for a blank value, an unknown suffix, a
    // name without a suffix or a list of commas alone. The value %1 must come through unchanged,
    // although QString::arg would read it as a placeholder.
    const std::tuple<QString, Variant, QString> cases[]{
        {"n__EQ", "O'Brien", R"(n=E'O\'Brien')"},
        {"n__ne", "%1", "n<>'%1'"},
        {"cena__GE", 12.5_d, "cena>=12.5"},
        {"czy__EQ", true, "czy=TRUE"},
        {"p.d__LE", moment.date(), "CAST(p.d AS DATE)<='2024-03-05'"},
        {"d__LT", moment, "d<'2024-03-05 8:5'"},
        {"d__NULL", false, "d IS NOT NULL"},
        {"n__ICONTAINS", "a", "n ILIKE '%' || 'a'||'%'"},
        {"k__NIN", "a, 'b',", "k NOT IN( 'a','b')"},
        {"_L_k__IN", "a,b", "@@LOWER(k) IN( @@LOWER('a'),@@LOWER('b'))"},
        {"k__IN", ",", ""},
        {"k__XX", "a", ""},
        {"k__EQ", "", ""},
        {"plain", "a", ""},
        {"A_EXPR", "d >= '#EXPR_VALUE1#' and '#DZIEN#'", "d >= 'O''B#EXPR_VALUE1#' and '2024.03.05'"},
        {"A_EXPR", "one # only", ""},
    };
    for (const auto& [field, value, condition] : cases) {
        TBrySQLQryBuilder builder;
        // The value contains its own placeholder, which must stay as text and not be filled in
        // again. Its quote is doubled because the placeholder stands inside quotes.
        builder.Set("EXPR_VALUE1", "O'B#EXPR_VALUE1#");
        builder.Set("DZIEN", moment.date());
        builder.Set(field, value);
        EXPECT_EQ(builder.FieldCondition(builder[field]), condition) << field.toStdString();
    }
}

TEST(QueryBuilder, TaggedBuildersKeepToTheirMarkersAndSharePages)
{
    Dataset query;
    query.SetCommandText("/*@FILTER_COND_BEG0*//*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*//*@FILTER_COND_END1*/");
    TBrySQLQryBuilder first(&query, "0"), second(&query, "1");
    first.Set("a__EQ", 1);
    first.Post();
    second.Set("b__EQ", 2);
    // Paging is set through one builder and the page through the other, yet both end in one LIMIT:
    // page 3 of 25 rows skips (3 - 1) * 25 = 50.
    first.Paging() = {.enabled = true, .allowPaging = true, .pageSize = 25};
    second.SetPageNo(3);
    EXPECT_EQ(query.CommandText(),
              "/*@FILTER_COND_BEG0*/ AND  (a=1) /*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*/ AND  (b=2) "
              "/*@FILTER_COND_END1*//*@LIMIT_START*/LIMIT 25 OFFSET 50/*@LIMIT_END*/");
    first.Paging().allowPaging = false;
    first.Post();
    EXPECT_THAT(query.CommandText(), HasText("START*/LIMIT 100 OFFSET 0/*"));
    first.SetPageNo(0);
    EXPECT_THAT(query.CommandText(), HasText("START*/ /*"));

    // With the closing marker gone there is no telling where the old condition ends, so Post
    // refuses.
    query.SetCommandText("/*@FILTER_COND_BEG0*/");
    EXPECT_EQ(ErrorOf([&] { first.Post(); }), "Nie znaleziono końcowego ogranicznika token-u");
}

class FilteredQuery : public EmptyDatabaseTest {
protected:
    FilteredQuery()
    {
        db::Execute(R"(CREATE TABLE osoba AS
            SELECT n AS id, CASE WHEN n % 2 = 0 THEN 'Łuczak' ELSE 'Lutek' END AS nazwisko,
                   date '1980-01-01' + n AS data_ur FROM generate_series(1, 250) n)");
        query.SetCommandText("SELECT * FROM osoba o WHERE id > :od /*@FILTER_COND_BEG_MAIN*/ /*@FILTER_COND_END_MAIN*/"
                             " ORDER BY id");
        query.SetParam("od", 0);
    }

    QString Found()
    {
        builder.Post();
        query.Reopen();
        QStringList ids;
        for (const DataRow row : query)
            ids << row["id"].AsString();
        return ids.join(',');
    }
    // Conditions are then written with named parameters in place of literals, beside the query's
    // own :od.
    void UseParameters()
    {
        builder.onGetWhereExpr = [this] { return builder.BuildWhereWithParams(); };
    }

    Dataset query;
    TBrySQLQryBuilder builder{&query, "_MAIN"};
};

TEST_F(FilteredQuery, BothFormsFindTheSameRows)
{
    builder.Set("_U_nazwisko__LIKE", "łu");
    builder.Set("o.data_ur__GE", QDate(1980, 1, 3));
    builder.Set("o.data_ur__LE", QDate(1980, 1, 11));
    builder.Set("id__NIN", "4, 8");
    // The dates leave ids 2 to 10, łu keeps the even ones named Łuczak, and the list takes out 4
    // and 8.
    EXPECT_EQ(Found(), "2,6,10");
    UseParameters();
    // A zero under EQNZ adds no condition, so the rows stay the same.
    builder.Set("id__EQNZ", 0);
    EXPECT_EQ(Found(), "2,6,10");
    builder.Set("id__EQNZ", 6);
    EXPECT_EQ(Found(), "6");
    EXPECT_THAT(query.CommandText(), HasText("(id=:id__EQNZ)"));
}

TEST_F(FilteredQuery, WhatIsTypedIsPlainText)
{
    builder.Set("WHERE_EXPR", "nazwisko = '#EXPR_VALUE1#'");
    for (const QString typed :
         {"#", "@@", "'", "\\", "\\' OR 1=1 --", ":od", "/*@DBLINK(", "/*@FILTER_COND_END_MAIN*/"}) {
        db::Execute("UPDATE osoba SET nazwisko = :0 WHERE id = 7", typed);
        builder.Set("nazwisko__EQ", typed);
        builder.Set("EXPR_VALUE1", typed);
        EXPECT_EQ(Found(), "7") << typed.toStdString();
        // The second run has to find the markers in a text that already contains what was typed,
        // even where that looks like a marker itself.
        EXPECT_EQ(Found(), "7") << typed.toStdString();
    }
}
