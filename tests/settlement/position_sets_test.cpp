#include "positions_fixture.h"

#include "core/log.h"
#include "platform/dataset/provider.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_sets.h"
#include "settlement/logic/tools/browse_rows.h"
#include "settlement/logic/tools/bulk_recalculation.h"

#include <algorithm>

namespace {

/// Anna's positions of March under both contracts and models: one open and one confirmed of each, the plan's price
/// then raised to 12.00, so that a recalculation changes every one of them.
class PositionSets : public PositionsTest {
protected:
    PositionSets()
    {
        Stage();
        db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12 WHERE miesiac = 3");
    }

    void Stage()
    {
        db::Execute("DELETE FROM ps_rozliczenia; DELETE FROM ps_rozliczenia_arch");
        positions_.clear();
        for (const char* contract : {"U-NEW", "U-OLD"}) {
            positions_.push_back(InsertPosition(contract));
            positions_.push_back(InsertPosition(contract));
            MarkConfirmedAndSettled(positions_.back());
        }
    }

    /// Every stored column of the positions, their archive and the visits, but the ids that a sequence draws and the
    /// times of the signatures, which are those of each transaction; a correction tells only that it has its position.
    static QString Stored()
    {
        return RowsText(R"(
            SELECT 'p', to_jsonb(r) - '{id_rozliczenia,id_rozliczenia_ps,id_rozl_kor,dt_mod,dt_wprow}'::text[]
                        || jsonb_build_object('korekta', r.id_rozl_kor IS NOT NULL, 'podpis', r.dt_mod = localtimestamp)
              FROM ps_rozliczenia r
            UNION ALL
            SELECT 'a', to_jsonb(a) - '{id_rozliczenia,id_rozliczenia_ps,id_rozl_kor,dt_mod,dt_wprow}'::text[]
              FROM ps_rozliczenia_arch a
            UNION ALL
            SELECT 'o', to_jsonb(o) - '{data_mod,data_wprow}'::text[]
                        || jsonb_build_object('podpis', o.data_mod = localtimestamp)
              FROM opieka o
             ORDER BY 1, 2)");
    }

    static QString PositionsAndArchive()
    {
        return Positions() + " / " +
               RowsText("SELECT nr_wersji, krotn_fakt, umowa_cena FROM ps_rozliczenia_arch ORDER BY 1, 2, 3");
    }

    /// Each position of the list recalculated with an actual multiplicity of 4, and three new ones added, one of them
    /// with texts that a set must carry as they are.
    void Change()
    {
        Dataset record;
        record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = ANY(:0)", Variant(positions_));
        ps_rozliczenia row;
        for (const int position : positions_) {
            ASSERT_TRUE(record.Locate("id_rozliczenia", position));
            record.Edit();
            record["krotn_fakt"].SetValue(4);
            TPF_RozlNfz_FunDod::UpdatePositionFromDataset(row, record, kAnna);
            if (record.Editing())
                record.Cancel();
        }
        InsertPosition("U-NEW", 2);
        InsertPosition("U-OLD", 5);
        ps_rozliczenia quoted;
        Fill(quoted, "U-NEW", 1);
        quoted.SetValue("sygn_pisma_zgody", "ZG \"12\"\\2012\nzał.\tŁódź");
        quoted.SetValue("dokumenty_dod", "\\\\serwer\\skan \"1\", (a) {b} ");
        quoted.Insert();
    }

    /// What `change` stores, in a transaction that is then rolled back.
    static QString StoredAfter(const std::function<void()>& change)
    {
        db::Transaction undone;
        change();
        return Stored();
    }

    /// The recalculation of the list, committed, as the tool runs it.
    TPF_RozlNfz_FunDod::RecalculationOutcome Recalculate(const std::function<bool()>& askStop = [] { return false; })
    {
        TLog log;
        return TPF_RozlNfz_FunDod::RecalculatePositions({.positions = ListedIds(positions_),
                                                         .statuses = {"N", "Z", "B", "P"},
                                                         .askStop = askStop,
                                                         .counted = static_cast<int>(positions_.size())},
                                                        log);
    }

    std::vector<int> positions_;
};

} // namespace

TEST_F(PositionSets, TheSameChangesOneByOneAndAsASetStoreTheSame)
{
    const QString before = Stored();
    const QString oneByOne = StoredAfter([&] { Change(); });
    const QString asASet = StoredAfter([&] {
        PositionSet set;
        Change();
        EXPECT_EQ(Stored(), before) << "nothing is written before the set is";
        set.Write();
    });
    const QString idsOfTheInsert = StoredAfter([&] {
        PositionSet set(0, PositionSet::Ids::ByTheInsert);
        Change();
        set.Write();
    });
    EXPECT_NE(oneByOne, before);
    EXPECT_EQ(asASet, oneByOne);
    EXPECT_EQ(idsOfTheInsert, oneByOne);
}

