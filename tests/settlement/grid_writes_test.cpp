/*
 * Checks how settlement positions, dental work, bill templates, procedures and passes are written
 * or removed, and which guards can refuse that. Each test arranges rows through the fixture or
 * plain SQL, calls the function with a record, a status or an id, and mostly reads the tables back
 * with RowsText, which joins fields with | and rows with a semicolon. Questions to the user are
 * met in two ways: ExpectMessage is set up before the call that shows the box, or a
 * PositionAnswers object passed to the call replies instead.
 */
#include "positions_fixture.h"

#include "platform/dataset/dataset.h"
#include "settlement/logic/bill_parties.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/life_saving.h"

using namespace TPF_RozlNfz_FunDod;

// Edit and delete are judged separately: a state can forbid the one and still allow the other, as
// the third case shows.
TEST_F(PositionsTest, GuardsKeepCorrectionsAndBarredProductsUnchanged)
{
    struct Case {
        const char* state;
        bool edit;
        bool remove;
    };
    // The cases build on each other, because each update sets only the columns it names. The third
    // has to put krotnosc back to 0 after the -3 of the second, and nr_generacji comes last since
    // no later case clears it. The last two differ in that number alone, so it is what takes the
    // right to delete away.
    const Case cases[] = {
        {"czy_usuniete = '0'", true, true},
        {"krotnosc = -3, fl_korekta = 'T', czy_usuniete = '1'", false, false},
        {"czy_usuniete = '1', fl_korekta = 'T', status_potw = 'N', krotnosc = 0", false, true},
        {"czy_usuniete = '1', fl_korekta = 'T', status_potw = 'N', nr_generacji = 4, krotnosc = 0", false, false},
    };
    const int position = InsertPosition("U-NEW");
    Dataset record;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.state);
        db::Execute(QString("UPDATE ps_rozliczenia SET %1").arg(test.state));
        // The record keeps the values it was opened with, so it is read again after each update.
        record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
        EXPECT_EQ(CanModifyPosition(record, Purpose::Edit), test.edit);
        EXPECT_EQ(CanModifyPosition(record, Purpose::Delete), test.remove);
    }

    // Brings the row back to an undeleted state with a positive quantity, so that the refusal
    // below comes from the barred product and not from the state.
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '0', krotnosc = 3");
    record.Open("SELECT * FROM ps_rozliczenia");
    Rights().Load({}, {.barredProducts = {"P1"}});
    ExpectMessage("Nie posiadasz uprawnień do tego produktu kontraktowego");
    EXPECT_FALSE(CanModifyPosition(record, Purpose::Edit));
    // With no row to judge, the answer is no.
    record.Open("SELECT * FROM ps_rozliczenia WHERE false");
    EXPECT_FALSE(CanModifyPosition(record, Purpose::Edit));
}

// The argument is the confirmation status of the position. It decides whether the delete is
// refused outright, needs a special right, or asks a plain question.
TEST_F(PositionsTest, ADeleteIsConfirmedByRightAndWord)
{
    // With this setting on, a position of status W is refused with a message and no question is
    // put.
    WriteSetting("SYSTEM.BLOKUJ_WYSL_POTW", 'X', "1");
    ExpectMessage("Pozycja musi być najpierw potwierdzona przez Oddział NFZ.");
    EXPECT_FALSE(ConfirmPositionDelete("W"));

    ExpectMessage("Nastąpi usunięcie pozycji już rozliczonej poprzez wygenerowanie korekty.\n\r"
                  "Czy na pewno usunąć pozycję rozliczenia?",
                  Answer::Yes);
    EXPECT_TRUE(ConfirmPositionDelete("P"));
    // The right to enter positions is granted but the one to delete confirmed positions is not, so
    // status P now fails with the name of the missing right, where the same call passed above.
    Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}},
                   {Right::DeleteConfirmedPositions, {"Usuwanie pozycji potwierdzonych", false}}});
    ExpectMessage("Usuwanie pozycji potwierdzonych");
    EXPECT_FALSE(ConfirmPositionDelete("P"));
    // Status N does not need that right: it gets the shorter question without the correction, and
    // the answer No ends it.
    ExpectMessage("Czy na pewno usunąć pozycję rozliczenia?", Answer::No);
    EXPECT_FALSE(ConfirmPositionDelete("N"));
}

