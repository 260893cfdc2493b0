/*
 * Checks which changes give a visit or its positions a new version for the payer, and who is then
 * noted as having signed them. Both versions stand in opieka_eksport, and the fixtures level them
 * with the exported ones so that a rise shows. Single statements come first, then the same changes
 * made row by row and as a set, and last each column of a position against a reference rule.
 * Comparisons between sets and columns run in transactions that are rolled back, while the first
 * test lets its changes add up.
 */
#include "support/database.h"

#include <functional>
#include <map>

namespace {

/// A visit of the cardiologist, with a diagnosis, a procedure and a position, as it stands after an export.
class VisitVersions : public DemoTest {
protected:
    VisitVersions() { MarkExported(); }

    void MarkExported() const
    {
        // A current version equal to the exported one means that nothing has changed since the
        // export. The signature is cleared after that, so a uzy_mod found later comes from the
        // change under test.
        db::Execute("UPDATE opieka_eksport SET akt_nr_wersji = 1, eksp_nr_wersji = 1, akt_nr_wersji_rozl = 1,"
                    " eksp_nr_wersji_rozl = 1 WHERE id_opi IN (:0, :1)",
                    visit, other);
        db::Execute("UPDATE opieka SET uzy_mod = NULL WHERE id_opi IN (:0, :1)", visit, other);
    }

    /// "visit/positions"
    static QString Versions(int id)
    {
        return db::Scalar<QString>(
            "SELECT akt_nr_wersji || '/' || akt_nr_wersji_rozl FROM opieka_eksport WHERE id_opi = :0", id);
    }

    // The lowest and the highest visit with positions. They have to be two different visits, as
    // other must stay at 1/1 while visit changes.
    int visit = db::Scalar<int>("SELECT min(id_opi) FROM ps_rozliczenia");
    int other = db::Scalar<int>("SELECT max(id_opi) FROM ps_rozliczenia");
};

} // namespace

TEST_F(VisitVersions, RiseOnlyWhenWhatThePayerWasToldChanges)
{
    // Only the versions and the signature are reset between cases, so the data changes add up: the
    // rowver update works on the hospitalizacja row inserted earlier. A raised nr_wersji alone
    // gives 1/2, but together with a new nr_generacji it is the export's own note and gives 1/1.
    const struct {
        const char* change;
        const char* versions;
    } cases[] = {
        {"UPDATE opieka SET dt_do = dt_do + interval '5 minutes' WHERE id_opi = :0", "2/1"},
        {"UPDATE opieka SET czy_aktualna = false WHERE id_opi = :0", "2/1"},
        {"UPDATE chor_rozp SET kod_ch = 'I48' WHERE id_opi = :0", "2/1"},
        {"DELETE FROM procedury WHERE id_opi = :0", "2/1"},
        {"INSERT INTO hospitalizacja (id_opi) VALUES (:0)", "2/1"},
        {"INSERT INTO przepustka VALUES (:0, 1, now(), now())", "2/1"},
        {"INSERT INTO dysfunkcje VALUES (:0, '1', 'P', 2)", "2/1"},
        {"INSERT INTO ksiega_rat_med (id_opi) VALUES (:0)", "2/1"},
        {"UPDATE ps_rozliczenia SET krotnosc = 2 WHERE id_opi = :0", "1/2"},
        {"UPDATE ps_rozliczenia SET nr_wersji = 2 WHERE id_opi = :0", "1/2"},

        {"UPDATE opieka SET dt_do = dt_do WHERE id_opi = :0", "1/1"},
        {"UPDATE opieka SET status_gab = 'POB', czy_zamknieta = false WHERE id_opi = :0", "1/1"},
        {"UPDATE opieka_eksport SET nr_generacji = 7, status_eksp = 'P' WHERE id_opi = :0", "1/1"},
        {"UPDATE opieka SET wer_kom_zatw = '4.0' WHERE id_opi = :0", "1/1"},
        {"UPDATE opieka SET czy_karta_upraw_id = NOT czy_karta_upraw_id WHERE id_opi = :0", "1/1"},
        {"UPDATE hospitalizacja SET rowver = rowver + 1 WHERE id_opi = :0", "1/1"},
        {"UPDATE ps_rozliczenia SET nr_generacji = 7, nr_wersji = 3, nr_wersji_eksp = 3 WHERE id_opi = :0", "1/1"},
        {"UPDATE ps_rozliczenia SET status_potw = 'P', status_rozl = '1', rok_rozl = 2012 WHERE id_opi = :0", "1/1"},

        {"DELETE FROM ps_rozliczenia WHERE id_opi = :0", "1/2"},
        {"INSERT INTO ps_rozliczenia (id_opi) VALUES (:0)", "1/2"},
    };
    for (const auto& [change, versions] : cases) {
        SCOPED_TRACE(change);
        MarkExported();
        // Exactly one row must be touched; a statement that found nothing would otherwise pass as
        // one that rightly leaves 1/1.
        ASSERT_EQ(db::Execute(change, visit), 1);
        EXPECT_EQ(Versions(visit), versions);
        // The visit is signed exactly when one of its two versions rose, so a change to its
        // positions alone signs it too.
        EXPECT_EQ(db::Exists("SELECT 1 FROM opieka WHERE id_opi = :0 AND uzy_mod = get_dbap_user()", visit),
                  Versions(visit) != "1/1");
        EXPECT_EQ(Versions(other), "1/1");
    }
}

