// A coupon completed into a visit with two positions, or into visits on two days with one position each, with the
// connection lost at each statement of its save in turn. The clerk is told the truth, the save is stored whole or not
// at all, and saving again stores no visit twice; each keeps its coupon and its positions.
#include "visit_form_fixture.h"

#include "core/activities/callable.h"
#include "platform/ui/planner/month_calendar.h"
#include "settlement/logic/visits/visit_writes.h"
#include "support/statement_losses.h"

#include <gmock/gmock.h>

#include <iostream>

namespace {

enum class Visits { OneWithTwoPositions, ByDates };

class VisitLosses : public VisitForm {
protected:
    static void Type(DrivenForm<TfRozlUzupelnianieSwiadczen>& form, Visits visits = Visits::OneWithTwoPositions)
    {
        FillVisit(form);
        if (visits == Visits::OneWithTwoPositions) {
            AddPosition(*form);
            AddPosition(*form);
            return;
        }
        ExpectDialog([](FormDriver& calendar) {
            for (const QDate day : {QDate(2012, 3, 30), QDate(2012, 4, 2)})
                calendar.Widget().findChild<MonthCalendar*>()->onDayChosen(day);
            calendar.Click("Wybierz");
        });
        form->ActionOfCall(call::Tagged(3))->Execute();
        AddPosition(*form, {2012, 3, 30});
    }

    /// The visits, their positions and final diagnoses, the coupons realised, and for each visit whether it carries
    /// its realised coupon and how many positions it has.
    static QString Stored()
    {
        return RowsText(R"(SELECT (SELECT count(*) FROM opieka), (SELECT count(*) FROM ps_rozliczenia),
                                  (SELECT count(*) FROM chor_rozp),
                                  (SELECT count(*) FROM rum_kupon WHERE status_real = 'R'),
                                  (SELECT string_agg(concat_ws(' ', k.id_opi = o.id_opi AND k.status_real = 'R',
                                                               (SELECT count(*) FROM ps_rozliczenia p
                                                                 WHERE p.id_opi = o.id_opi)), ',' ORDER BY o.dt_od)
                                     FROM opieka o LEFT JOIN rum_kupon k ON k.nr_kuponu = o.kupon_rum_nr))");
    }

    static void Forget()
    {
        db::Execute("DELETE FROM ps_rozliczenia");
        db::Execute("DELETE FROM chor_rozp");
        db::Execute("UPDATE rum_kupon SET status_real = 'P', id_opi = NULL, rodzaj_danych = NULL");
        db::Execute("DELETE FROM rum_kupon WHERE nr_kuponu <> :0", kCoupon);
        db::Execute("DELETE FROM ks_amb");
        db::Execute("DELETE FROM opieka");
    }

    /// Saves with the answer to its COMMIT lost where the desk cannot ask the server: the clerk is told that it was
    /// not confirmed.
    static void SaveUnconfirmed(DrivenForm<TfRozlUzupelnianieSwiadczen>& form)
    {
        const LoseReply lost([](const db::Statement& sent) { return sent.text == u"COMMIT"; },
                             LoseReply::After::RefusesOnce);
        ExpectMessage("nie została potwierdzona");
        form.Press("F9");
        Settle();
        ASSERT_TRUE(lost.HasLost());
    }

    /// Coupon completion starts on the next coupon after a save.
    static bool StartsTheNextCoupon(DrivenForm<TfRozlUzupelnianieSwiadczen>& form)
    {
        return !form->IsCouponAccepted() && form.Read("Nr kuponu:").isEmpty();
    }
};

} // namespace

TEST_F(VisitLosses, EachStatementLostOrCutLeavesTheVisitsWholeAfterARepeat)
{
    AllowMessage("");
    const QString nothing = "0|0|0|0|";
    for (const Visits visits : {Visits::OneWithTwoPositions, Visits::ByDates}) {
        SCOPED_TRACE(visits == Visits::ByDates ? "by dates" : "one visit");
        const QString whole = visits == Visits::ByDates ? "2|2|2|2|t 1,t 1" : "1|2|1|1|t 2";
        QStringList statements;
        // Counted once what the form reads only once is in memory, as it is for each trial.
        for (int run = 0; run < 2; ++run) {
            Forget();
            auto form = OpenCouponCompletion();
            Type(form, visits);
            statements = StatementsOf([&] {
                form.Press("F9");
                Settle();
            });
            ASSERT_EQ(Stored(), whole);
            ASSERT_TRUE(StartsTheNextCoupon(form));
            if (run == 1)
                std::cout << "A save of " << (visits == Visits::ByDates ? "visits by dates" : "a visit") << " sends "
                          << statements.size() << " statements:\n"
                          << statements.join('\n').toStdString() << "\n\n";
        }
        ForEachLoss(statements, [&](Loss loss, int statement) {
            Forget();
            auto form = OpenCouponCompletion();
            Type(form, visits);
            const FormSave save{.save =
                                    [&] {
                                        form.Press("F9");
                                        Settle();
                                    },
                                .saved = [&] { return StartsTheNextCoupon(form); },
                                .stored = Stored,
                                .nothing = nothing,
                                .whole = whole};
            TrialOutcome outcome;
            ASSERT_NO_FATAL_FAILURE(TryLosing(loss, statement, save, outcome));
            if (!outcome.saved) {
                EXPECT_EQ(form.Read("Nr kuponu:"), kCoupon);
                EXPECT_EQ(form.Read("Główne:").left(5), "J06.9");
                ExpectSavedOnRepeat(save);
            }
            EXPECT_EQ(Stored(), whole);
        });
    }
}

