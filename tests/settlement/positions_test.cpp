#include "positions_fixture.h"

#include "platform/dataset/dataset.h"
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
    EXPECT_EQ(row.Text("krotnosc_schemat"), "KC");
    EXPECT_EQ(row.Text("miesiac_schemat"), "P");
    EXPECT_EQ(row.Number("krotnosc"), 3);
    EXPECT_EQ(row.CachedValue.AsDouble(), 6);
    EXPECT_EQ(row.CellPayerCode, "0701");
    EXPECT_TRUE(row.IsNewSettlementModel());
    EXPECT_EQ(row.Validate(), "");

    const int id = row.Insert();
    EXPECT_GT(id, 0);
    EXPECT_EQ(RowsText("SELECT status_potw, nr_wersji, id_rozliczenia_ps = id_rozliczenia, czy_usuniete FROM ps_rozliczenia"),
              "N|1|1|0");
}

TEST_F(PositionsTest, AConfirmedSettledPositionIsVersionedOrCorrected)
{
    // The plan's price has changed since the position was reported: only the new state takes it.
    const auto edit = [](int position) {
        db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12");
        ps_rozliczenia row;
        row.SetValue("id_rozliczenia", position);
        EXPECT_TRUE(row.Select());
        row.SetValue("krotn_fakt", 4);
        return row.Update();
    };

    const int versioned = InsertPosition("U-NEW");
    MarkConfirmedAndSettled(versioned);
    EXPECT_EQ(edit(versioned), 0);
    EXPECT_EQ(Positions(), "N|0|N|2|4|4|12|0");
    EXPECT_EQ(RowsText("SELECT nr_wersji, status_potw, krotnosc FROM ps_rozliczenia_arch"), "1|P|3");

    db::Execute("DELETE FROM ps_rozliczenia; DELETE FROM ps_rozliczenia_arch; UPDATE ps_plan_umow SET umowa_cena = 10");
    const int corrected = InsertPosition("U-OLD");
    MarkConfirmedAndSettled(corrected);
    const int replacement = edit(corrected);
    EXPECT_GT(replacement, corrected);
    EXPECT_EQ(Positions(), "N|1|P|1|3|3|10|0; T|1|N|1|-3|-3|10|1; N|0|N|1|4|4|12|0");
    EXPECT_EQ(RowsText("SELECT id_rozl_kor FROM ps_rozliczenia WHERE fl_korekta = 'T'"), QString::number(corrected));
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_rozliczenia_arch"), "0");
}

TEST_F(PositionsTest, WritingAPositionIsWholeOrNotAtAllWhenTheConnectionDrops)
{
    for (const char* contract : {"U-NEW", "U-OLD"}) {
        SCOPED_TRACE(contract);
        Dataset record;
        const auto stage = [&] {
            db::Execute("DELETE FROM ps_rozliczenia; DELETE FROM ps_rozliczenia_arch");
            const int position = InsertPosition(contract);
            MarkConfirmedAndSettled(position);
            record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
            record.Edit();
            record["krotn_fakt"].SetValue(4);
        };
        const auto stored = [] {
            return RowsText("SELECT fl_korekta, czy_usuniete, status_potw, nr_wersji, krotnosc FROM ps_rozliczenia"
                            " ORDER BY id_rozliczenia") +
                   " / " + RowsText("SELECT nr_wersji FROM ps_rozliczenia_arch");
        };
        const auto typed = [&] {
            return RowsText("SELECT :0, :1, :2, :3", record["id_rozliczenia"].Value(), record["status_potw"].Value(),
                            record["nr_wersji"].Value(), record["krotn_fakt"].Value());
        };

        stage();
        const QString before = stored();
        int count = 0;
        {
            const StatementCounter counter;
            TPF_RozlNfz_FunDod::UpdatePositionFromDataset(record, kAnna);
            count = counter.Count();
        }
        const QString after = stored();
        ASSERT_NE(before, after);
        int undone = 0;
        for (int statement = 1; statement <= count; ++statement) {
            SCOPED_TRACE(statement);
            stage();
            const QString shown = typed();
            try {
                const CutBeforeStatement cut(statement);
                TPF_RozlNfz_FunDod::UpdatePositionFromDataset(record, kAnna);
            } catch (const Error&) {
            }
            if (const QString now = stored(); now == before) {
                // The record still holds the edit, and trying again writes it.
                ++undone;
                EXPECT_EQ(typed(), shown);
                TPF_RozlNfz_FunDod::UpdatePositionFromDataset(record, kAnna);
                EXPECT_EQ(stored(), after);
            } else {
                EXPECT_EQ(now, after);
            }
        }
        EXPECT_GT(undone, 0);
    }
}