TEST_F(VisitVersions, RiseOnceBetweenTwoExports)
{
    db::Execute("UPDATE opieka SET kod_swiadcz = '4.2' WHERE id_opi = :0", visit);
    db::Execute("DELETE FROM chor_rozp WHERE id_opi = :0", visit);
    db::Execute("UPDATE opieka SET kod_swiadcz = '4.1' WHERE id_opi = :0", visit);
    // The first change lifts the version from 1 to 2, ahead of the exported 1. The next two find
    // it already ahead and leave it there.
    EXPECT_EQ(Versions(visit), "2/1");
}

TEST_F(VisitVersions, AProcedureChangesTheVisitThatReportsItToo)
{
    db::Execute("UPDATE procedury SET id_opi_zew = :0 WHERE id_opi = :1", other, visit);
    EXPECT_EQ(Versions(other), "2/1");
}

// A new position is signed by whoever wrote it, now, whatever signature it came with: a copy's, another account's
// with the time of this very transaction, none, or the one that a set of positions gives itself.
TEST_F(VisitVersions, ANewPositionIsSignedByWhoeverWroteIt)
{
    const struct {
        const char* as;
        const char* signature;
    } cases[] = {
        {"copied", "13, '2001-01-01', 13, '2001-01-01'"},
        {"another's name", "13, localtimestamp, 13, localtimestamp"},
        {"half of it", "NULL, localtimestamp, 13, localtimestamp"},
        {"none", "NULL, NULL, NULL, NULL"},
        {"the set's", "get_dbap_user(), localtimestamp, get_dbap_user(), localtimestamp"},
    };
    for (const auto& [as, signature] : cases) {
        SCOPED_TRACE(as);
        db::Transaction undone;
        const QString row = QString("(:0, %1)").arg(signature);
        // Two rows go in by one statement, so that each row of a set has to be signed, not just
        // one of them.
        const std::vector<int> added =
            db::Column<int>("INSERT INTO ps_rozliczenia (id_opi, uzy_wprow, dt_wprow, uzy_mod, dt_mod) VALUES " + row +
                                ", " + row + " RETURNING id_rozliczenia",
                            visit);
        // localtimestamp stands still for the whole transaction, so the stored times can be
        // compared for equality.
        EXPECT_EQ(RowsText("SELECT uzy_wprow = get_dbap_user() AND uzy_mod = get_dbap_user()"
                           "       AND dt_wprow = localtimestamp AND dt_mod = localtimestamp"
                           "  FROM ps_rozliczenia WHERE id_rozliczenia = ANY(:0)",
                           Variant(added)),
                  "1; 1");
    }
}

TEST_F(VisitVersions, AnArchivedVersionCountsOnceInThePeriodOfItsFirstTemplate)
{
    db::Execute("INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia WHERE id_opi = :0", visit);
    db::Execute("INSERT INTO ps_szablon_rach (id_szablonu, okres_rok, okres_nr) VALUES (1, 2012, 3), (2, 2012, 4)");
    // The FROM has no join condition, so the archived position goes into both templates. Two rows
    // therefore lead to it, and the view must give one, with period 3 of template 1 and not period
    // 4 of template 2.
    db::Execute("INSERT INTO ps_szablon_rach_poz (id_szablonu, id_rozliczenia, nr_wersji)"
                " SELECT id_szablonu, id_rozliczenia, nr_wersji FROM ps_szablon_rach, ps_rozliczenia_arch");
    EXPECT_EQ(db::Column<QString>("SELECT concat_ws(' ', id_szablonu, rok_rozl, miesiac_rozl, nr_korekty, v_status)"
                                  " FROM v_ps_rozliczenia_arch"),
              std::vector<QString>{"1 2012 3 0 11"});
}

