/*
 * Reads and replaces named sets of laboratory tests and of rehabilitation procedures in the
 * database. The lists give each scheme with its contents joined into one text, and the save
 * methods rewrite only a scheme's contents, not its name or owner. A separate helper merges
 * recommendation texts.
 */
#include "referrals/logic/lab_schemes.h"

#include "data/db.h"

std::vector<LabScheme> LabScheme::ListFor(int user)
{
    std::vector<LabScheme> schemes;
    // A scheme without tests still appears, with a null list of names, since the names come from a
    // subquery and not from a join.
    for (const db::Row& row : db::Rows(R"sql(
        SELECT s.id_schematu, s.nazwa,
               (SELECT string_agg(b.nazwa, ' | ' ORDER BY upper(b.nazwa))
                  FROM schematy_badan_lab_badania t JOIN badania_lab b USING (id_badania)
                 WHERE t.id_schematu = s.id_schematu) AS badania
          FROM schematy_badan_lab s
         WHERE s.id_uzytk IS NULL OR s.id_uzytk = :0
         ORDER BY upper(s.nazwa))sql",
                                       user))
        schemes.push_back({row["id_schematu"].AsInt(), row["nazwa"].AsString(), row["badania"].AsString()});
    return schemes;
}

std::vector<int> LabScheme::TestsOf(int scheme)
{
    return db::Column<int>(
        R"sql(SELECT id_badania FROM schematy_badan_lab_badania WHERE id_schematu = :0 ORDER BY id_badania)sql", scheme);
}

bool LabScheme::IsNameTaken(const QString& name, int scheme)
{
    // Scheme 0 is passed as NULL; IS DISTINCT FROM then holds for every stored id, whereas <>
    // would yield NULL and find nothing.
    return db::Exists(R"sql(
        SELECT FROM schematy_badan_lab WHERE upper(nazwa) = upper(:0) AND id_schematu IS DISTINCT FROM :1::integer)sql",
                      name, Variant(scheme).NullIfZero());
}

void LabScheme::SaveTests(int scheme, const std::vector<int>& tests)
{
    // Deleting and inserting in one transaction keeps the old tests if the insert fails.
    db::InTransaction([&] {
        db::Execute(R"sql(DELETE FROM schematy_badan_lab_badania WHERE id_schematu = :0)sql", scheme);
        // Grouping by id stores a repeated test once, at its first position: 7, 3, 7 inserts 7 and
        // then 3. An empty list leaves the scheme without tests.
        db::Execute(R"sql(
            INSERT INTO schematy_badan_lab_badania (id_schematu, id_badania)
            SELECT :0::integer, id FROM unnest(:1::integer[]) WITH ORDINALITY AS t(id, n)
             GROUP BY id ORDER BY min(n))sql",
                    scheme, tests);
    });
}

std::vector<RehabScheme> RehabScheme::ListFor(int user)
{
    std::vector<RehabScheme> schemes;
    for (const db::Row& row : db::Rows(R"sql(
        SELECT s.id_schematu, s.nazwa,
               (SELECT string_agg(z.nazwa, ' | ' ORDER BY upper(z.nazwa))
                  FROM schematy_zabiegow_rehab_zabiegi t JOIN zabiegi_rehab z USING (id_zabiegu)
                 WHERE t.id_schematu = s.id_schematu) AS zabiegi
          FROM schematy_zabiegow_rehab s
         WHERE s.id_uzytk IS NULL OR s.id_uzytk = :0
         ORDER BY upper(s.nazwa))sql",
                                       user))
        schemes.push_back({row["id_schematu"].AsInt(), row["nazwa"].AsString(), row["zabiegi"].AsString()});
    return schemes;
}

bool RehabScheme::IsNameTaken(const QString& name, int scheme)
{
    return db::Exists(R"sql(
        SELECT FROM schematy_zabiegow_rehab
         WHERE upper(nazwa) = upper(:0) AND id_schematu IS DISTINCT FROM :1::integer)sql",
                      name, Variant(scheme).NullIfZero());
}

void RehabScheme::SaveEntries(int scheme, const QString& entries)
{
    db::InTransaction([&] {
        db::Execute(R"sql(DELETE FROM schematy_zabiegow_rehab_zabiegi WHERE id_schematu = :0)sql", scheme);
        // JSON keys are matched to columns by name: an absent key gives NULL, an unknown one is
        // ignored, and id_schematu comes from the argument whatever the JSON says. Unlike repeated
        // tests, repeated procedures are not merged here.
        db::Execute(R"sql(
            INSERT INTO schematy_zabiegow_rehab_zabiegi (id_schematu, id_zabiegu, liczba_powt_lub_czas, parametry,
                                                         okolica_ciala)
            SELECT :0::integer, e.id_zabiegu, e.liczba_powt_lub_czas, e.parametry, e.okolica_ciala
              FROM jsonb_populate_recordset(NULL::schematy_zabiegow_rehab_zabiegi, :1::jsonb) e)sql",
                    scheme, entries);
    });
}

namespace TPF_Skierowania_FunDod {

// Texts are compared exactly, so two that differ only in letter case both stay; "A", "", "B", "A"
// gives two lines, A and B.
QString JoinRecommendations(const std::vector<QString>& recommendations)
{
    QStringList unique;
    for (const QString& text : recommendations)
        if (!text.isEmpty() && !unique.contains(text))
            unique << text;
    return unique.join("\r\n");
}

} // namespace TPF_Skierowania_FunDod
