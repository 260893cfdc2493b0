/*
 * Checks the form that moves a month's procedures from one edition of the ICD-9 classification to
 * another. The fixture stores procedures and a dictionary in which pairs are recorded from either
 * side. The first test fills the targets by hand and automatically, then confirms and compares the
 * stored rows with what the list proposed. The second narrows the list to one source code, gives
 * it a single target and cancels. Targets live in the list until the confirmation is accepted, so
 * the tests read the grid before it and the table after it.
 */
#include "../positions_fixture.h"

#include "platform/values/clock.h"
#include "settlement/forms/tools/procedure_recoding.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

namespace {

/// Four ICD-9 procedures of March 2012 on one visit: 89.00 twice (its own row names its pair in the fourth edition),
/// 88.01 (named as the pair of a row of the fourth edition) and 99.99, which has no pair; and one of February.
class ProcedureRecoding : public PositionsTest {
protected:
    // Pairs are stored in two directions here. The old row 89.00 points to 89.00.01 itself, while
    // 88.01 names nothing and is found through the new row 88.011, which points back to it. A
    // search in one direction would miss one of them. Code 77.77 has no pair and can arrive only
    // by hand.
    ProcedureRecoding()
    {
        db::Execute(R"(
            INSERT INTO kod_procmed (klasyf_proc, kod_proc, nazwa, klasyf_proc_p, kod_proc_p) VALUES
                ('ICD9', '89.00', 'Porada', 'ICD94', '89.00.01'), ('ICD9', '88.01', 'TK jamy brzusznej', NULL, NULL),
                ('ICD9', '99.99', 'Inna', NULL, NULL), ('ICD94', '89.00.01', 'Porada lekarska', NULL, NULL),
                ('ICD94', '88.011', 'TK jamy brzusznej bez kontrastu', 'ICD9', '88.01'),
                ('ICD94', '77.77', 'Wybrana ręcznie', NULL, NULL);
            UPDATE opieka SET idk_jos = 'POR1' WHERE id_opi = 10;
            INSERT INTO procedury (id_proc, id_opi, klasyf_proc, kod_proc, dt_wykon) VALUES
                (1, 10, 'ICD9', '89.00', '2012-03-05 08:00'), (2, 10, 'ICD9', '89.00', '2012-03-31 18:00'),
                (3, 10, 'ICD9', '88.01', '2012-03-06 08:00'), (4, 10, 'ICD9', '99.99', '2012-03-07 08:00'),
                (5, 10, 'ICD9', '89.00', '2012-02-28 08:00'))");
    }

    // Reads the table by id, not in the order of the list, so row 2 stands second here although it
    // is the last in the grid.
    static QString Procedures()
    {
        return RowsText("SELECT id_proc, klasyf_proc, kod_proc FROM procedury ORDER BY id_proc");
    }

    // Being a member of the fixture, the clock is set before a test opens the form. 20 March makes
    // March the current month, which leaves out procedure 5 of 28 February.
    FixedClock clock{QDateTime({2012, 3, 20}, {12, 0})};
};

} // namespace

TEST_F(ProcedureRecoding, TheMonthsProceduresTakeTheirPairsWithoutLosingWhatWasTyped)
{
    auto form = OpenForm<TfPrzekodowaneProcedur>({});
    // The rows come by time of performance: ids 1, 3, 4 and 2, from 5, 6, 7 and 31 March.
    auto list = form.Grid();
    // The current month of the first edition, its last evening included.
    EXPECT_EQ(list.Column("Procedura źródłowa"), (QStringList{"89.00", "88.01", "99.99", "89.00"}));
    EXPECT_EQ(list.Column("Klasyfikacja docelowa"), QStringList(4, "ICD94"));
    EXPECT_FALSE(form.IsEditable("Procedura docelowa:")) << "the editions differ and no source code is chosen";

    // Rows count from zero, so this is the fourth one, procedure 2. It has the same source code as
    // the first row, and so shows that the automatic filling keeps a typed target instead of
    // replacing it with 89.00.01.
    list.SelectRow(3).Fill("Procedura docelowa", "77.77");
    EXPECT_FALSE(form.IsEditable("Klasyfikacja źródłowa:")) << "the list holds targets";
    form.Click("Wypełnij automatycznie");
    EXPECT_EQ(list.Column("Procedura docelowa"), (QStringList{"89.00.01", "88.011", "", "77.77"}));
    // A pair named by the source row comes with the source row's name.
    EXPECT_EQ(list.Column("Nazwa docelowa"),
              (QStringList{"Porada", "TK jamy brzusznej bez kontrastu", "", "Wybrana ręcznie"}));

    // Expected messages are registered before the click that raises them. Answering No must leave
    // all five rows as they were.
    ExpectMessage("Czy na pewno zaktualizować kody procedur medycznych w systemie?", Answer::No);
    form.Click("Zatwierdź");
    EXPECT_EQ(Procedures(), "1|ICD9|89.00; 2|ICD9|89.00; 3|ICD9|88.01; 4|ICD9|99.99; 5|ICD9|89.00");

    ExpectMessage("Wykonanie tej operacji może skutkować zmianami wyników funkcji wyznaczania JGP", Answer::Yes);
    ExpectMessage("Zaktualizowano 3 procedur.");
    form.Click("Zatwierdź");
    // Three rows changed: 1 and 3 by their pairs, 2 by the typed code. Procedure 4 had no target
    // and 5 was outside the period, so both keep their old code.
    EXPECT_EQ(Procedures(), "1|ICD94|89.00.01; 2|ICD94|77.77; 3|ICD94|88.011; 4|ICD9|99.99; 5|ICD9|89.00");
    // Recoded rows no longer belong to the source edition and leave the list.
    EXPECT_EQ(list.Column("Procedura źródłowa"), QStringList{"99.99"});
}

TEST_F(ProcedureRecoding, OneChosenTargetServesEveryRowAndAPeriodMustBeGiven)
{
    auto form = OpenForm<TfPrzekodowaneProcedur>({});
    // With a source code chosen, the common target field opens for editing, unlike in the first
    // test, where it stayed closed. Two of the four rows of March have 89.00.
    form.Fill("Procedura źródłowa:", "89.00").Click("Filtruj");
    EXPECT_EQ(form.Grid().RowCount(), 2);
    form.Fill("Procedura docelowa:", "77.77").Click("Wypełnij automatycznie");
    EXPECT_EQ(form.Grid().Column("Procedura docelowa"), QStringList(2, "77.77"));
    EXPECT_FALSE(form.CanClick("Filtruj")) << "a new list would drop the targets";
    // Cancelling clears the targets but keeps the two filtered rows.
    form.Click("Anuluj");
    EXPECT_EQ(form.Grid().Column("Procedura docelowa"), QStringList(2, ""));

    form.Fill("Data wykonania procedury:", "");
    ExpectMessage("Nie uzupelniono pola \"Data od\"");
    form.Click("Filtruj");
}