// Follows one position through insert, change and delete. Before it is confirmed and settled it is
// a plain row; afterwards a change yields a new position with another id.
TEST_F(PositionsTest, GridRecordsAreWrittenByStatus)
{
    Dataset record;
    // A query that matches nothing still supplies the columns, so a blank record can be appended
    // and filled as a grid would do it.
    record.Open("SELECT * FROM ps_rozliczenia WHERE false");
    record.Append();
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, Variant>>{
             {"id_opi", kVisit}, {"idk_jos", "POR1"}, {"umowa_nr", "U-OLD"}, {"kod_prod", "P1"}, {"wyroznik", 1},
             {"kod_jedn", "J1"}, {"data_od", QDate(2012, 3, 5)}, {"data_do", QDate(2012, 3, 5)}, {"krotn_fakt", 2},
             {"krotnosc", 2}, {"umowa_rok", 2012}, {"miesiac", 3}})
        record[field].SetValue(value);
    const int position = InsertPositionFromDataset(record, kAnna);
    // The new id is returned and also written back into the record.
    EXPECT_EQ(record["id_rozliczenia"].AsInt(), position);
    // The record set neither podst_ubezp nor kod_kasa_ch; the insert filled in U and 07.
    EXPECT_EQ(RowsText("SELECT podst_ubezp, kod_kasa_ch, krotnosc FROM ps_rozliczenia"), "U|07|2");

    MarkConfirmedAndSettled(position);
    // Hangs a dental work row on the old position, to show below that it moves to the replacement.
    db::Execute("INSERT INTO diag3_wykon (id_opi, id_rozliczenia) VALUES (:0, :1)", kVisit, position);
    record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
    record.Edit();
    record["krotn_fakt"].SetValue(1);
    const int replacement = UpdatePositionFromDataset(record, kAnna);
    EXPECT_NE(replacement, position);
    EXPECT_EQ(RowsText("SELECT id_rozliczenia = :0 FROM diag3_wykon", replacement), "1");

    // The tooth-chart work and its procedure go with a new position.
    record.Open("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", replacement);
    db::Execute("INSERT INTO procedury (id_proc, id_opi, kod_proc) VALUES (5, :0, '89.00')", kVisit);
    // Links the work to procedure 5, so deleting the position has to remove both rows.
    db::Execute("UPDATE diag3_wykon SET id_proc_wyk_elecz = 5");
    EXPECT_EQ(DeletePositionFromDataset(record), replacement);
    // Two positions are still there: the delete removes the unconfirmed replacement, not the whole
    // chain behind it.
    EXPECT_EQ(RowsText("SELECT (SELECT count(*) FROM diag3_wykon), (SELECT count(*) FROM procedury),"
                       " (SELECT count(*) FROM ps_rozliczenia)"),
              "0|0|2");
    // The work is gone already, so a second removal reports that it found nothing.
    EXPECT_FALSE(DeleteDentalWorkOfPosition(replacement));
}

