#include "positions_fixture.h"

#include "data/dictionaries/registry.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "settlement/logic/positions/grid_writes.h"

using namespace TPF_RozlNfz_FunDod;

namespace {

QString Stored(int position, const char* columns)
{
    return RowsText(qPrintable(QString("SELECT %1 FROM ps_rozliczenia WHERE id_rozliczenia = %2").arg(columns).arg(position)));
}

void SetStored(int position, const char* assignments)
{
    db::Execute(QString("UPDATE ps_rozliczenia SET %1 WHERE id_rozliczenia = :0").arg(assignments), position);
}

int Update(int position, const char* column, const Variant& value)
{
    ps_rozliczenia row;
    row.SetValue("id_rozliczenia", position);
    row.Select();
    row.SetValue(column, value);
    return row.Update();
}

} // namespace

TEST_F(PositionsTest, AnUpdateFollowsTheStatus)
{
    const int sent = InsertPosition("U-OLD");
    SetStored(sent, "status_potw = 'W'");
    EXPECT_EQ(Update(sent, "krotn_fakt", 5), 0);
    EXPECT_EQ(Stored(sent, "status_potw, nr_wersji, krotn_fakt"), "W|1|3");

    // Confirmed, or refused by the payer, but not settled: back to be sent.
    for (const char* status : {"P", "Z"}) {
        const int unsettled = InsertPosition("U-OLD");
        SetStored(unsettled, qPrintable(QString("status_potw = '%1'").arg(status)));
        EXPECT_EQ(Update(unsettled, "krotn_fakt", 5), 0);
        EXPECT_EQ(Stored(unsettled, "status_potw, nr_wersji, krotn_fakt"), "N|2|5") << status;
    }
}

TEST_F(PositionsTest, ARowThatNamesFewColumnsKeepsTheStoredVersion)
{
    db::Execute("INSERT INTO pac_dokum_upraw (id_dok, id_pac, r_upraw) VALUES (71, 1, 'RP'), (72, 1, 'RP');"
                "UPDATE opieka SET id_dok_upraw = 71");
    const int position = InsertPosition("U-NEW");
    SetStored(position, "id_dok = 71, nr_wersji = 3");
    const int unrelated = InsertPosition("U-NEW");

    EXPECT_EQ(ReassignEntitlementDocument(72, 71, DocumentKind::EntitlementDocument), 1);
    EXPECT_EQ(Stored(position, "id_dok, nr_wersji, status_potw"), "72|3|N");
    EXPECT_EQ(Stored(unrelated, "id_dok, nr_wersji"), "|1");
    EXPECT_EQ(RowsText("SELECT id_dok_upraw FROM opieka"), "72");

    // Nothing names the decision: the visits are not touched either.
    db::Execute("INSERT INTO decyzja (id_dec, id_pac) VALUES (81, 1), (82, 1); UPDATE opieka SET id_dec = 81");
    EXPECT_EQ(ReassignEntitlementDocument(82, 81, DocumentKind::Decision), 0);
    EXPECT_EQ(RowsText("SELECT id_dec FROM opieka"), "81");
}

TEST_F(PositionsTest, TheContractDecidesTheModelEvenWhenItsPlanNoLongerKnowsThePosition)
{
    const int exported = InsertPosition("U-NEW");
    SetStored(exported, "nr_wersji_eksp = 1");
    db::Execute("DELETE FROM ps_plan_miejsca; DELETE FROM ps_plan_umow");

    EXPECT_EQ(DeletePositionById(exported), exported);
    EXPECT_EQ(Stored(exported, "czy_usuniete, status_potw, nr_wersji"), "1|N|2");
    EXPECT_EQ(RowsText("SELECT nr_wersji, czy_usuniete FROM ps_rozliczenia_arch"), "1|0");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_rozliczenia"), "1");
}

TEST_F(PositionsTest, ACorrectionCopiesTheStoredRowAsReported)
{
    Slu().AddDict("QOLT&PS_ROZL_SPEC", {{.code = "SK", .editCode = "100", .name = "Skierowanie"}});
    const int position = InsertPosition("U-OLD");
    SetStored(position, "spec_rozl = 'SK', krotnosc = 2.5, krotn_fakt = 1, kod_pozycji = 'DAWNY', umowa_cena = 9");
    MarkConfirmedAndSettled(position);

    // The screen knows only the id; the position is still cancelled as its status and contract decide.
    DeletePositionById(position);
    EXPECT_EQ(RowsText("SELECT fl_korekta, czy_usuniete, status_potw, krotnosc, krotn_fakt, kod_pozycji, umowa_cena,"
                       " spec_rozl, id_rozl_kor = :0, status_rozl, rok_rozl, nr_generacji FROM ps_rozliczenia"
                       " ORDER BY id_rozliczenia",
                       position),
              "N|1|P|2,5|1|DAWNY|9|SK||1|2012|5; T|1|N|-2,5|-1|DAWNY|9|SK|1|0||");

    // Deleting the unsent correction brings the position back.
    DeletePositionById(db::Scalar<int>("SELECT id_rozliczenia FROM ps_rozliczenia WHERE fl_korekta = 'T'"));
    EXPECT_EQ(Positions(), "N|0|P|1|2,5|1|9|0");
}