TEST_F(PositionsTest, AnEditRecalculatesOnceWhateverItReaches)
{
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    QStringList contracts;
    QStringList distinguishers;
    row.ContractItems = &contracts;
    row.DistinguisherItems = &distinguishers;

    const StatementCounter counter;
    row.SetValue("data_do", QDate(2012, 4, 2));
    EXPECT_EQ(row.Int("miesiac"), 4);
    EXPECT_EQ(contracts.join(' '), "U-NEW U-OLD");
    std::set<QString> sent;
    for (const db::Statement& statement : counter.Statements()) {
        QString asked = statement.text.simplified();
        for (const db::Param& param : statement.params)
            asked += "|" + param.value.AsString();
        EXPECT_TRUE(sent.insert(asked).second) << "Asked twice: " << asked.toStdString();
    }
    EXPECT_LE(counter.Count(), 12) << counter.Listing().toStdString();

    const StatementCounter again;
    row.SetValue("data_do", QDate(2012, 4, 2));
    row.SetValue("kod_jedn", "J1");
    EXPECT_EQ(again.Count(), 0) << again.Listing().toStdString();
}

TEST_F(PositionsTest, TheRowKeepsToItsRecordAndItsPatient)
{
    // A record without the column takes no value for it, and nothing is recalculated.
    Dataset record;
    record.Open("SELECT id_rozliczenia, idk_jos, umowa_rok, data_do FROM ps_rozliczenia WHERE false");
    record.Append();
    ps_rozliczenia row(record);
    {
        const StatementCounter counter;
        row.SetValue("miesiac", 3);
        EXPECT_TRUE(row.GetValue("miesiac").IsUnassigned());
        EXPECT_EQ(counter.Count(), 0);
    }
    row.Assign({{"idk_jos", "POR1"}, {"data_do", QDate(2012, 3, 5)}});
    EXPECT_EQ(record["umowa_rok"].AsInt(), 2012);
    EXPECT_TRUE(row.CellPayerCode.IsNull());

    // Two contracts of the cell leave the choice to the user; the one product of the plan is taken.
    ps_rozliczenia fresh;
    fresh.Clear();
    QStringList contracts;
    QStringList distinguishers;
    fresh.ContractItems = &contracts;
    fresh.DistinguisherItems = &distinguishers;
    fresh.Assign({{"idk_jos", "POR1"}, {"kod_jedn", "J1"}, {"data_do", QDate(2012, 3, 5)}});
    EXPECT_EQ(contracts.join(' '), "U-NEW U-OLD");
    EXPECT_EQ(distinguishers.join(' '), "1");
    EXPECT_TRUE(fresh.GetValue("umowa_nr").IsNull());
    EXPECT_EQ(fresh.Int("wyroznik"), 1);
    fresh.DetermineProductFromPlan();
    EXPECT_EQ(fresh.Text("kod_prod"), "P1");

    // The patient's insurance basis is filled once, and only for a new position.
    {
        const StatementCounter counter;
        fresh.SetPatient(kAnna);
        const int asked = counter.Count();
        EXPECT_GT(asked, 0);
        fresh.SetPatient(kAnna);
        EXPECT_EQ(counter.Count(), asked);
    }
    EXPECT_EQ(fresh.Text("podst_ubezp"), "U");
    ps_rozliczenia stored;
    stored.SetValue("id_rozliczenia", 5);
    const StatementCounter counter;
    stored.SetPatient(kAnna);
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(PositionsTest, DrugsAndCostsFillTheirColumns)
{
    db::Execute(R"(
        UPDATE ps_sl_prod_jedn SET dawka = 2.5;
        INSERT INTO ps_sl_pj_pm VALUES (2012, 3, 'J1', 'K1');
        INSERT INTO ps_sl_prod_handl (kod_leku, ean) VALUES (501, '5909990000001');
        INSERT INTO ps_sl_prod_handl_taryfa (kod_leku, kod_katalogu, data_od, taryfa_bazowa) VALUES (501, 'K1', '2012-01-01', 7.25);
        INSERT INTO ps_sl_jedn_rozlicz (rok, kod_jedn_rozlicz, kalk_koszt) VALUES (2012, 'R1', 'N');
        UPDATE ps_sl_prod_kontr SET kod_jedn_rozlicz = 'R1')");
    ps_rozliczenia row;
    Fill(row, "U-NEW");
    row.SetValue("dawka", 10_d);
    EXPECT_EQ(row.Number("krotnosc"), 4);
    EXPECT_EQ(row.Number("krotn_fakt"), 4);

    row.SetValue("kod_prod_handl", 501);
    EXPECT_EQ(row.Text("ean") + " " + row.Text("taryfa"), "5909990000001 7,25");

    row.SetValue("koszt", 100);
    row.SetValue("podst_ubezp", "UE");
    EXPECT_FALSE(row.CostCalculation);
    EXPECT_TRUE(row.GetValue("koszt").IsNull());
    db::Execute("UPDATE ps_sl_jedn_rozlicz SET kalk_koszt = 'T'");
    row.SetValue("koszt", 100);
    row.LoadCostCalculationFlag();
    EXPECT_TRUE(row.CostCalculation);
    EXPECT_EQ(row.Number("koszt"), 100);
}
