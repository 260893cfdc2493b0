/*
 * Plans vaccinations from a calendar of doses, records them as done and adds others outside the
 * calendar. Planning adds a number of months to the birth date, so a patient without one gets no
 * plan. Planning again replaces doses that are still open and keeps those performed, as well as
 * rows that a referral refers to. The calendar table is emptied and refilled for each test, which
 * keeps the expected rows independent of the demo data.
 */
#include "office/forms/medical_data/vaccinations.h"
#include "platform/values/format.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"

#include <QAbstractButton>

class Vaccinations : public OfficeRecords {
protected:
    // The patient is made one month old and the calendar gets two doses, at two and four months.
    // Both then lie ahead, one month and three months from today or close to it.
    Vaccinations()
    {
        db::Execute("UPDATE pacjent SET data_ur = CAST(:1 AS date) WHERE id_pac = :0", kPatient, Today().addMonths(-1));
        AsOwner("DELETE FROM szczepienie_kal");
        AsOwner("INSERT INTO szczepienie_kal (kod_szczep, nr_dawki, termin) VALUES ('DTP', '1', 2), ('DTP', '2', 4)");
    }

    DrivenForm<TfDaneMedSzczepienia> OpenTab()
    {
        return OpenForm<TfDaneMedSzczepienia>({.keys = {kPatient, 0, QString()}});
    }
};

TEST_F(Vaccinations, TheCalendarPlansTheDosesThatAreDueAndTheFirstIsRecordedAsDone)
{
    auto tab = OpenTab();
    tab.Click("Zaplanuj szczepienia wg kalendarza");
    // The due date is computed as the plan does it, from the birth date, and not as today plus one
    // month. The two differ at the end of a month: from 31 March the birth date is 28 February in
    // a common year and the dose falls on 28 April, while today plus one month would give 30
    // April.
    EXPECT_EQ(RowsText("SELECT nr_dawki, termin = CAST(:1 AS date), data_szczep FROM szczepienie WHERE id_pac = :0 "
                    "ORDER BY termin",
                    kPatient, Today().addMonths(-1).addMonths(2)),
              "1|1|; 2|0|");
    ASSERT_EQ(tab.Grid(0).RowCount(), 2);
    // The row selected at first is the dose at four months, so the later dose stands on top.
    // SelectRow(1) below therefore picks dose 1.
    EXPECT_EQ(tab.Grid(0).Cell("Wiek"), "4m");

    tab.Grid(0).SelectRow(1);
    ExpectDialog([](FormDriver& editor) {
        editor.Fill("Data wykonania:", FormatDate(Today()));
        // Answering No returns to the editor with the date kept, so ticking the box and pressing
        // F9 again is enough to save.
        ExpectMessage("Nie potwierdzono faktu poinformowania", Answer::No);
        editor.Press("F9");
        editor.Tick("Pacjent / opiekun ustawowy / opiekun faktyczny został poinformowany\no obowiązku poddania się "
                    "szczepieniu")
            .Press("F9");
    });
    tab.Click("Dane szczepienia z kalendarza");
    EXPECT_EQ(RowsText("SELECT nr_dawki, data_szczep = CAST(:0 AS date), czy_informacja_pac FROM szczepienie "
                    "WHERE data_szczep IS NOT NULL",
                    Today()),
              "1|1|1");

    // Dose 2 is still open, hence the question. After Yes there must again be two rows: dose 1
    // with its date and a single open dose 2.
    ExpectMessage("Istnieją już zaplanowane szczepienia dla pacjenta.", Answer::Yes);
    tab.Click("Zaplanuj szczepienia wg kalendarza");
    EXPECT_EQ(RowsText("SELECT nr_dawki, data_szczep IS NULL FROM szczepienie ORDER BY nr_dawki"), "1|0; 2|1")
        << "a performed dose is not planned again";
}

// The age at a planned dose counts the months as the plan adds them to the birth date, also from the end of a month.
TEST_F(Vaccinations, TheAgeAtAPlannedDoseCountsTheMonthsThatThePlanAdds)
{
    // A month that lacks the birth day ends the count on its last day: 31 December plus four
    // months is 30 April, so the age is 4m. For 31 January, 28 February is a full month, but 27
    // February is still 0m. Whole years keep the space after "1r", and a dose before birth has no
    // age.
    const struct {
        const char* born;
        const char* planned;
        const char* age;
    } cases[] = {
        {"2026-12-31", "2027-04-30", "4m"},  {"2027-01-31", "2027-02-28", "1m"}, {"2027-01-31", "2027-02-27", "0m"},
        {"2024-02-29", "2025-02-28", "1r "}, {"2025-01-15", "2026-04-14", "1r 2m"}, {"2026-05-10", "2026-05-09", ""},
    };
    for (const auto& [born, planned, age] : cases) {
        // Removes the row of the previous case, since the grid must hold exactly one. The tab is
        // also opened anew for each case, after the birth date and the dose have changed.
        db::Execute("DELETE FROM szczepienie WHERE id_pac = :0", kPatient);
        db::Execute("UPDATE pacjent SET data_ur = :1 WHERE id_pac = :0", kPatient, QString(born));
        db::Execute("INSERT INTO szczepienie (id_pac, kod_szczep, nr_dawki, termin, czy_z_kalendarza) "
                    "VALUES (:0, 'DTP', '1', :1, true)",
                    kPatient, QString(planned));
        auto tab = OpenTab();
        ASSERT_EQ(tab.Grid(0).RowCount(), 1);
        EXPECT_EQ(tab.Grid(0).Cell("Wiek"), age) << born << " to " << planned;
    }
}

