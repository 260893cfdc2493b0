/*
 * Checks how a settlement position is filled from its contract, stored, edited after it was
 * reported, and recalculated. The tests drive a ps_rozliczenia row through the fixture's helpers
 * and compare its fields or the stored tables with expected text. An edit of a reported position
 * takes one of two paths, set by the contract's settlement model: a new version in place, or a
 * correction and a replacement. Statement counters and forced connection cuts show that a write is
 * whole and that an edit sends no query twice.
 */
#include "positions_fixture.h"

#include "settlement/logic/positions/grid_writes.h"
#include "support/expectations.h"

TEST_F(PositionsTest, ANewPositionIsFilledFromTheContractAndStoredAsNew)
{
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    EXPECT_EQ(row.Int("miesiac"), 3);
    EXPECT_EQ(row.Int("umowa_rok"), 2012);
    EXPECT_EQ(row.Number("umowa_cena"), 10);
    EXPECT_EQ(row.Text("kod_pozycji"), "U-NEW-1");
    EXPECT_EQ(row.Text("podst_ubezp"), "U");
    EXPECT_EQ(row.Text("kod_kasa_ch"), "07");
    // KC and P come from the package item; the unit's own entry says NN and N.
    EXPECT_EQ(row.Text("krotnosc_schemat"), "KC");
    EXPECT_EQ(row.Text("miesiac_schemat"), "P");
    EXPECT_EQ(row.Number("krotnosc"), 3);
    // Multiplicity 3 times the package's weight 2 and coefficient 1 gives 6; the price of 10 has
    // no part in it.
    EXPECT_EQ(row.CachedValue.AsDouble(), 6);
    EXPECT_EQ(row.CellPayerCode, "0701");
    EXPECT_TRUE(row.IsNewSettlementModel());
    EXPECT_EQ(row.Validate(), "");

    const int id = row.Insert();
    EXPECT_GT(id, 0);
    // A first version refers to itself: id_rozliczenia_ps equals the row's own id.
    EXPECT_EQ(RowsText("SELECT status_potw, nr_wersji, id_rozliczenia_ps = id_rozliczenia, czy_usuniete FROM ps_rozliczenia"),
              "N|1|1|0");
}

TEST_F(PositionsTest, AConfirmedSettledPositionIsVersionedOrCorrected)
{
    // The plan's price has changed since the position was reported: only the new state takes it.
    const auto edit = [](int position) {
        db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12");
        ps_rozliczenia row;
        // The stored row has to be loaded before the edit, so that Update can compare and carry
        // over its other fields.
        row.SetValue("id_rozliczenia", position);
        EXPECT_TRUE(row.Select());
        row.SetValue("krotn_fakt", 4);
        return row.Update();
    };

    const int versioned = InsertPosition("U-NEW");
    MarkConfirmedAndSettled(versioned);
    // 0 means that no replacement row was made: the new model keeps the id and raises the version.
    EXPECT_EQ(edit(versioned), 0);
    EXPECT_EQ(Positions(), "N|0|N|2|4|4|12|0");
    EXPECT_EQ(RowsText("SELECT nr_wersji, status_potw, krotnosc FROM ps_rozliczenia_arch"), "1|P|3");

    // The first edit left the plan at 12; without the reset the second position would start at the
    // new price and the change could not be seen.
    db::Execute("DELETE FROM ps_rozliczenia; DELETE FROM ps_rozliczenia_arch; UPDATE ps_plan_umow SET umowa_cena = 10");
    const int corrected = InsertPosition("U-OLD");
    MarkConfirmedAndSettled(corrected);
    const int replacement = edit(corrected);
    EXPECT_GT(replacement, corrected);
    // The original stays confirmed but is flagged as deleted, a linked row takes back its 3 at the
    // old price of 10, and a new one holds 4 at 12. The multiplicities add up to 3 - 3 + 4 = 4.
    EXPECT_EQ(Positions(), "N|1|P|1|3|3|10|0; T|1|N|1|-3|-3|10|1; N|0|N|1|4|4|12|0");
    EXPECT_EQ(RowsText("SELECT id_rozl_kor FROM ps_rozliczenia WHERE fl_korekta = 'T'"), QString::number(corrected));
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_rozliczenia_arch"), "0");
}

TEST_F(PositionsTest, WritingAPositionIsWholeOrNotAtAllWhenTheConnectionDrops)
{
    for (const char* contract : {"U-NEW", "U-OLD"}) {
        SCOPED_TRACE(contract);
        // Each cut must start from the same reported position. Its id differs from one stage to
        // the next, so the text that is compared leaves ids out.
        const auto stage = [&] {
            db::Execute("DELETE FROM ps_rozliczenia; DELETE FROM ps_rozliczenia_arch");
            const int position = InsertPosition(contract);
            MarkConfirmedAndSettled(position);
            return position;
        };
        const auto stored = [] {
            return RowsText("SELECT fl_korekta, czy_usuniete, status_potw, nr_wersji, krotnosc FROM ps_rozliczenia"
                            " ORDER BY id_rozliczenia") +
                   " / " + RowsText("SELECT nr_wersji FROM ps_rozliczenia_arch");
        };
        const auto write = [](int position) {
            ps_rozliczenia row;
            row.SetValue("id_rozliczenia", position);
            row.Select();
            row.SetValue("krotn_fakt", 4);
            row.Update();
        };

        int position = stage();
        const QString before = stored();
        int count = 0;
        {
            // An undisturbed run first tells how many statements a write sends. The counter's
            // scope ends before the tables are read, and the count is taken inside it.
            const StatementCounter counter;
            write(position);
            count = counter.Count();
        }
        const QString after = stored();
        // If the write changed nothing, the either-or check below would pass without proving
        // anything.
        ASSERT_NE(before, after);
        for (int statement = 1; statement <= count; ++statement) {
            SCOPED_TRACE(statement);
            position = stage();
            try {
                // The cut is lifted when the try block is left, before stored() queries the
                // database again. The error itself is expected; only the state it leaves behind is
                // judged.
                const CutBeforeStatement cut(statement);
                write(position);
            } catch (const Error&) {
            }
            const QString now = stored();
            EXPECT_TRUE(now == before || now == after) << now.toStdString();
        }
    }
}

TEST_F(PositionsTest, AnEditRecalculatesOnceWhateverItReaches)
{
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    QStringList contracts;
    QStringList distinguishers;
    // The row fills these lists through the pointers when the edit changes what the plan offers.
    row.ContractItems = &contracts;
    row.DistinguisherItems = &distinguishers;

    const StatementCounter counter;
    row.SetValue("data_do", QDate(2012, 4, 2));
    EXPECT_EQ(row.Int("miesiac"), 4);
    EXPECT_EQ(contracts.join(' '), "U-NEW U-OLD");
    // A query counts as repeated only when both its text and its parameters match; the same text
    // asked for another value is allowed.
    std::set<QString> sent;
    for (const db::Statement& statement : counter.Statements()) {
        QString asked = statement.text.simplified();
        for (const db::Param& param : statement.params)
            asked += "|" + param.value.AsString();
        EXPECT_TRUE(sent.insert(asked).second) << "Asked twice: " << asked.toStdString();
    }
    EXPECT_LE(counter.Count(), 12) << counter.Listing().toStdString();

    // The row already holds 2 April and J1, so setting them again must not reach the database.
    const StatementCounter again;
    row.SetValue("data_do", QDate(2012, 4, 2));
    row.SetValue("kod_jedn", "J1");
    EXPECT_EQ(again.Count(), 0) << again.Listing().toStdString();
}