// The user was told that a sent position goes by a correction: the old model cancels it by a negated copy, the new
// one writes a deleted version; a second delete of the same position makes no second correction or version.
TEST_F(PositionsTest, DeletingASentPositionMakesTheCorrectionThatTheUserWasPromised)
{
    const std::pair<const char*, const char*> cases[] = {
        {"U-OLD", "N|1|W|1|3|3|10|0; T|1|N|1|-3|-3|10|1"},
        {"U-NEW", "N|1|N|2|3|3|10|0"},
    };
    for (const auto& [contract, expected] : cases) {
        db::Execute("DELETE FROM ps_rozliczenia");
        const int sent = InsertPosition(contract);
        SetStored(sent, "status_potw = 'W', nr_generacji = 4, nr_wersji_eksp = 1");
        Dataset record;
        record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", sent);
        EXPECT_EQ(DeletePositionFromDataset(record), sent);
        EXPECT_EQ(Positions(), expected) << contract;
        EXPECT_THROW(DeletePositionFromDataset(record), RecordChangedError) << contract;
        EXPECT_EQ(Positions(), expected) << contract;
    }
}

// Two desks have a sent position of the model of 2011 open. Once the other desk has deleted it, or saved it as a new
// version, this desk's delete is refused: the position keeps one deleted version, or the other desk's change.
TEST_F(PositionsTest, ADeleteOfAPositionThatAnotherDeskDeletedOrSavedIsRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {"deleted", "1|N|2|3; arch 1"},
        {"saved", "0|N|2|5; arch "},
    };
    for (const auto& [meanwhile, expected] : cases) {
        db::Execute("DELETE FROM ps_rozliczenia_arch; DELETE FROM ps_rozliczenia");
        const int sent = InsertPosition("U-NEW");
        SetStored(sent, "status_potw = 'W', nr_generacji = 4, nr_wersji_eksp = 1");
        if (QString(meanwhile) == u"saved")
            SetStored(sent, "status_potw = 'N'");
        Dataset mine;
        mine.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", sent);
        TestDatabase::Current().AtAnotherStation([&] {
            if (QString(meanwhile) == u"saved") {
                EXPECT_EQ(Update(sent, "krotn_fakt", 5), 0);
                return;
            }
            Dataset theirs;
            theirs.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", sent);
            EXPECT_EQ(DeletePositionFromDataset(theirs), sent);
        });
        EXPECT_THROW(DeletePositionFromDataset(mine), RecordChangedError) << meanwhile;
        EXPECT_EQ(Stored(sent, "czy_usuniete, status_potw, nr_wersji, CAST(krotn_fakt AS integer)") + "; arch " +
                      RowsText("SELECT string_agg(CAST(nr_wersji AS text), ',') FROM ps_rozliczenia_arch"),
                  expected)
            << meanwhile;
    }
}

// Two desks have an unsent position open. One that the other desk saved meanwhile is not deleted over its change; one
// that the other desk deleted is gone either way.
TEST_F(PositionsTest, ADeleteOfAnUnsentPositionThatAnotherDeskChangedIsRefused)
{
    for (const bool saved : {true, false}) {
        db::Execute("DELETE FROM ps_rozliczenia");
        const int position = InsertPosition("U-NEW");
        Dataset mine;
        mine.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
        TestDatabase::Current().AtAnotherStation([&] {
            if (saved) {
                EXPECT_EQ(Update(position, "krotn_fakt", 5), 0);
                return;
            }
            Dataset theirs;
            theirs.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
            EXPECT_EQ(DeletePositionFromDataset(theirs), position);
        });
        if (saved)
            EXPECT_THROW(DeletePositionFromDataset(mine), RecordChangedError);
        else
            EXPECT_EQ(DeletePositionFromDataset(mine), position);
        EXPECT_EQ(RowsText("SELECT status_potw, CAST(krotn_fakt AS integer) FROM ps_rozliczenia"), saved ? "N|5" : "")
            << saved;
    }
}