TEST_F(Vaccinations, PlanningKeepsTheUndatedVaccinationsThatAReferralListsAsDeleted)
{
    // Two open vaccinations of the same kind are set up: this one is listed on a referral, the
    // next is marked as deleted and not listed. Planning must remove the second and keep the
    // first, marked as deleted, so that the referral's entry still has its row.
    const int listed = db::Scalar<int>(R"sql(
        INSERT INTO szczepienie (id_pac, kod_szczep, termin) VALUES (:0, 'GRYPA', current_date) RETURNING id_szczep)sql",
                                       kPatient);
    db::Execute("INSERT INTO szczepienie (id_pac, kod_szczep, termin, czy_usuniete) VALUES (:0, 'GRYPA', current_date, "
                "true)",
                kPatient);
    const int referral = db::Scalar<int>(
        "INSERT INTO skierowanie (id_pac, kod_elecz) VALUES (:0, 'SKUZD') RETURNING id_skier", kPatient);
    db::Execute("INSERT INTO skier_szczepienia VALUES (:0, :1)", referral, listed);
    auto tab = OpenTab();
    ExpectMessage("Istnieją już zaplanowane szczepienia dla pacjenta.", Answer::Yes);
    tab.Click("Zaplanuj szczepienia wg kalendarza");
    EXPECT_EQ(RowsText("SELECT kod_szczep, czy_usuniete FROM szczepienie ORDER BY kod_szczep, nr_dawki"),
              "DTP|0; DTP|0; GRYPA|1");
    // The two doses just planned raise the question again. They are replaced and the listed row
    // stays, so the count is 2 + 1 = 3.
    ExpectMessage("Istnieją już zaplanowane szczepienia dla pacjenta.", Answer::Yes);
    tab.Click("Zaplanuj szczepienia wg kalendarza");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM szczepienie"), 3) << "planning again works as well";
}

TEST_F(Vaccinations, APatientWithoutBirthDateGetsNoPlanAndTheSameVaccinationTwiceIsAskedAbout)
{
    db::Execute("UPDATE pacjent SET data_ur = NULL WHERE id_pac = :0", kPatient);
    auto tab = OpenTab();
    ExpectMessage("Brak daty urodzenia pacjenta.");
    tab.Click("Zaplanuj szczepienia wg kalendarza");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM szczepienie"), 0);

    // A vaccination already done today, outside the calendar, for the new entry to collide with.
    db::Execute("INSERT INTO szczepienie (id_pac, kod_szczep, data_szczep) VALUES (:0, 'GRYPA', CAST(:1 AS date))",
                kPatient, Today());
    ExpectDialog([](FormDriver& editor) {
        editor.Fill("Rodzaj:", "GRYPA");
        editor.Fill("Dawka:", "0,5 ml");
        // No refuses the second vaccination but leaves the form open with its changes. Escape
        // therefore asks about saving them, and a second No leaves the table with its one row.
        ExpectMessage("Wybrane szczepienie już zostało wykonane w dniu", Answer::No);
        editor.Press("F9");
        ExpectMessage("Czy zapisać zmiany danych?", Answer::No);
        editor.Press("Escape");
    });
    tab.Click("Nowe wykonane szczepienie inne");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM szczepienie"), 1);
}

TEST_F(Vaccinations, AnAdultsCalendarStartsFoldedAndOpensByItsArrow)
{
    // Uses the button inside the calendar panel as a sign of whether the panel is open: in Qt a
    // widget is not visible while its parent is hidden.
    const auto calendarInSight = [](FormDriver& tab) {
        for (const QAbstractButton* button : tab.Widget().findChildren<QAbstractButton*>())
            if (button->text() == "Zaplanuj szczepienia wg kalendarza")
                return button->isVisible();
        return false;
    };
    {
        auto child = OpenTab();
        EXPECT_TRUE(calendarInSight(child));
    }
    // One day past the 21st birthday, against the one-month-old patient that the constructor sets
    // up. The tab has to be opened again, since the folded state is checked as it stands on
    // opening.
    db::Execute("UPDATE pacjent SET data_ur = CAST(:1 AS date) WHERE id_pac = :0", kPatient,
                Today().addYears(-21).addDays(-1));
    auto adult = OpenTab();
    EXPECT_FALSE(calendarInSight(adult));
    // Folding hides the contents of the calendar but not its heading, and vaccinations outside the
    // calendar can still be added.
    EXPECT_TRUE(adult.Shows("Szczepienia wg kalendarza"));
    EXPECT_TRUE(adult.CanClick("Nowe wykonane szczepienie inne"));
    adult.Click("Rozwiń");
    EXPECT_TRUE(calendarInSight(adult));
}
