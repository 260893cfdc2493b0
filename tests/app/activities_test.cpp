/*
 * Checks the whole program's table of activities, not single screens. The first test asks that
 * each activity can be reached: from the start page, from another activity's callables, or by a
 * reason written in one of the two lists above the helpers. The second starts each activity that
 * asks for rights as a user who has none, and expects one exact refusal and nothing opened.
 */
#include "app/packages.h"
#include "support/screens/shell.h"

#include <set>

namespace {

/// Activities that no row offers, because a step or a form of another one starts them in code.
const std::map<int, const char*> kStartedInCode = {
    {1236, "the office window's patient data, from its sick-note page"},
    {1505, "the opening balance's generation, from its list"},
    {1509, "the visit form's information card of services given to an EU-entitled person"},
    {1514, "the visit form's choice of a visit of the patient"},
    {1515, "the visit form's choice of a referral of the patient"},
    {1522, "the booking screen's settling, for a booking without services"},
    {1526, "the visit form's choice of the visit's POZ tests"},
    {1536, "the visit form's new position"},
    {1538, "the positions of a report, and the visit form's position data"},
    {1586, "the templates list's template data"},
    {1595, "the bills list's bill data, edit and correction"},
    {1596, "the bills list's and the templates list's new bill, and the declarations' bills"},
    {1713, "the declaration tab's view of the active declaration that a new one replaces"},
    {2438, "registration, when the patient has bookings from today on"},
    {2443, "the booking screen, for a booking that is registered already"},
    {2444, "the registration dialog's withdrawal"},
    {2455, "the booking dialog's new queue entry"},
    {2466, "opening the office for a patient booked for today"},
};

/// Rows that wait for a screen to offer them; each one here is a gap to close, not a way out.
const std::map<int, const char*> kNotYetOffered = {
    {1201, "choosing a patient from the register"},
    {1525, "a look at the POZ tests, from the settlement's dictionaries"},
    {1533, "the patient register with the chosen patient's declarations, for a screen that hands it a patient"},
    {1541, "the reports list in the year of the settlement, for the settlement's other screens"},
    {1559, "a visit of the patient from the settlement's patient screen"},
    {1700, "the register of declarations for another module's screen"},
    {3006, "the patient's visit history"},
    {3042, "blank prescriptions from the office"},
};

std::set<int> OfferedByOthers(const Program& program)
{
    std::set<int> offered;
    for (const auto& [id, activity] : program.All())
        for (const auto* callables : {&activity.callables, &activity.lowerCallables})
            for (const TBryCallableActivity& callable : *callables)
                if (callable.code != id)
                    offered.insert(callable.code);
    return offered;
}

QString RefusalOf(const std::vector<Right>& rights)
{
    QStringList names;
    // The aggregate returns a row even for a right that the table lacks. Its name is then blank
    // and leaves two quotation marks side by side, which the rights test looks for.
    for (Right right : rights)
        names << db::Scalar<QString>(R"sql(
            SELECT coalesce(max(nazwa), '') FROM dbap_prawa WHERE id_prawa = :0 AND typ_grupy = 'QOLT')sql",
                                     static_cast<int>(right));
    // Two rights A and B read "A", a line break, then "B", each in its own quotation marks.
    return "Nie posiadasz uprawnień do tej operacji: \"" + names.join("\"\r\n\"") + '"';
}

} // namespace

TEST_F(DemoTest, EveryActivityIsOnTheStartPageOrOfferedByAnother)
{
    const Program program(AllPackages());
    const std::set<int> offered = OfferedByOthers(program);
    for (const auto& [id, activity] : program.All()) {
        const bool listed = kStartedInCode.contains(id) || kNotYetOffered.contains(id);
        const bool reached = activity.start || offered.contains(id);
        // A new activity that nothing offers fails here until it is offered or listed with its
        // reason.
        EXPECT_TRUE(reached || listed) << "Activity " << id << " cannot be reached.";
        // Keeps the list of gaps short: once a screen offers the activity, its entry must go. An
        // entry of kStartedInCode may stay even if the activity is offered as well.
        EXPECT_FALSE(reached && kNotYetOffered.contains(id)) << "Activity " << id << " is offered now.";
    }
}

TEST_F(DemoTest, AnActivityThatNeedsRightsRefusesAUserWithoutThem)
{
    // The user has to exist before the shell below logs on with that name.
    database.AtAnotherStation([] { db::Execute("SELECT setup.add_user('bez_praw', 'Nowak', 'Jan', '{}')"); });
    RunningShell shell(AllPackages(), "bez_praw");
    int refused = 0;
    for (const auto& [id, activity] : shell.program.All()) {
        if (activity.rights.empty())
            continue;
        SCOPED_TRACE(id);
        const QString refusal = RefusalOf(activity.rights);
        EXPECT_FALSE(refusal.contains("\"\"")) << "A right of activity " << id << " has no name.";
        // Announced before the start, since the refusal appears while Start runs.
        ExpectMessage(refusal);
        EXPECT_EQ(shell.Start(id).ActivityId(), 0);
        // The count grows by exactly one for each activity, so a second message or a missing one
        // fails at the activity that caused it.
        EXPECT_EQ(ShownMessages().size(), static_cast<size_t>(++refused));
        // Leaves no task behind, so that the next activity starts from the same state.
        shell.window.FlowControl().DropAllTasks();
    }
    // Without this floor the test would also pass if the activities lost their rights and the loop
    // skipped them all.
    EXPECT_GT(refused, 50);
}