namespace {

/// The visits that the demo's positions belong to, each as it stands after an export.
class SetOfChanges : public DemoTest {
protected:
    SetOfChanges()
    {
        db::Execute("UPDATE opieka_eksport SET akt_nr_wersji = 1, eksp_nr_wersji = 1, akt_nr_wersji_rozl = 1,"
                    " eksp_nr_wersji_rozl = 1");
        db::Execute("UPDATE opieka SET uzy_mod = NULL, data_mod = NULL");
    }

    /// Every visit's versions and whether it was signed, after `change` in a transaction that is then rolled back.
    static std::vector<QString> VersionsAfter(const std::function<void()>& change)
    {
        // The rows are read before undone goes out of scope and rolls back, so the caller gets the
        // changed state while the database keeps the old one.
        db::Transaction undone;
        change();
        return db::Column<QString>("SELECT id_opi || ' ' || akt_nr_wersji || '/' || akt_nr_wersji_rozl || ' '"
                                   " || (uzy_mod IS NOT NULL) FROM opieka JOIN opieka_eksport USING (id_opi)"
                                   " ORDER BY id_opi");
    }
};

} // namespace

// Each update changes some rows of its table in what the payer was told and leaves the others as they were, or
// changes only what the export notes down.
TEST_F(SetOfChanges, MarksTheVisitsThatTheSameChangesOneByOneMark)
{
    // Each statement both changes and spares rows. In the first, krotnosc rises for even ids and
    // is written back as it was for odd ones; the status_potw set along with it is bookkeeping and
    // must not mark the visits of the odd ones.
    const struct {
        const char* table;
        const char* key;
        const char* change;
    } tables[] = {
        {"ps_rozliczenia", "id_rozliczenia",
         "UPDATE ps_rozliczenia SET krotnosc = CASE WHEN id_rozliczenia % 2 = 0 THEN coalesce(krotnosc, 0) + 1"
         " ELSE krotnosc END, status_potw = 'Z' WHERE id_rozliczenia = ANY(:0)"},
        {"chor_rozp", "id_opi",
         "UPDATE chor_rozp SET kod_ch = CASE WHEN id_opi % 2 = 0 THEN 'I48' ELSE kod_ch END"
         " WHERE id_opi = ANY(:0)"},
        {"procedury", "id_proc",
         "UPDATE procedury SET krotnosc = CASE WHEN id_proc % 2 = 0 THEN coalesce(krotnosc, 0) + 1 ELSE krotnosc END"
         " WHERE id_proc = ANY(:0)"},
        {"ps_rozliczenia", "id_rozliczenia",
         "DELETE FROM ps_rozliczenia WHERE id_rozliczenia = ANY(:0) AND id_rozliczenia % 3 = 0"},
        {"procedury", "id_proc", "DELETE FROM procedury WHERE id_proc = ANY(:0) AND id_proc % 3 = 0"},
    };
    for (const auto& [table, key, change] : tables) {
        SCOPED_TRACE(change);
        const std::vector<int> rows =
            db::Column<int>(QString("SELECT DISTINCT %1 FROM %2 ORDER BY 1 LIMIT 40").arg(key, table));
        ASSERT_GT(rows.size(), 3u);
        // The same statement runs once for each row with an array of one key, so the two runs
        // differ only in how many rows a statement covers.
        const std::vector<QString> oneByOne = VersionsAfter([&] {
            for (const int row : rows)
                db::Execute(change, Variant(std::vector<int>{row}));
        });
        const std::vector<QString> asASet = VersionsAfter([&] { db::Execute(change, Variant(rows)); });
        EXPECT_EQ(asASet, oneByOne);
        // Two equal lists would prove nothing if no visit had been marked, so the result must also
        // differ from a run without a change.
        EXPECT_NE(asASet, VersionsAfter([] {})) << "some visits are marked";
    }
    // Positions added as a set mark the visits of each.
    const auto added = [](bool asASet) {
        return VersionsAfter([&] {
            const std::vector<int> visits = db::Column<int>("SELECT id_opi FROM opieka ORDER BY id_opi LIMIT 10");
            if (asASet)
                db::Execute("INSERT INTO ps_rozliczenia (id_opi) SELECT unnest(CAST(:0 AS integer[]))",
                            Variant(visits));
            else
                for (const int visit : visits)
                    db::Execute("INSERT INTO ps_rozliczenia (id_opi) VALUES (:0)", visit);
        });
    };
    EXPECT_EQ(added(true), added(false));
}

