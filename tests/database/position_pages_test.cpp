#include "support/database.h"

#include <string>
#include <utility>

namespace {

struct Mark {
    const char* name;
    const char* sql;
};

const Mark kMarks[] = {
    {"SentInAReport", "UPDATE ps_rozliczenia SET status_potw = 'W', nr_generacji = 7 WHERE id_rozliczenia = ANY(:0)"},
    {"SentAsServices", "UPDATE ps_rozliczenia SET nr_generacji = 8, status_rozl = '0', rok_rozl = NULL,"
                       " miesiac_rozl = NULL, nr_wersji = nr_wersji + 1 WHERE id_rozliczenia = ANY(:0)"},
    {"AcceptedByThePayer", "UPDATE ps_rozliczenia SET status_potw = 'Z', wer_kom_zatw = '1.5',"
                           " data_odb = localtimestamp WHERE id_rozliczenia = ANY(:0)"},
};

/// Each mark on a clinic of its own, whose pages no earlier mark has filled.
class PositionPages : public DemoTest, public testing::WithParamInterface<Mark> {
protected:
    /// The session's counts since it last reported them, which may hold those of the transactions before.
    static std::pair<int, int> Updates()
    {
        const auto row = db::FirstRow(
            "SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_xact_user_tables WHERE relname = 'ps_rozliczenia'");
        return {(*row)["n_tup_upd"].AsInt(), (*row)["n_tup_hot_upd"].AsInt()};
    }
};

} // namespace

// The exports and the payer's acceptance mark a month's positions at once: each mark stays on its position's page and
// writes none of the positions' indexes, which it could not do if an index held one of the columns it sets.
TEST_P(PositionPages, AMarkOfTheExportsWritesNoneOfThePositionsIndexes)
{
    const std::vector<int> unsettled = db::Column<int>(
        "SELECT id_rozliczenia FROM ps_rozliczenia WHERE rok_rozl IS NULL AND status_potw <> 'P' ORDER BY 1 LIMIT 20");
    ASSERT_EQ(unsettled.size(), 20u);
    const auto [all, onThePage] = Updates();
    EXPECT_EQ(db::Execute(GetParam().sql, unsettled), 20);
    EXPECT_EQ(Updates(), std::pair(all + 20, onThePage + 20));
}

INSTANTIATE_TEST_SUITE_P(Marks, PositionPages, testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });
