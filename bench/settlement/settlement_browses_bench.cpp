// The settlement office's daily lists: a month of visits (a past one, so that open visits count too) with the positions
// of the current visit below, the cursor moved through them, and a month of positions.
#include "bench/support/copy_floor.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/settlement_month.h"
#include "core/app_context.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/forms/browses/positions_browse.h"
#include "settlement/forms/browses/visits_browse.h"
#include "settlement/forms/positions/position_dialog.h"
#include "core/rights.h"
#include "support/screens/form_driver.h"
#include "settlement/package.h"
#include "support/database.h"
#include "support/screens/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>

namespace {

/// The month with the most positions of `months`, made the work year's: the logon sets the year of today, which on
/// 1 January is not the past month's.
class SettlementBrowses : public DemoTest {
protected:
    static SettlementMonth BusiestMonth(Months months)
    {
        const SettlementMonth month = BusiestSettlementMonth(months);
        AppCtxGeneral().SetWorkYear(month.year);
        return month;
    }
};

} // namespace

TEST_F(SettlementBrowses, VisitsOfAMonth)
{
    RunningShell shell({TPF_RozlNFZ});
    const SettlementMonth past = BusiestMonth(Months::Past);
    shell.Click("Wizyty");
    Settle();
    auto& visits = shell.MainForm<TfROZLWizyty>();
    visits.Conditions().Set("EXPR_VALUE_MIES", QString::number(past.month));
    visits.Conditions().Record().PostIfEditing();
    const auto month = Measure("settlement: visits browse, a past month", [&] {
        visits.RefreshData();
        Settle();
    });
    EXPECT_LE(month.statements, 25);
    const int rows = shell.Grid().RowCount();
    ASSERT_GT(rows, 1);
    int row = 0;
    int positions = 0;
    const auto move = Measure("settlement: visits browse, move to the next visit with its positions below", [&] {
        row = (row + 1) % std::min(rows, 400);
        shell.Grid().SelectRow(row);
        Settle();
        positions += shell.Grid(1).RowCount();
    });
    EXPECT_LE(move.statements, 25);
    EXPECT_GT(positions, 0);

    // A month further back: every visit ended after it lies before it in the order of the list.
    visits.Conditions().Set("EXPR_VALUE_MIES", "1");
    visits.Conditions().Record().PostIfEditing();
    const auto january = Measure("settlement: visits browse, January of the year", [&] {
        visits.RefreshData();
        Settle();
    });
    EXPECT_LE(january.statements, 25);
}

TEST_F(SettlementBrowses, PositionsOfAMonth)
{
    RunningShell shell({TPF_RozlNFZ});
    const SettlementMonth past = BusiestMonth(Months::Past);
    shell.Click("Dane rozliczeniowe");
    Settle();
    auto& positions = shell.MainForm<TfROZLDaneRozliczeniowe>();
    positions.Conditions().Set("EXPR_VALUE_MIES", QString::number(past.month));
    positions.Conditions().Record().PostIfEditing();
    const auto month = Measure("settlement: positions browse, a past month", [&] {
        positions.RefreshData();
        Settle();
    });
    EXPECT_LE(month.statements, 25);
    EXPECT_GT(shell.Grid().RowCount(), 0);

    positions.Conditions().Set("zakres", "1");
    positions.Conditions().Record().PostIfEditing();
    const auto settled = Measure("settlement: positions browse, settled in a past month", [&] {
        positions.RefreshData();
        Settle();
    });
    EXPECT_LE(settled.statements, 25);
    EXPECT_GT(shell.Grid().RowCount(), 0);
}

// "Nowe rozliczenia zbiorczo" for 1,000 visits of one place and month, the terms of a position already there.
TEST_F(SettlementBrowses, NewPositionsForAThousandVisits)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the volumes are those of the large clinic";
    Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}}});
    // The busiest month, this one too: in the small clinic it may hold all the visits of one cell.
    const SettlementMonth past = BusiestMonth(Months::UpToThis);
    const auto terms = db::FirstRow(R"sql(
        SELECT r.idk_jos, r.umowa_rok, r.miesiac, r.umowa_nr, r.kod_prod, r.wyroznik, r.kod_jedn
          FROM ps_rozliczenia r WHERE r.umowa_rok = :0 AND r.miesiac = :1 ORDER BY r.id_rozliczenia DESC LIMIT 1)sql",
                                    past.year, past.month);
    ASSERT_TRUE(terms);
    PositionOpening opening{.position = Variant::Null(),
                            .archivedVersion = Variant::Null(),
                            .year = (*terms)["umowa_rok"],
                            .cell = (*terms)["idk_jos"],
                            .visitBulkByDates = false,
                            .lifeSaving = "N"};
    std::vector<bool> entitled;
    for (const db::Row& visit : db::Rows(R"sql(
            SELECT v.*, EXISTS (SELECT 1 FROM pac_dokum_upraw d WHERE d.id_pac = v.id_pac AND d.status IN ('A', 'E'))
                        AS uprawniony
              FROM (SELECT o.id_opi, o.id_pac, CAST(o.dt_od AS date) AS dzien FROM opieka o
                     WHERE o.idk_jos = :0 AND o.dt_od >= CAST(:1 AS date)
                       AND o.dt_od < CAST(:1 AS date) + interval '1 month' AND NOT o.czy_komercyjna
                     ORDER BY o.id_opi LIMIT 1000) v
             ORDER BY v.id_opi)sql",
                                         (*terms)["idk_jos"], past.First())) {
        opening.selectedVisits.push_back(
            {.visit = visit["id_opi"].AsInt(), .patient = visit["id_pac"].AsInt(), .date = visit["dzien"].AsDate()});
        entitled.push_back(visit["uprawniony"].AsBool());
    }
    std::vector<PositionOpening::Visit>& visits = opening.selectedVisits;
    ASSERT_GE(visits.size(), 500u);
    // The position is typed in for the first visit's patient, and the dialog shows the last of the saved ones: each
    // patient has a document of entitlement, which the typed position names and the shown one shows, whichever visits
    // the clinic of the day holds.
    const auto firstEntitled = std::ranges::find(entitled, true);
    const auto lastEntitled = std::ranges::find(entitled | std::views::reverse, true);
    ASSERT_TRUE(firstEntitled != entitled.end() && firstEntitled < lastEntitled.base() - 1);
    const auto at = [&](auto flag) { return visits.begin() + (flag - entitled.begin()); };
    std::rotate(at(lastEntitled.base() - 1), at(lastEntitled.base() - 1) + 1, visits.end());
    std::rotate(visits.begin(), at(firstEntitled), at(firstEntitled) + 1);
    opening.visit = visits.front().visit;
    opening.patient = visits.front().patient;
    opening.visitStart = QDateTime(visits.front().date, QTime(8, 0));
    // Ended, as the clinic's visits are: a visit without an end would date the position today, which lies in the
    // next contract year when the month is December.
    opening.visitEnd = QDateTime(visits.front().date, QTime(8, 15));
    // Each run, and the benchmarks after this one, find the visits without the new positions and their marks.
    std::vector<int> ids;
    for (const PositionOpening::Visit& visit : visits)
        ids.push_back(visit.visit);
    const QString ofTheVisits = "id_opi = ANY(CAST(:0 AS integer[]))";
    // Put back in the order opposite to their making: the positions first, since their deletion marks the visits.
    KeptRows events("ter_wydarzenie", {"id_wydarzenia"}, ofTheVisits, {Variant(ids)});
    KeptRows visitRows("opieka", {"id_opi"}, ofTheVisits, {Variant(ids)});
    KeptRows versions("opieka_eksport", {"id_opi"}, ofTheVisits, {Variant(ids)});
    KeptRows positions("ps_rozliczenia", {"id_rozliczenia"}, ofTheVisits, {Variant(ids)});
    // The Barthel data of a position go to its patient's medical data, made by the first save for a patient who has
    // none (two statements more) and found as they are by the runs after it; put back once all have run.
    std::vector<int> patients;
    for (const PositionOpening::Visit& visit : visits)
        patients.push_back(visit.patient);
    KeptRows medicalData("pac_dane_med", {"id_pac"}, "id_pac = ANY(CAST(:0 AS integer[]))", {Variant(patients)});
    const auto restore = [&] {
        positions.Restore();
        visitRows.Restore();
        versions.Restore();
        events.Restore();
    };
    // Counted among the visits' own, so that the count is not the table's size.
    const auto count = [&] {
        return db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE " + ofTheVisits, Variant(ids));
    };
    const Opening dialog = opening.For(Op::New, Op::Refresh | Op::New | Op::Edit | Op::Delete);
    std::unique_ptr<DrivenForm<TfROZLRozliczenie_aux>> form;
    BeginDriving();
    // The dialog as the clerk has it before the save: opened on the selected visits, and its position typed in.
    const auto typed = [&] {
        form.reset();
        form = std::make_unique<DrivenForm<TfROZLRozliczenie_aux>>(ShowModeless<TfROZLRozliczenie_aux>(dialog));
        for (const char* field : {"umowa_nr", "kod_prod", "wyroznik", "kod_jedn"})
            (*form)->Field(field) = (*terms)[field];
        Settle();
    };
    Measure(QString("settlement: the position dialog opened and typed in for %1 selected visits").arg(visits.size()),
            typed, {.count = 3});
    int before = 0;
    int saving = 0;
    QString sent;
    const int last = db::Scalar<int>("SELECT max(id_rozliczenia) FROM ps_rozliczenia");
    // The bulk job is the save: the position typed once, copied to every visit and written as a set.
    const Measurement run =
        Measure(QString("settlement: new positions in bulk for the selected visits (%1 visits)").arg(visits.size()),
                [&] {
                    const StatementCounter counter;
                    form->Press("F9");
                    Settle();
                    saving = counter.Count();
                    sent = counter.Listing();
                },
                {.count = 3, .before = [&] {
                     restore();
                     typed();
                     before = count();
                 }});
    const int added = count() - before;
    EXPECT_EQ(added, static_cast<int>(visits.size()));
    ReportFigure("settlement: new positions in bulk for the selected visits, statements of the save", saving);
    // The check of the typed position for a blocked service; the transaction with the set's reads (the patients'
    // bases, with the typed patient's documents, and scores; the plan's terms, the cell's codes and the unit's grouper
    // catalogue of its months) and its one insert, which draws the ids, then the transaction's id before its commit;
    // the saved position shown again, with its product and unit in its month and the document of entitlement that it
    // names. No more for more positions.
    EXPECT_LE(saving, 11) << sent.toStdString();
    ReportFigure("settlement: new positions in bulk for the selected visits, positions a second (limit 5,000)",
                 added / run.milliseconds * 1000);
    const Measurement floor = MeasureCopyFloor(QString("settlement: the same %1 new positions moved by COPY").arg(added),
                                               "ps_rozliczenia", QString("id_rozliczenia > %1").arg(last));
    ReportFigure("settlement: new positions in bulk, to COPY of the same positions (aim 3)",
                 run.milliseconds / floor.milliseconds);
}
