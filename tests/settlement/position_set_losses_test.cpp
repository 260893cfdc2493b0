// A new position, and new positions in bulk for three selected visits or for three days of one visit, with the
// connection lost at each statement of the accept in turn. The clerk is told the truth, the set is stored whole or not
// at all, and accepting again adds nothing twice.
#include "positions_fixture.h"

#include "core/activities/callable.h"
#include "platform/ui/planner/month_calendar.h"
#include "settlement/forms/positions/position_dialog.h"
#include "support/screens/form_driver.h"
#include "support/statement_losses.h"

#include <iostream>

namespace {

// The values index the arrays in Whole and Described, so a new or moved enumerator needs the same
// change in both.
enum class Bulk { OnePosition, SelectedVisits, ByDates };

// Holds the steps that the counted runs and the trials with a loss share: Open builds the dialog
// for one kind of entry, Type fills it up to the accept, and Stored and ShowsTheSetWritten tell
// what the database and the screen say afterwards.
class PositionSetLosses : public PositionsTest {
protected:
    // Visit 11 belongs to a second patient and visit 12 to Anna again, so the selected visits
    // cover both a change of patient and two visits of one patient.
    PositionSetLosses()
    {
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (2, 'Kowalski', 'Jan', '07');
            INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (11, 2, '2012-03-07 10:00'), (12, 1, '2012-03-09 10:00'))");
    }

    // A null position with Op::New opens the dialog on a new entry. The visit runs from 5 to 9
    // March, which leaves room for the three days that Type chooses.
    static DrivenForm<TfROZLRozliczenie_aux> Open(Bulk bulk)
    {
        PositionOpening opening{.position = Variant::Null(),
                                .visit = kVisit,
                                .year = 2012,
                                .visitStart = QDateTime(QDate(2012, 3, 5), QTime(8, 0)),
                                .visitEnd = QDateTime(QDate(2012, 3, 9), QTime(9, 0)),
                                .patient = kAnna,
                                .cell = "POR1",
                                .defaults = {.cell = "POR1"},
                                .lifeSaving = "N"};
        if (bulk == Bulk::SelectedVisits)
            opening.selectedVisits = {{kVisit, kAnna, {2012, 3, 5}}, {11, 2, {2012, 3, 7}}, {12, kAnna, {2012, 3, 9}}};
        return OpenForm<TfROZLRozliczenie_aux>(opening.For(Op::New, Op::Refresh | Op::New | Op::Edit | Op::Delete));
    }

    // The other two kinds are ready once the fields are set; by dates, the days must also be
    // chosen in the calendar, whose handler is registered before the action that opens it.
    static void Type(DrivenForm<TfROZLRozliczenie_aux>& form, Bulk bulk)
    {
        form->Field("umowa_nr") = "U-NEW";
        form->Field("kod_prod") = "P1";
        form->Field("wyroznik") = 1;
        form->Field("kod_jedn") = "J1";
        if (bulk != Bulk::ByDates)
            return;
        ExpectDialog([](FormDriver& calendar) {
            for (const QDate day : {QDate(2012, 3, 5), QDate(2012, 3, 7), QDate(2012, 3, 9)})
                calendar.Widget().findChild<MonthCalendar*>()->onDayChosen(day);
            calendar.Click("Wybierz");
        });
        form->ActionOfCall(call::Tagged(2))->Execute();
    }

    // Written as Stored returns it, visit and number of positions: three selected visits give one
    // position each, \"10|1; 11|1; 12|1\", while three days of one visit give \"10|3\".
    static QString Whole(Bulk bulk)
    {
        constexpr const char* kWhole[] = {"10|1", "10|1; 11|1; 12|1", "10|3"};
        return kWhole[static_cast<int>(bulk)];
    }

    static const char* Described(Bulk bulk)
    {
        constexpr const char* kNames[] = {"one position", "for the selected visits", "by dates"};
        return kNames[static_cast<int>(bulk)];
    }

    // Counting by visit shows a partial set as well as a doubled one: a single position stored
    // twice would read \"10|2\" instead of \"10|1\".
    static QString Stored()
    {
        return RowsText("SELECT id_opi, count(*) FROM ps_rozliczenia GROUP BY id_opi ORDER BY id_opi");
    }

    /// After a save the dialog shows the stored position, the last of a set, and no longer the set.
    static bool ShowsTheSetWritten(DrivenForm<TfROZLRozliczenie_aux>& form)
    {
        return form.IsOpen() && form->GetFormTitle() == "Pozycja rozliczeniowa" &&
               !form->Field("id_rozliczenia").IsBlank();
    }
};

} // namespace

TEST_F(PositionSetLosses, EachStatementLostOrCutLeavesThePositionsStoredOnceAfterARepeat)
{
    AllowMessage("");
    for (const Bulk bulk : {Bulk::OnePosition, Bulk::SelectedVisits, Bulk::ByDates}) {
        SCOPED_TRACE(Described(bulk));
        QStringList statements;
        const QString whole = Whole(bulk);
        // Counted once the dictionaries that the dialog reads are in memory, as they are for each trial.
        for (int run = 0; run < 2; ++run) {
            // Both the counted runs and the trials start from an empty table, otherwise positions
            // of an earlier run would add to the counts.
            db::Execute("DELETE FROM ps_rozliczenia");
            auto form = Open(bulk);
            Type(form, bulk);
            // The second run overwrites the list of the first, so the trials go by the statements
            // sent when the dictionaries are already loaded.
            statements = StatementsOf([&] {
                form.Press("F9");
                Settle();
            });
            // Without a loss the accept must store the whole set and show it; if it did not, the
            // trials below would have nothing valid to compare with.
            ASSERT_EQ(Stored(), whole);
            ASSERT_TRUE(ShowsTheSetWritten(form));
            if (run == 1)
                std::cout << "New positions, " << Described(bulk) << ", send " << statements.size()
                          << " statements:\n"
                          << statements.join('\n').toStdString() << "\n\n";
        }
        ForEachLoss(statements, [&](Loss loss, int statement) {
            db::Execute("DELETE FROM ps_rozliczenia");
            auto form = Open(bulk);
            Type(form, bulk);
            // Gives the helpers the accept to run, the dialog's own view of whether it saved, and
            // the two permitted contents of the table: nothing or the whole set.
            const FormSave save{.save =
                                    [&] {
                                        form.Press("F9");
                                        Settle();
                                    },
                                .saved = [&] { return ShowsTheSetWritten(form); },
                                .stored = Stored,
                                .nothing = "",
                                .whole = whole};
            TrialOutcome outcome;
            // A fatal failure inside the helper returns only from the helper; the wrapper ends
            // this trial too, before its outcome is read.
            ASSERT_NO_FATAL_FAILURE(TryLosing(loss, statement, save, outcome));
            // The accept is repeated in the same dialog only when the first one did not count as
            // saved.
            if (!outcome.saved)
                ExpectSavedOnRepeat(save);
            // Holds on both paths, so a set that was stored although the clerk was told otherwise
            // must not be added again by the repeat.
            EXPECT_EQ(Stored(), whole);
        });
    }
}