namespace {

/// A position of the cardiologist's visit, signed long ago and never sent, as it stands after an export; with a
/// document, a decision and an entitlement that its references can be changed to.
class PositionChanges : public VisitVersions {
protected:
    PositionChanges()
    {
        // The old dt_mod and the empty uzy_mod make a new signature easy to tell, and the NULL
        // nr_generacji is where the cases on generations start from. MarkExported follows, so that
        // the visit is at 1/1 whatever this update did.
        db::Execute("UPDATE ps_rozliczenia SET dt_mod = '2001-01-01', uzy_mod = NULL, nr_generacji = NULL"
                    " WHERE id_rozliczenia = :0",
                    position);
        MarkExported();
        const int patient = db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit);
        // These columns identify the position or point to other rows, so the old value plus one
        // could clash or point nowhere. The rows they can point to are made here, and
        // id_rozliczenia moves up by 1000000.
        references = {
            {"id_rozliczenia", "id_rozliczenia + 1000000"},
            {"id_opi", QString::number(other)},
            {"dok_ue_podst_re", db::Scalar<QString>("INSERT INTO dokument_ue DEFAULT VALUES RETURNING id_dok_ue")},
            {"id_dec", db::Scalar<QString>("INSERT INTO decyzja (id_pac) VALUES (:0) RETURNING id_dec", patient)},
            {"id_dok",
             db::Scalar<QString>("INSERT INTO pac_dokum_upraw (id_pac) VALUES (:0) RETURNING id_dok", patient)},
        };
    }

    /// A change of each column to another value of its type, as a SET clause.
    std::vector<QString> EachColumnChanged() const
    {
        std::vector<QString> changes;
        // The columns come from the catalog, so one added to the table later is tried too. System
        // columns have an attnum below 1 and are left out. format_type gets no modifier, so a
        // numeric with a set precision still reads numeric.
        for (const db::Row& column : db::Rows(R"(
                SELECT quote_ident(attname) AS name, format_type(atttypid, NULL) AS type FROM pg_attribute
                 WHERE attrelid = 'ps_rozliczenia'::regclass AND attnum > 0 AND NOT attisdropped ORDER BY attnum)")) {
            const QString name = column["name"].AsString(), type = column["type"].AsString();
            QString value;
            // The new value must differ even from NULL, hence coalesce: an integer 4 becomes 5,
            // NULL becomes 1, and a NULL date becomes 2020-01-02. A text X becomes Y, and any
            // other, NULL included, becomes X.
            if (references.contains(name))
                value = references.at(name);
            else if (type == "integer" || type == "numeric")
                value = QString("coalesce(%1, 0) + 1").arg(name);
            else if (type == "date")
                value = QString("coalesce(%1, '2020-01-01') + 1").arg(name);
            else if (type.startsWith("timestamp"))
                value = QString("coalesce(%1, '2020-01-01') + interval '1 day'").arg(name);
            else if (type == "boolean")
                value = QString("NOT coalesce(%1, false)").arg(name);
            else
                value = QString("CASE WHEN %1 = 'X' THEN 'Y' ELSE 'X' END").arg(name);
            changes.push_back(QString("%1 = %2").arg(name, value));
        }
        return changes;
    }

    int position = db::Scalar<int>("SELECT min(id_rozliczenia) FROM ps_rozliczenia WHERE id_opi = :0", visit);
    std::map<QString, QString> references;
};

