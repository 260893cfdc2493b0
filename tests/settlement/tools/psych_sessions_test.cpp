/*
 * Drives the dialog of psychotherapy sessions and the chooser that lists them. A new session draws
 * its number from a database sequence on opening, so the tests follow that sequence through
 * saving, cancelling and a competing draw. Others check that the dates passed by the caller become
 * the start and end, that a session linked to a visit cannot be deleted, and that a session
 * created from the chooser becomes its result. Rows are read back after the form has settled.
 */
#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "settlement/forms/tools/psych_sessions.h"
#include "settlement/package.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class PsychSessions : public DemoTest {
protected:
    using Dialog = TfROZLSesjaPsych_aux;

    // The third key carries the start and the end joined by a bar. The tests also pass a date
    // alone or an empty text, and the form opens with both.
    static DrivenForm<Dialog> OpenNew(const QString& dates)
    {
        return OpenForm<Dialog>({.keys = {Variant::Null(), Variant::Null(), dates, Variant::Null()},
                                 .start = Op::New,
                                 .allow = Op::Refresh | Op::New});
    }

    // Reads the sequence without advancing it; nextval would itself draw a number and spoil the
    // comparison.
    static int LastNumber() { return db::Scalar<int>("SELECT last_value FROM sesja_psych_seq"); }

    LoggedOnUser user{{TPF_RozlNFZ}};
};

} // namespace

TEST_F(PsychSessions, ANewSessionIsNamedByItsNumberAndKeepsTheUsersLastType)
{
    // With no remembered type the new session falls back to S, as checked below.
    WriteSetting("SYSTEM.SESJA_TYP", 'U', "");
    auto form = OpenNew("2012-03-05 23:30|2012-03-06 00:30");
    const int id = form->Field("id_sesja").AsInt();
    EXPECT_EQ(form.Read("Nazwa:"), QString("Sesja numer %1").arg(id));
    EXPECT_EQ(form.Read("Rok:"), "2012");
    // From 23:30 to 00:30 is 60 minutes only if the dates count along with the hours.
    EXPECT_EQ(form.Read("Czas trwania:"), "60 minut") << "the session ends after midnight";
    EXPECT_EQ(form->Field("typ").AsString(), "S");
    form.Fill("Typ:", "Turnus").Press("F9");
    Settle();
    EXPECT_EQ(db::Scalar<QString>("SELECT typ || ' ' || to_char(data_do, 'YYYY-MM-DD HH24:MI') FROM sesja_psych"
                                  " WHERE id_sesja = :0",
                                  id),
              "T 2012-03-06 00:30");
    EXPECT_EQ(form->resultValue, id);
    // Saving Turnus stored T as the user's last type, so the next new form starts with T instead
    // of S.
    EXPECT_EQ(OpenNew("2012-03-07")->Field("typ").AsString(), "T");
}

TEST_F(PsychSessions, ACancelledNumberIsGivenBackOnlyWhileNoLaterOneWasDrawn)
{
    // With the sequence at 40 the first form draws 41, and cancelling it must bring the sequence
    // back to 40.
    db::Scalar("SELECT setval('sesja_psych_seq', 40)");
    int first = 0;
    {
        auto form = OpenNew("");
        first = form->Field("id_sesja").AsInt();
        form.Press("Esc");
        Settle();
        EXPECT_EQ(LastNumber(), first - 1);
        EXPECT_TRUE(form->resultValue.IsUnassigned());
    }
    auto again = OpenNew("");
    EXPECT_EQ(again->Field("id_sesja").AsInt(), first) << "the next session takes the number back";
    // Stands for another user drawing a number while this form holds 41. The sequence is now at
    // 42, and moving it back on cancel would hand out 42 a second time, so it must stay.
    db::Scalar("SELECT nextval('sesja_psych_seq')");
    again.Press("Esc");
    Settle();
    EXPECT_EQ(LastNumber(), first + 1);
}

TEST_F(PsychSessions, EndBeforeStartIsRefusedAndAUsedSessionIsNotDeleted)
{
    auto form = OpenNew("2012-03-05 10:00|2012-03-05 09:00");
    ExpectMessage("Data zakończenia wcześniejsza od daty rozpoczącia sesji.");
    form.Press("F9");
    EXPECT_TRUE(form.HasFocus("Data i czas rozpoczęcia:"));
    // Corrects the end to an hour after the start, and the same form then saves.
    form->Field("data_do") = QDateTime({2012, 3, 5}, {11, 0});
    form.Press("F9");
    Settle();
    const int id = form->Field("id_sesja").AsInt();
    // Ties the saved session to a visit, which is what blocks its deletion below.
    db::Execute("UPDATE opieka SET id_sesja = :0 WHERE id_opi = (SELECT min(id_opi) FROM opieka)", id);

    auto stored = OpenForm<Dialog>({.keys = {id}, .allow = Op::Refresh | Op::Edit | Op::Delete});
    ExpectMessage("Nie można usunąć sesji ponieważ powiązana jest z istniejącą wizytą.");
    stored.Click("Usuń");
    EXPECT_TRUE(db::Exists("SELECT FROM sesja_psych WHERE id_sesja = :0", id));
}

TEST_F(PsychSessions, TheChooserOffersTodaysSessionsAndTheNewOneIsChosenAtOnce)
{
    FixedClock clock{QDateTime({2012, 3, 5}, {12, 0})};
    db::Execute(R"(INSERT INTO sesja_psych (nazwa, data_od, data_do, typ) VALUES
                   ('Wczorajsza', '2012-03-04 10:00', '2012-03-04 11:00', 'S'),
                   ('Dzisiejsza', '2012-03-05 10:00', '2012-03-05 11:00', 'S'))");
    // The outer handler is set before ChooseItem opens the chooser, and the inner one before F7
    // opens the new session's dialog, since each window is served while the call that opened it is
    // still running.
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_TRUE(chooser.Title().startsWith("Sesje psychoterapii 2012"));
        chooser.Tick("Tylko dzisiejsze");
        // The list is polled until yesterday's session is gone, as the tick need not take effect
        // at once.
        EXPECT_TRUE(WaitUntil([&] { return chooser.Grid().Column("Nazwa") == QStringList{"Dzisiejsza"}; }));
        EXPECT_FALSE(chooser.IsEditable("Data od:"));
        ExpectDialog([](FormDriver& dialog) { dialog.Fill("Nazwa:", "Grupa wsparcia").Press("F9"); });
        chooser.Press("F7");
    });
    const std::optional<TDictItem> chosen =
        Slu().GetDict("QOLT&PS_SESJE_PSYCH").ChooseItem({}, {.par2 = "2012-03-05 12:00", .par3 = "1"});
    ASSERT_TRUE(chosen);
    // No row was selected in the chooser, so finding this name under the returned code proves that
    // the new session was chosen by itself.
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwa FROM sesja_psych WHERE id_sesja = :0", chosen->code.toInt()),
              "Grupa wsparcia");
}
