#include "bench/support/measure.h"
#include "core/rights.h"
#include "data/db.h"
#include "registers/logic/books.h"
#include "settlement/forms/stay/stay_form.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

#include <gtest/gtest.h>

// The ward's daily work on the hospital stay form: opening a long stay with a position for each of its days, and
// drawing the next number of the ward's main book.
class StayForm : public DemoTest {
protected:
    StayForm()
    {
        Rights().Load({{Right::ViewPositions, {"Przegląd pozycji", true}},
                       {Right::EnterPositions, {"Pozycje rozliczeniowe", true}},
                       {Right::ChangeSettledVisits, {"Usuwanie wizyt", true}}});
    }
};

TEST_F(StayForm, OpeningALongStay)
{
    const auto longest = db::FirstRow(R"sql(
        SELECT o.id_opi, o.id_pac, count(r.id_rozliczenia) AS positions
          FROM opieka o JOIN ps_rozliczenia r ON r.id_opi = o.id_opi
         WHERE o.r_wizyty = 'H' GROUP BY o.id_opi, o.id_pac ORDER BY count(*) DESC, o.id_opi LIMIT 1)sql");
    if (!longest)
        GTEST_SKIP() << "the clinic has no stay with positions";
    const int positions = (*longest)["positions"].AsInt();
    const auto opened = Measure(QString("stay form: open a stay with %1 positions").arg(positions), [&] {
        auto form = OpenForm<TfRozlHospitalizacja>({.keys = {(*longest)["id_pac"], (*longest)["id_opi"]},
                                                    .start = Op::Refresh,
                                                    .allow = Op::Refresh | Op::Edit | Op::Delete});
        form.GoToTab("5. Rozliczanie świadczeń");
        Settle();
    });
    EXPECT_LE(opened.statements, 25);
}

TEST_F(StayForm, NextMainBookNumber)
{
    const auto book = db::FirstRow(R"sql(
        SELECT idk_ks_glo, ks_glo_rok FROM hospitalizacja WHERE idk_ks_glo IS NOT NULL
         GROUP BY 1, 2 ORDER BY count(*) DESC LIMIT 1)sql");
    if (!book)
        GTEST_SKIP() << "the clinic keeps no main book";
    int next = 0;
    const auto drawn = Measure("stay form: next number of the main book", [&] {
        db::InTransaction([&] { next = TKsiega::GetNextNumber((*book)["idk_ks_glo"].AsString(), (*book)["ks_glo_rok"].AsInt()); });
    });
    EXPECT_GT(next, 0);
    // The transaction's id is asked before its commit, so that a lost answer to the commit can be asked after.
    EXPECT_LE(drawn.statements, 5);
}