/// The rule as the positions first had it, row by row: a copy of the new row with the bookkeeping of the old one.
const char* kToldAsFirstWritten = R"(
    CREATE FUNCTION pg_temp.told_as_first_written(before ps_rozliczenia, after ps_rozliczenia) RETURNS boolean
    LANGUAGE plpgsql AS $$
    DECLARE
        told ps_rozliczenia = after;
    BEGIN
        told.status_potw = before.status_potw;
        told.status_rozl = before.status_rozl;
        told.rok_rozl = before.rok_rozl;
        told.miesiac_rozl = before.miesiac_rozl;
        told.nr_korekty = before.nr_korekty;
        told.nr_generacji = before.nr_generacji;
        told.nr_wersji_eksp = before.nr_wersji_eksp;
        told.nr_eksportu_kor = before.nr_eksportu_kor;
        told.wer_kom_zatw = before.wer_kom_zatw;
        told.stat_wal_d_poz_rozl = before.stat_wal_d_poz_rozl;
        told.stat_wer_danych = before.stat_wer_danych;
        told.data_odb = before.data_odb;
        told.id_oper_akt_dok = before.id_oper_akt_dok;
        told.dt_wprow = before.dt_wprow;
        told.uzy_wprow = before.uzy_wprow;
        told.dt_mod = before.dt_mod;
        told.uzy_mod = before.uzy_mod;
        IF after.nr_generacji <> coalesce(before.nr_generacji, -1) THEN
            told.nr_wersji = before.nr_wersji;
        END IF;
        RETURN told IS DISTINCT FROM before;
    END $$)";

} // namespace

// Each column changed alone, and the version with and without a new generation: the position is signed, and its
// visit's positions get a new version, exactly when the rule as first written calls the change one the payer is told
// of; and the decision that the statements share says the same.
TEST_F(PositionChanges, AreToldAsTheRuleAsFirstWrittenDecides)
{
    // The function lives in pg_temp, so it lasts for this session only and has to be called with
    // that prefix. It calls a change told if the new row still differs once the old bookkeeping
    // values are put back.
    db::Execute(kToldAsFirstWritten);
    std::vector<QString> changes = EachColumnChanged();
    // nr_generacji starts as NULL, which the rule reads as -1. Going to 7 is a new generation, so
    // the raised nr_wersji is ignored. With -1 the two are equal, and with NULL the comparison is
    // not true, so in both cases the version counts as told. The last change touches bookkeeping
    // only.
    changes.insert(changes.end(),
                   {"nr_wersji = nr_wersji + 1, nr_generacji = 7", "nr_wersji = nr_wersji + 1, nr_generacji = -1",
                    "nr_wersji = nr_wersji + 1, nr_generacji = NULL",
                    "nr_generacji = 7, status_potw = 'W', nr_wersji_eksp = nr_wersji"});
    int told = 0;
    for (const QString& change : changes) {
        SCOPED_TRACE(change.toStdString());
        db::Transaction undone;
        // All parts of a WITH statement read the same snapshot, so before still holds the old row
        // while changed returns the new one.
        const QString sql = QString(R"(
            WITH before AS (SELECT p FROM ps_rozliczenia p WHERE id_rozliczenia = :0),
                 changed AS (UPDATE ps_rozliczenia p SET %1 WHERE id_rozliczenia = :0 RETURNING p)
            SELECT pg_temp.told_as_first_written(b.p, c.p) AS told, position_told_differs(b.p, c.p) AS differs,
                   (c.p).dt_mod = localtimestamp AND (c.p).uzy_mod IS NOT DISTINCT FROM get_dbap_user() AS signed
              FROM before b, changed c)")
                                .arg(change);
        const db::Row decision = db::Rows(qPrintable(sql), position)[0];
        const bool expected = decision["told"].AsBool();
        told += expected;
        EXPECT_EQ(decision["differs"].AsBool(), expected);
        EXPECT_EQ(decision["signed"].AsBool(), expected);
        // Either visit may show the rise, because the change of id_opi moves the position from
        // visit to other.
        EXPECT_EQ(Versions(visit) != "1/1" || Versions(other) != "1/1", expected);
    }
    // The bounds guard against a rule that calls everything or nothing told. The second needs at
    // least 16 changes that are not told; the 17 columns that the rule puts back and two of the
    // four changes added above make 19.
    EXPECT_GT(told, 60) << "the payer is told of most columns";
    EXPECT_LT(told, static_cast<int>(changes.size()) - 15) << "and not of the bookkeeping";
}