// A coupon that a visit has realised stays with that visit when a second save types it for another one, as a repeat
// whose first try was stored would; its own visit is saved with it again as before.
TEST_F(VisitLosses, ATypedCouponRealisedByAVisitStaysWithIt)
{
    StoreVisit(kCoupon);
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10 WHERE nr_kuponu = :0", kCoupon);
    db::Execute("INSERT INTO opieka (id_opi, id_pac, dt_od, idk_jos) VALUES (11, 1, '2012-03-05 09:00', 'POR1')");
    const VisitCompletion::VisitPanel panel{.kind = "A",
                                            .cell = "POR1",
                                            .start = QDateTime(QDate(2012, 3, 5), QTime(9, 0)),
                                            .end = QDateTime(QDate(2012, 3, 5), QTime(9, 0))};
    const auto save = [&](int visit, bool created) {
        db::InTransaction([&] {
            VisitCompletion::WriteRealisation({{.visit = visit, .patient = 1, .coupon = kCoupon, .created = created}},
                                              panel, {}, {}, {"J06.9"}, {.formCoupon = kCoupon});
        });
    };
    const QString before = RowsText("SELECT id_opi, kupon_rum_nr FROM opieka ORDER BY id_opi");
    EXPECT_THAT([&] { save(11, true); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("Kupon został już wykorzystany")));
    EXPECT_EQ(RowsText("SELECT status_real, id_opi FROM rum_kupon"), "R|10");
    EXPECT_EQ(RowsText("SELECT id_opi, kupon_rum_nr FROM opieka ORDER BY id_opi"), before);

    save(10, false);
    EXPECT_EQ(RowsText("SELECT status_real, id_opi FROM rum_kupon"), "R|10");
    EXPECT_EQ(RowsText("SELECT id_opi, r_wizyty FROM opieka ORDER BY id_opi"), "10|A; 11|");
}

// An edit of a stored visit that adds no position leaves nothing by which a repeat could find it: until the edits are
// cancelled, saving them again is refused with what to check, and nothing is written twice.
TEST_F(VisitLosses, AnUnconfirmedEditIsRefusedUntilOpenedAgain)
{
    StoreVisit(kCoupon);
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10, rodzaj_danych = 'B'");
    const auto open = [] {
        return OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {kCoupon, kVisit, kAnna},
                                                      .start = Op::Refresh,
                                                      .allow = Op::Refresh | Op::Edit,
                                                      .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    };
    const auto visit = [] {
        return RowsText("SELECT o.dt_od, (SELECT count(*) FROM chor_rozp c WHERE c.id_opi = o.id_opi) FROM opieka o");
    };
    const QString stored = "2012-03-05 09:30:00|1";
    {
        auto form = open();
        ASSERT_TRUE(form->IsCouponAccepted());
        form->Master().Edit();
        form.Fill("Data realizacji od:", "2012-03-05 09:30");
        ASSERT_NO_FATAL_FAILURE(SaveUnconfirmed(form));
        ASSERT_EQ(visit(), stored);
        for (int repeat = 0; repeat < 2; ++repeat) {
            ExpectMessage("Anuluj zmiany, otwórz wizytę jeszcze raz");
            form.Press("F9");
            Settle();
            EXPECT_EQ(visit(), stored);
        }
    }
    auto form = open();
    EXPECT_EQ(form.Read("Data realizacji od:").left(16), "2012-03-05 09:30");
    form->Master().Edit();
    form.Fill("Data realizacji od:", "2012-03-05 10:00");
    form.Press("F9");
    Settle();
    EXPECT_EQ(visit(), "2012-03-05 10:00:00|1");
}

// An edit that adds a position is found by it: the repeat stores no second copy of the position.
TEST_F(VisitLosses, AnUnconfirmedEditIsFoundByThePositionThatItAdded)
{
    StoreVisit(kCoupon);
    db::Execute("UPDATE rum_kupon SET status_real = 'R', id_opi = 10, rodzaj_danych = 'B'");
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.keys = {kCoupon, kVisit, kAnna},
                                                       .start = Op::Refresh,
                                                       .allow = Op::Refresh | Op::Edit,
                                                       .param = TfRozlUzupelnianieSwiadczen::kFromVisit});
    form->Master().Edit();
    AddPosition(*form);
    ASSERT_NO_FATAL_FAILURE(SaveUnconfirmed(form));
    ASSERT_EQ(RowsText("SELECT id_opi FROM ps_rozliczenia"), "10");
    ExpectMessage("Wizyta została zapisana już przy poprzedniej próbie");
    form.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT id_opi FROM ps_rozliczenia"), "10");
    EXPECT_FALSE(form->Master().Editing());
}
