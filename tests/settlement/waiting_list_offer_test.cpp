/*
 * Checks which waiting list entries are offered for realisation when a patient's visit is saved,
 * and which are taken without asking. The helpers build queues and entries for one patient, and
 * the tests vary the entry's status, the automatic rule and the booking. The offer returns the ids
 * of the entries to realise, and an empty list when the user declines.
 */
#include "positions_fixture.h"

#include "platform/values/clock.h"
#include "settlement/forms/waiting_list/waiting_list_offer.h"
#include "support/screens/form_driver.h"

using namespace TPF_RozlNfz_FunDod;

class WaitingListOffer : public PositionsTest {
protected:
    // Equal to the planned date that AddEntry writes, so the entries fall due with the visit.
    const QDateTime visitDate = QDateTime({2012, 3, 5}, {8, 0});

    // With a procedure the queue gets kind 'P' and the code is first entered in the dictionary,
    // whose name the question later shows; without one it gets kind 'K'.
    static int AddQueue(const QString& name, const QString& procedure = {})
    {
        if (!procedure.isEmpty())
            db::Execute("INSERT INTO ps_sl_kolejka_proc (kod_kol_proc, nazwa) VALUES (:0, 'Echo serca')", procedure);
        return db::Scalar<int>(R"(
            INSERT INTO kolejka (nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext, kod_kol_proc)
            VALUES (:0, :1, '0701', '1100', '002', :2) RETURNING id_kolejki)",
                               name, procedure.isEmpty() ? "K" : "P", procedure);
    }

    // The position comes from count(*) + 1 over the queue. An aggregate without GROUP BY yields a
    // row even for an empty queue, so the first entry gets 1 and the next 2.
    static int AddEntry(int queue, const char* status = "0")
    {
        return db::Scalar<int>(R"(
            INSERT INTO plan_przyjecie (id_kolejki, id_pac, kat_medyczna, dt_rozp, data_na, status, powod_dezakt, kol_rok,
                                        kol_nr_poz, doklad_plan, id_lek_plan, pac_typ_id, pac_id_os)
            SELECT :0, 1, 'S', '2012-01-02', '2012-03-05 08:00', :1, '0', 2012, count(*) + 1, 'D', NULL, 'P', '44051401359'
              FROM plan_przyjecie WHERE id_kolejki = :0 RETURNING id_plan_przyj)",
                               queue, status);
    }
};

TEST_F(WaitingListOffer, OneEntryIsRealisedByRuleOrByAnswer)
{
    const int entry = AddEntry(AddQueue("Kardiologia"));
    // The answer has to be arranged before the call, which does not return until the question is
    // answered.
    ExpectMessage("Kolejka: Kardiologia\r\nPlanowana data realizacji: 2012-03-05 08:00", Answer::No);
    EXPECT_EQ(OfferWaitingListRealisation(kAnna, "POR1", visitDate, 0), std::vector<int>{});

    // The user's own rule applies to him.
    WriteSetting("ORGANIZACJA.AUTO_WYKR_Z_KOLEJKI", 'U', "1");
    // No message is arranged this time: with the rule on, the entry is returned without a
    // question.
    EXPECT_EQ(OfferWaitingListRealisation(kAnna, "POR1", visitDate, 0), std::vector{entry});

    // Among two queues of the cell, one for a procedure is never assumed.
    db::Execute("UPDATE plan_przyjecie SET status = '3'");
    // Every earlier entry now has status '3', so the echo entry is the only candidate. The rule is
    // still on, yet the user is asked because this queue is for a procedure.
    const int echo = AddEntry(AddQueue("Echo", "10008"));
    ExpectMessage("Procedura: 10008 - Echo serca", Answer::Yes);
    EXPECT_EQ(OfferWaitingListRealisation(kAnna, "POR1", visitDate, 0), std::vector{echo});
}

TEST_F(WaitingListOffer, TheBookingsEntryComesFirstUnlessStruckOff)
{
    WriteSetting("ORGANIZACJA.AUTO_WYKR_Z_KOLEJKI", 'X', "1");
    const int queue = AddQueue("Kardiologia");
    const int struck = AddEntry(queue, "3");
    // The booking points at the struck-off entry and borrows any existing resource; with none in
    // the table, nothing would be inserted.
    const int booked = db::Scalar<int>(R"(
        INSERT INTO ter_wydarzenie (idk_zas, dt_pocz, dt_konc, status, id_plan_przyj, id_pac)
        SELECT idk_zas, '2012-03-05 08:00', '2012-03-05 08:15', 'P', :0, 1 FROM zasob LIMIT 1 RETURNING id_wydarzenia)",
                                       struck);
    const int active = AddEntry(queue);
    // The booking's own entry is passed over and the queue's active one is returned in its place.
    EXPECT_EQ(OfferWaitingListRealisation(kAnna, "POR1", visitDate, booked), std::vector{active});

    // Two active entries are the user's to tick; leaving the dialog realises none.
    AddEntry(AddQueue("Echo", "10008"));
    ExpectDialog([](FormDriver& dialog) { dialog.Click("Wyjście"); });
    EXPECT_EQ(OfferWaitingListRealisation(kAnna, "POR1", visitDate, 0), std::vector<int>{});
}
