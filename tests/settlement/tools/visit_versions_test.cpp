/*
 * Checks the dialog that raises the version numbers of visits, by driving it and then reading
 * opieka_eksport back as text. Open passes two keys, the ids of the selected visits and the
 * statement of the browse behind them, and the button clicked picks which one the run uses.
 * Expected messages are registered before the click on "Zatwierdź" that raises them.
 */
#include "settlement/forms/tools/visit_versions_dialog.h"
#include "settlement/logic/tools/browse_rows.h"
#include "support/database.h"
#include "support/screens/form_driver.h"

namespace {

/// Four visits of one patient with different version numbers, and one of another patient.
class VisitVersions : public DatabaseTest {
protected:
    VisitVersions()
    {
        // No row of opieka_eksport is inserted here: the rows exist once the visits do, at
        // versions 1 and 1. The UPDATE gives only 11 and 12 unequal pairs, so a raise that copied
        // one column into the other would show.
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imiona) VALUES (1, 'Nowak', 'Anna'), (2, 'Lis', 'Jan');
            INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES
                (10, 1, '2012-03-05'), (11, 1, '2012-03-06'), (12, 1, '2012-03-07'), (13, 1, '2012-03-08'),
                (20, 2, '2012-03-05');
            UPDATE opieka_eksport w SET akt_nr_wersji = v.akt, akt_nr_wersji_rozl = v.rozl
              FROM (VALUES (11, 3, 2), (12, 7, 9)) v (id, akt, rozl) WHERE w.id_opi = v.id)");
    }

    static DrivenForm<TfPodbijWersjeWizyty> Open(std::vector<int> selected, const Variant& browse = {})
    {
        return OpenForm<TfPodbijWersjeWizyty>(
            {.keys = {Variant(selected), browse}, .start = Op::Edit, .allow = Op::Edit});
    }

    static QString Versions()
    {
        return RowsText("SELECT id_opi, akt_nr_wersji, akt_nr_wersji_rozl FROM opieka_eksport ORDER BY id_opi");
    }
};

} // namespace

TEST_F(VisitVersions, TheSelectedVisitsGoUpByTheStepAndEachIdCounts)
{
    auto form = Open({10, 11, 12, 99});
    form.Fill("Zwiększenie wersji wizyty o:", "2").Click("zaznaczone pozycje");
    ExpectMessage("Czy na pewno podwyższyć wersję zaznaczonych wizyt?", Answer::Yes);
    // Id 99 has no visit but is still counted, hence 4 while three rows change: with step 2, visit
    // 11 goes from 3|2 to 5|4.
    ExpectMessage("Podsumowanie\r\n\r\nZmienione pozycje: 4");
    form.Click("Zatwierdź");
    EXPECT_EQ(Versions(), "10|3|3; 11|5|4; 12|9|11; 13|1|1; 20|1|1");
    EXPECT_FALSE(form.IsOpen());
}

TEST_F(VisitVersions, AllVisitsAreThoseOfTheBrowsesStatementNotOfItsPage)
{
    const Variant browse = BrowseStatementValue(db::Statement("SELECT * FROM opieka WHERE id_pac = :0", 1));
    // Visit 10 alone is selected, yet the statement finds 10 to 13, so four rise by 5 and patient
    // 2's visit 20 stays 1|1.
    auto form = Open({10}, browse);
    form.Fill("Zwiększenie wersji wizyty o:", "5").Click("wszystkie pozycje");
    ExpectMessage("Czy na pewno podwyższyć", Answer::Yes);
    ExpectMessage("Zmienione pozycje: 4");
    form.Click("Zatwierdź");
    EXPECT_EQ(Versions(), "10|6|6; 11|8|7; 12|12|14; 13|6|6; 20|1|1");
}

TEST_F(VisitVersions, NothingIsRaisedWithoutARangeAYesOrWhenTheRunFails)
{
    // The division fails at visit 13, where the divisor is 0, and not until the statement is run.
    auto form = Open({10}, BrowseStatementValue(db::Statement("SELECT 10 / (id_opi - 13) AS id_opi FROM opieka")));
    ExpectMessage("Należy wybrać zakres wizyt");
    form.Click("Zatwierdź");
    form.Click("zaznaczone pozycje");
    ExpectMessage("Czy na pewno podwyższyć", Answer::No);
    ExpectMessage("Podwyższenie anulowane");
    form.Click("Zatwierdź");
    EXPECT_TRUE(form.IsOpen());

    // A failure rolls everything back and is shown in place of a summary of what was never stored.
    form.Click("wszystkie pozycje");
    ExpectMessage("Czy na pewno podwyższyć", Answer::Yes);
    ExpectMessage("division by zero");
    form.Click("Zatwierdź");
    EXPECT_EQ(Versions(), "10|1|1; 11|3|2; 12|7|9; 13|1|1; 20|1|1");
    EXPECT_FALSE(form.IsOpen());
}
