#include "support/database.h"

#include <utility>

namespace {

class PositionPages : public DemoTest {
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

// The services export marks a month's positions at once with its run and their version, out of any report month:
// each mark stays on its position's page and writes none of the positions' indexes, which it could not do if the page
// had no room or an index held one of the columns it sets.
TEST_F(PositionPages, TheServicesExportsMarkWritesNoneOfThePositionsIndexes)
{
    const std::vector<int> unsettled = db::Column<int>(
        "SELECT id_rozliczenia FROM ps_rozliczenia WHERE rok_rozl IS NULL AND status_potw <> 'P' ORDER BY 1 LIMIT 20");
    ASSERT_EQ(unsettled.size(), 20u);
    const auto [all, onThePage] = Updates();
    EXPECT_EQ(db::Execute("UPDATE ps_rozliczenia SET nr_generacji = 8, status_rozl = '0', rok_rozl = NULL,"
                          " miesiac_rozl = NULL, nr_wersji = nr_wersji + 1 WHERE id_rozliczenia = ANY(:0)",
                          unsettled),
              20);
    EXPECT_EQ(Updates(), std::pair(all + 20, onThePage + 20));
}