TEST_F(PositionsTest, ADeleteFollowsTheStatusAndTheModel)
{
    const int fresh = InsertPosition("U-NEW");
    DeletePositionById(fresh);
    EXPECT_EQ(Stored(fresh, "count(*)"), "0");

    // A position named by a bill template goes only with the right to delete confirmed positions.
    const int billed = InsertPosition("U-NEW");
    db::Execute("INSERT INTO ps_szablon_rach (id_szablonu) VALUES (1)");
    db::Execute("INSERT INTO ps_szablon_rach_poz (id_szablonu, id_rozliczenia, nr_wersji, przyczyna_korekty)"
                " VALUES (1, :0, 1, NULL)",
                billed);
    Rights().Load({{Right::DeleteConfirmedPositions, {"Usuwanie pozycji potwierdzonych", false}}});
    ExpectMessage("Usuwanie pozycji potwierdzonych");
    EXPECT_THROW(DeletePositionById(billed), Abort);
    EXPECT_EQ(Stored(billed, "czy_usuniete"), "0");
}

TEST_F(PositionsTest, SavingAPositionKeepsThePatientsMedicalData)
{
    db::Execute("INSERT INTO pac_dane_med (id_pac, wynik_barthel, czy_opieka_srod, opieka_srod_data_do)"
                " VALUES (1, 40, true, '2012-12-31')");
    const int position = InsertPosition("U-OLD");
    EXPECT_EQ(Stored(position, "opieka_srod_barthel, opieka_srod_zakw"), "40|1");

    SetStored(position, "opieka_srod_barthel = NULL, opieka_srod_zakw = NULL, opieka_srod_opieka_do = NULL");
    Dataset record;
    record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
    record.Edit();
    record["krotn_fakt"].SetValue(2);
    EXPECT_EQ(UpdatePositionFromDataset(record, kAnna), position);
    EXPECT_EQ(RowsText("SELECT wynik_barthel, czy_opieka_srod, opieka_srod_data_do FROM pac_dane_med"),
              "40|1|2012-12-31");
}

TEST_F(PositionsTest, DrugDataOfATreatmentSchemaAreInserted)
{
    db::Execute("UPDATE ps_sl_prod_jedn SET schem_lecz = 'T'");
    ps_rozliczenia row;
    Fill(row, "U-OLD");
    row.Assign({{"dawka", 12.5_d}, {"typ_param", "M"}, {"chem_masa", 70}, {"podane_do_domu", "N"}});
    ASSERT_TRUE(row.DrugProgrammeUnit);
    const int position = row.Insert();
    EXPECT_EQ(Stored(position, "dawka, typ_param, wartosc_param, chem_masa"), "12,5|M|70|70");
}

TEST_F(PositionsTest, PositionsOfOneRunShareTheirReadsButSeeTheirOwnWrites)
{
    {
        const PositionReads reads;
        // The first reads that Anna has no scores, then writes those it carries.
        ps_rozliczenia row;
        Fill(row, "U-OLD");
        row.Assign({{"opieka_srod_barthel", 55}, {"opieka_srod_zakw", true}});
        const int first = row.Insert();
        EXPECT_EQ(Stored(first, "opieka_srod_barthel, opieka_srod_zakw"), "55|1");

        const int second = InsertPosition("U-OLD");
        EXPECT_EQ(Stored(second, "opieka_srod_barthel, opieka_srod_zakw, podst_ubezp, kod_pozycji"), "55|1|U|U-OLD-1");
    }
    // Another desk's change is seen by the next run.
    db::Execute("UPDATE pac_dane_med SET wynik_barthel = 70 WHERE id_pac = 1");
    const PositionReads reads;
    EXPECT_EQ(Stored(InsertPosition("U-OLD"), "opieka_srod_barthel"), "70");
}

// A confirmed position of the old model is replaced by a new one: that one takes what another desk stored meanwhile
// in the columns that this edit left alone, and a clash in a column that it changed replaces nothing.
TEST_F(PositionsTest, ReplacingAConfirmedPositionKeepsWhatAnotherDeskStored)
{
    for (const char* theirs : {"umiejsc_uslug = '11'", "krotn_fakt = 7"}) {
        db::Execute("DELETE FROM ps_rozliczenia");
        const int position = InsertPosition("U-OLD");
        MarkConfirmedAndSettled(position);
        Dataset record;
        record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
        record.Edit();
        record["krotn_fakt"].SetValue(5);
        SetStored(position, theirs);
        if (QString(theirs).startsWith("krotn_fakt")) {
            EXPECT_THROW(UpdatePositionFromDataset(record, kAnna), RecordChangedError);
            EXPECT_EQ(RowsText("SELECT czy_usuniete, CAST(krotn_fakt AS integer) FROM ps_rozliczenia"), "0|7");
            continue;
        }
        const int replaced = UpdatePositionFromDataset(record, kAnna);
        EXPECT_NE(replaced, position);
        EXPECT_EQ(RowsText("SELECT fl_korekta, czy_usuniete, CAST(krotn_fakt AS integer), umiejsc_uslug"
                           " FROM ps_rozliczenia ORDER BY id_rozliczenia"),
                  "N|1|3|11; T|1|-3|11; N|0|5|11");
    }
}