// The insert draws the new positions' ids in the order the rows were given them, whatever columns each names, and
// each provisional id tells its stored one; a set drawn anew starts its provisional ids afresh.
TEST_F(PositionSets, TheInsertDrawsTheIdsOfItsNewPositions)
{
    db::Transaction undone;
    PositionSet set(0, PositionSet::Ids::ByTheInsert);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> given;
        given.push_back(InsertPosition("U-NEW", 2));
        given.push_back(InsertPosition("U-OLD", 5));
        ps_rozliczenia quoted;
        Fill(quoted, "U-NEW", 1);
        quoted.SetValue("sygn_pisma_zgody", "ZG \"12\"");
        given.push_back(quoted.Insert());
        EXPECT_EQ(given, std::vector<int>({-1, -2, -3}));
        set.Write();
        std::vector<int> stored;
        for (const int id : given)
            stored.push_back(set.StoredId(id));
        EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end()) && stored.front() > 0 &&
                    std::adjacent_find(stored.begin(), stored.end()) == stored.end());
        EXPECT_EQ(RowsText("SELECT id_rozliczenia_ps = id_rozliczenia, CAST(krotn_fakt AS integer), sygn_pisma_zgody"
                           "  FROM ps_rozliczenia WHERE id_rozliczenia = ANY(:0) ORDER BY id_rozliczenia",
                           Variant(stored)),
                  "1|2|; 1|5|; 1|1|ZG \"12\"");
        EXPECT_EQ(set.StoredId(positions_[0]), positions_[0]);
    }
}

// A set's new rows travel as rows of the table, which the server reads by the order of its columns.
TEST_F(PositionSets, TheRowNamesTheTablesColumnsInTheirOrder)
{
    EXPECT_EQ(ps_rozliczenia::Columns().join(", "), db::Scalar<QString>(R"(
        SELECT string_agg(attname, ', ' ORDER BY attnum) FROM pg_attribute
         WHERE attrelid = CAST('ps_rozliczenia' AS regclass) AND attnum > 0 AND NOT attisdropped)"));
}

// A set writes its days, and its shared reads look them up, as the server's ISO text, the same as Qt's.
TEST(PositionDays, AreWrittenAsTheirIsoText)
{
    for (const QDate day : {QDate(2026, 3, 1), QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(10, 1, 9), QDate(1, 1, 1),
                            QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-1, 6, 15), QDate()})
        EXPECT_EQ(IsoDateText(day), day.toString(Qt::ISODate)) << day.toString();
}

TEST_F(PositionSets, AFewStatementsWriteAWholeSet)
{
    const auto statements = [&](int added) {
        db::Transaction undone;
        PositionSet set;
        for (int i = 0; i < added; ++i)
            InsertPosition("U-NEW", 1 + i % 3);
        const StatementCounter counter;
        set.Write();
        return counter.Count();
    };
    EXPECT_EQ(statements(50), statements(5)) << "no more statements for more positions";
}

// A bulk entry signs every visit of a month at once: the sign stays on the visit's page and writes none of the visits'
// indexes, which it could not do if one of them held it.
TEST_F(PositionSets, SigningTheVisitsOfASetWritesNoneOfTheirIndexes)
{
    // A visit that was sent, so that its new positions raise its version and sign it.
    db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji_rozl = akt_nr_wersji_rozl WHERE id_opi = :0", kVisit);
    db::Transaction undone;
    PositionSet set;
    InsertPosition("U-NEW", 2);
    InsertPosition("U-OLD", 5);
    set.Write();
    EXPECT_EQ(RowsText("SELECT data_mod = localtimestamp FROM opieka WHERE id_opi = :0", kVisit), "1");
    EXPECT_EQ(RowsText("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_xact_user_tables WHERE relname = 'opieka'"),
              "1|1");
}