// Deleting a template also undoes the settlement it stood for: its bill goes, the position becomes
// free again and the report is reopened.
TEST_F(PositionsTest, ABillTemplateGoesUnlessSomethingRestsOnIt)
{
    const int position = InsertPosition("U-OLD");
    MarkConfirmedAndSettled(position);
    db::Execute("INSERT INTO ps_szablon_rach (id_szablonu) VALUES (1), (2)");
    db::Execute("INSERT INTO ps_szablon_rach_poz (id_szablonu, id_rozliczenia, nr_wersji) VALUES (1, :0, 1)", position);
    db::Execute("INSERT INTO ps_rachunek (id_rachunku, id_szablonu) VALUES (7, 1)");
    // Two confirmed reports of one month, the original 0 and correction 1, to show which of them
    // the delete reopens.
    db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, miesiac, umowa_nr, nr_korekty, status_potw)"
                " VALUES (2012, 3, 'U-OLD', 0, 'P'), (2012, 3, 'U-OLD', 1, 'P')");

    // Template 2 now corrects template 1, and that link alone blocks the delete.
    db::Execute("UPDATE ps_szablon_rach SET id_szablonu_kor = 1 WHERE id_szablonu = 2");
    // Caught by hand because the test checks the reason carried by the exception, not only its
    // type.
    try {
        DeleteBillTemplate(1);
        ADD_FAILURE() << "A corrected template was deleted.";
    } catch (const BillTemplateRefusal& refusal) {
        EXPECT_EQ(refusal.reason, "Nie można usunąć szablonu korygowanego");
    }
    db::Execute("UPDATE ps_szablon_rach SET id_szablonu_kor = NULL");
    DeleteBillTemplate(1);
    // The position returns to Z and unsettled; the empty last field is a cleared settlement year.
    EXPECT_EQ(RowsText("SELECT status_potw, status_rozl, rok_rozl FROM ps_rozliczenia"), "Z|0|");
    // Only the latest correction loses its confirmation, and the original report keeps P.
    EXPECT_EQ(RowsText("SELECT nr_korekty, status_potw FROM ps_sprawozdania ORDER BY nr_korekty"), "0|P; 1|N");
    EXPECT_EQ(RowsText("SELECT id_szablonu FROM ps_szablon_rach"), "2");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_rachunek"), "0");
}

TEST_F(PositionsTest, ProceduresAndPassesAreWrittenFromTheirRecords)
{
    Dataset procedures;
    procedures.Open("SELECT * FROM procedury WHERE false");
    procedures.Append();
    procedures["id_proc"].SetValue(77);
    procedures["kod_proc"].SetValue("89.00");
    procedures["dt_wykon"].SetValue(QDateTime({2012, 3, 5}, {9, 0}));
    EXPECT_EQ(SaveVisitProcedure(procedures, UpdateKind::Insert, kVisit), 77);
    procedures["kod_proc"].SetValue("89.01");
    // The date argument takes precedence over the record, which still holds 5 March: the row ends
    // up with 6 March.
    EXPECT_EQ(SaveVisitProcedure(procedures, UpdateKind::Modify, kVisit, QDateTime({2012, 3, 6}, {9, 0})), 77);
    EXPECT_EQ(RowsText("SELECT id_proc, kod_proc, dt_wykon FROM procedury"), "77|89.01|2012-03-06 09:00:00");

    Dataset passes;
    passes.Open("SELECT * FROM przepustka WHERE false");
    passes.Append();
    passes["nr_przepustki"].SetValue(1);
    // A pass is written only for an Insert. The Modify call leaves no row, so a single one is
    // found after both calls.
    InsertPass(passes, UpdateKind::Modify, kVisit);
    InsertPass(passes, UpdateKind::Insert, kVisit);
    EXPECT_EQ(RowsText("SELECT id_opi, nr_przepustki FROM przepustka"), "10|1");
}

