/*
 * Measures opening the position dialog on the newest position that has a visit, and bounds its
 * statements at 25. The row is looked up beforehand, so that query is not counted. The form is
 * created inside the measured lambda, so every run opens a fresh one and closes it on leaving the
 * scope.
 */
#include "bench/support/measure.h"
#include "core/rights.h"
#include "data/db.h"
#include "settlement/forms/positions/position_dialog.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

#include <gtest/gtest.h>

// Opening a stored position of a busy visit in the position dialog, as the browses and the visit form do.
class PositionDialogOpening : public DemoTest {
protected:
    // Loaded in the constructor so that the right is in place before the test body opens the form.
    PositionDialogOpening() { Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}}}); }
};

TEST_F(PositionDialogOpening, StoredPosition)
{
    const auto position = db::FirstRow(R"sql(
        SELECT r.id_rozliczenia, r.umowa_rok, o.id_pac, o.dt_od, o.id_opi, r.idk_jos
          FROM ps_rozliczenia r JOIN opieka o ON o.id_opi = r.id_opi
         ORDER BY r.id_rozliczenia DESC LIMIT 1)sql");
    // Stops the test when there is no position, before the optional is dereferenced below.
    ASSERT_TRUE(position);
    const auto& row = *position;
    const auto opened = Measure("position dialog: opening a stored position", [&] {
        auto form = OpenForm<TfROZLRozliczenie_aux>(PositionOpening{.position = row["id_rozliczenia"],
                                                                    .visit = row["id_opi"],
                                                                    .year = row["umowa_rok"],
                                                                    .visitStart = row["dt_od"],
                                                                    .patient = row["id_pac"],
                                                                    .cell = row["idk_jos"]}
                                                        .For(Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete));
        // Kept inside the measurement so that what the form does after opening counts as part of
        // it.
        Settle();
    });
    EXPECT_LE(opened.statements, 25);
}