// Whichever statement the connection is lost before, the positions and their archive are all as they were or all as
// they became: of the bulk recalculation, and of new positions for several visits written as one set.
TEST_F(PositionSets, ALostConnectionLeavesAllOrNothing)
{
    const auto newPositions = [&] {
        db::InTransaction([&] {
            PositionSet set;
            for (int i = 0; i < 4; ++i)
                InsertPosition(i % 2 ? "U-NEW" : "U-OLD", 1 + i);
            set.Write();
        });
    };
    const auto idsOfTheInsert = [&] {
        db::InTransaction([&] {
            PositionSet set(0, PositionSet::Ids::ByTheInsert);
            for (int i = 0; i < 4; ++i)
                InsertPosition(i % 2 ? "U-NEW" : "U-OLD", 1 + i);
            set.Write();
        });
    };
    const struct {
        const char* job;
        std::function<void()> run;
    } jobs[] = {
        {"recalculation", [&] { Recalculate(); }},
        {"new positions", newPositions},
        {"new positions, the ids drawn by the insert", idsOfTheInsert},
    };
    for (const auto& [job, run] : jobs) {
        SCOPED_TRACE(job);
        Stage();
        const QString before = PositionsAndArchive();
        int count = 0;
        {
            const StatementCounter counter;
            run();
            count = counter.Count();
        }
        const QString after = PositionsAndArchive();
        ASSERT_NE(after, before);
        int undone = 0;
        for (int statement = 1; statement <= count; ++statement) {
            SCOPED_TRACE(statement);
            Stage();
            // The run says that nothing was kept, and blames no position for the connection.
            AllowMessage("Błąd: Utracono połączenie z serwerem bazy danych. Nie zatwierdzono zmian; przeliczenie można "
                         "powtórzyć.");
            {
                const CutBeforeStatement cut(statement);
                try {
                    run();
                } catch (const Error&) {
                }
            }
            const QString now = PositionsAndArchive();
            undone += now == before;
            EXPECT_TRUE(now == before || now == after) << now.toStdString();
        }
        EXPECT_GT(undone, 0);
    }
}

// The run locks the positions as it reads them: a second desk's change made before is recalculated, not overwritten,
// and one tried while the run goes on is refused until the run has ended.
TEST_F(PositionSets, ASecondDesksChangeIsNeitherOverwrittenNorLost)
{
    db::Execute("UPDATE ps_rozliczenia SET sygn_pisma_zgody = 'z rejestracji' WHERE id_rozliczenia = :0",
                positions_[0]);
    bool refused = false;
    bool asked = false;
    Recalculate([&] {
        if (asked)
            return false;
        asked = true;
        TestDatabase::Current().AtAnotherStation([&] {
            db::Execute("SET lock_timeout = '200ms'");
            try {
                db::Execute(
                    "UPDATE ps_rozliczenia SET sygn_pisma_zgody = 'z innego stanowiska' WHERE id_rozliczenia = :0",
                    positions_[1]);
            } catch (const Error&) {
                refused = true;
            }
        });
        return false;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(
        RowsText("SELECT sygn_pisma_zgody, umowa_cena FROM ps_rozliczenia WHERE id_rozliczenia = :0", positions_[0]),
        "z rejestracji|12");
}

// A set writes what a single write would: only the columns that changed, each still holding what was read. Another
// desk's change of another column stays, one of a column that the set changes too refuses the whole set, and a
// position that the recalculation leaves as it was is not written at all.
TEST_F(PositionSets, ASetKeepsWhatAnotherDeskChangedAndWritesNothingUnchanged)
{
    db::Execute("UPDATE ps_plan_umow SET umowa_cena = 10 WHERE miesiac = 3");
    const int open = positions_[0];
    const QString unchanged = RowsText("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", open);
    const auto recalculate = [&](const std::function<void()>& meanwhile, int actual) {
        Dataset record;
        record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = ANY(:0)", Variant(positions_));
        meanwhile();
        PositionSet set;
        ps_rozliczenia row;
        for (const int position : {positions_[0], positions_[2]}) {
            ASSERT_TRUE(record.Locate("id_rozliczenia", position));
            if (actual) {
                record.Edit();
                record["krotn_fakt"].SetValue(actual);
            }
            TPF_RozlNfz_FunDod::UpdatePositionFromDataset(row, record, kAnna);
            if (record.Editing())
                record.Cancel();
        }
        set.Write();
    };
    recalculate([] {}, 0);
    EXPECT_EQ(RowsText("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", open), unchanged);

    const QString before = Positions();
    EXPECT_THROW(recalculate([&] { db::Execute("UPDATE ps_rozliczenia SET krotn_fakt = 7 WHERE id_rozliczenia = :0",
                                               positions_[2]); },
                             4),
                 RecordChangedError);
    db::Execute("UPDATE ps_rozliczenia SET krotn_fakt = 3 WHERE id_rozliczenia = :0", positions_[2]);
    EXPECT_EQ(Positions(), before);

    recalculate([&] { db::Execute("UPDATE ps_rozliczenia SET sygn_pisma_zgody = 'z rejestracji'"); }, 4);
    EXPECT_EQ(RowsText("SELECT sygn_pisma_zgody, krotn_fakt, nr_wersji FROM ps_rozliczenia WHERE id_rozliczenia = :0",
                       open),
              "z rejestracji|4|2");
}

// A run repeated because its commit was not confirmed finds its work done: the open positions keep their price and
// version, and the confirmed ones are not corrected a second time.
TEST_F(PositionSets, ARecalculationRunAgainStoresNothingMore)
{
    Stage();
    Recalculate();
    const QString once = PositionsAndArchive();
    Recalculate();
    EXPECT_EQ(PositionsAndArchive(), once);
}