// The parties come from rows of instytucja: -1 is the seller, -2 the issuer and 7 the branch that
// receives the bill.
TEST_F(PositionsTest, ABillNamesItsFourParties)
{
    db::Execute(R"(
        UPDATE instytucja SET nazwa = 'Przychodnia', adr_ulica_nr = 'Polna 1', adr_kod_poczt = '00-001',
                              adr_miejsc = 'Warszawa', nip = '111', nr_konta = '12 3456', regon = '999',
                              adr_koresp_ulica = 'Skrytka 5', adr_koresp_kod_poczt = '00-002', adr_koresp_miejsc = 'Warszawa'
         WHERE id_inst = -1;
        UPDATE instytucja SET t_inst = 'SWD' WHERE id_inst = -2;
        UPDATE instytucja SET nazwa = 'Oddział', adr_miejsc = NULL, nip = '222' WHERE id_inst = 7)");
    TDaneWystawcy parties;
    FillBillParties(parties);
    // The branch has no town here, so the address line turns into a request to fill it in.
    EXPECT_EQ(parties.Odbiorca, "Oddział\r\n<Proszę uzupełnić adres odbiorcy>\r\nNIP: 222");
    // An empty phone and territorial code keep their labels, so the double space and the space
    // before the line break belong to the expected text.
    EXPECT_EQ(parties.Sprzedawca,
              "Przychodnia\r\nAdres: Polna 1, 00-001 Warszawa, Tel.:  kod terytorialny \r\nNIP: 111, REGON: 999 Nr konta: 12 3456");
    // An issuer with nothing filled in prints nothing, not an empty address.
    EXPECT_EQ(parties.Wystawca, "");
    EXPECT_EQ(parties.NipSprzedawcy, "111");
    EXPECT_EQ(parties.MiejscowoscSprzedawcy, "Warszawa");
    EXPECT_TRUE(parties.Nabywca.startsWith("NARODOWY FUNDUSZ ZDROWIA Z SIEDZIBĄ W WARSZAWIE"));

    // Turns the correspondence address on and leaves the branch code blank. The recipient then
    // comes out empty, while the seller's text gains a last line, checked at the end of the test.
    WriteSetting("SYSTEM.ROZL\\DRUKUJ_ADRES_KORESP", 'X', "1");
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "");
    TDaneWystawcy again;
    FillBillParties(again);
    EXPECT_EQ(again.Odbiorca, "");

    // A branch without a street or postal code prints only what it has.
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
    db::Execute("UPDATE instytucja SET adr_miejsc = 'Warszawa', adr_ulica_nr = NULL, adr_kod_poczt = NULL WHERE id_inst = 7");
    TDaneWystawcy branch;
    FillBillParties(branch);
    EXPECT_EQ(branch.Odbiorca, "Oddział\r\nAdres: Warszawa\r\nNIP: 222");
    EXPECT_TRUE(again.Sprzedawca.endsWith("\r\nAdres do korespondencji: Skrytka 5, 00-002 Warszawa"));
}

// A bulk run or a test answers the rules' questions itself, and no box is shown: one declined ends what it guards.
TEST_F(PositionsTest, TheQuestionsOfThePositionRulesAreAnsweredByTheirCaller)
{
    QStringList asked;
    // Builds a caller that gives one fixed answer and notes the first line of each question. It
    // holds asked by reference, so the list must outlive it.
    const auto answering = [&](Answer answer) {
        return PositionAnswers{.answer = [&asked, answer](const Message& message) {
            asked << message.text.section('\n', 0, 0).trimmed();
            return answer;
        }};
    };
    // Without the blocking setting, status W gets the same question about a correction as status
    // P.
    EXPECT_TRUE(ConfirmPositionDelete("W", answering(Answer::Yes)));
    EXPECT_FALSE(ConfirmPositionDelete("N", PositionAnswers::Declining()));
    // One entry only: the declining caller is a separate object and does not write to this list.
    EXPECT_EQ(asked, QStringList({"Nastąpi usunięcie pozycji już rozliczonej poprzez wygenerowanie korekty."}));

    const int position = InsertPosition("U-OLD");
    MarkConfirmedAndSettled(position);
    ps_rozliczenia row;
    row.SetValue("id_rozliczenia", position);
    ASSERT_TRUE(row.Select());
    // Declining makes Validate throw Abort, while agreeing lets it return an empty text, which
    // means no objection.
    EXPECT_THROW(row.Validate(PositionAnswers::Declining()), Abort);
    asked.clear();
    EXPECT_EQ(row.Validate(answering(Answer::Ok)), "");
    EXPECT_EQ(asked, QStringList({"Nastąpi usunięcie pozycji już rozliczonej poprzez wygenerowanie korekty"}));

    Dataset positions;
    positions.Open("SELECT *, CAST('' AS text) AS v_status FROM ps_rozliczenia");
    // A declined question leaves the flag as it was; only Yes writes T into the record.
    AskToCarryLifeSavingFlag(positions, true, PositionAnswers::Declining());
    EXPECT_EQ(positions["czy_rat_zycie"].AsString(), "");
    AskToCarryLifeSavingFlag(positions, true, answering(Answer::Yes));
    EXPECT_EQ(positions["czy_rat_zycie"].AsString(), "T");
}
