/*
 * Measures edits on a position row without its dialog, and the searches that tell whether a
 * document is in use. The fixture loads one stored position into the row object, and the edits go
 * through SetValue, so the cost of whatever recalculation they trigger is counted. The searches
 * use neither the row nor a statement bound.
 */
#include "bench/support/measure.h"
#include "platform/dataset/dataset.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"
#include "support/database.h"

#include <gtest/gtest.h>

// The position dialog's row over the newest cardiology position, its contracts and distinguishers offered.
class PositionEditing : public DemoTest {
protected:
    PositionEditing()
    {
        record.Open(R"sql(
            SELECT r.*, o.id_pac FROM ps_rozliczenia r JOIN opieka o USING (id_opi)
             WHERE r.idk_jos = '2' ORDER BY r.id_rozliczenia DESC LIMIT 1)sql");
        row.LoadFromDataSet(record);
        // The row keeps pointers to these lists, so they are fixture members that last as long as
        // the test body.
        row.ContractItems = &contracts;
        row.DistinguisherItems = &distinguishers;
        row.SetPatient(record["id_pac"].Value());
        day = record["data_do"].AsDate();
    }

    Dataset record;
    ps_rozliczenia row;
    QStringList contracts;
    QStringList distinguishers;
    QDate day;
};

TEST_F(PositionEditing, OneEdit)
{
    ASSERT_FALSE(record.IsEmpty());
    // A neighbouring day in the same month: the 15th gives the 14th, the 1st gives the 2nd.
    const QDate other = day.day() > 1 ? day.addDays(-1) : day.addDays(1);
    // Putting the old date back before each run makes every measured edit a real change; the unit
    // below alternates likewise.
    const auto dateEdit = Measure("positions: one edit of a date", [&] { row.SetValue("data_do", other); },
                                  {.before = [&] { row.SetValue("data_do", day); }});
    EXPECT_LE(dateEdit.statements, 25);

    const auto unitEdit = Measure("positions: one edit of a unit", [&] { row.SetValue("kod_jedn", "5.30.00.0000012"); },
                                  {.before = [&] { row.SetValue("kod_jedn", "5.30.00.0000011"); }});
    EXPECT_LE(unitEdit.statements, 25);
}

TEST_F(PositionEditing, SearchesByDocument)
{
    // The highest id that a position refers to. All three searches get the same number, whatever
    // kind of document it is.
    const int document = db::Scalar<int>("SELECT max(id_dok) FROM ps_rozliczenia");
    Measure("positions: is an entitlement document in use",
            [&] { TPF_RozlNfz_FunDod::IsEntitlementDocumentUsed(document); });
    Measure("positions: is a decision in use", [&] { TPF_RozlNfz_FunDod::IsDecisionUsed(document); });
    Measure("positions: is an EU document in use", [&] { TPF_RozlNfz_FunDod::IsEuDocumentUsed(document); });
}
