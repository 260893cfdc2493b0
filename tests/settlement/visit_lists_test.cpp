/*
 * Drives list screens of the settlement package through a running shell and checks their grids
 * against the database. The tests open a list by its activity number, some with a start key such
 * as a patient or a visit, and the last one gets there by a click on the start page. What a grid
 * must show comes either from rows inserted beforehand or from a query on the demo data, so
 * inserted rows have to be in place before the list opens.
 */
#include "data/db.h"
#include "settlement/forms/patient_lists/patient_lists.h"
#include "settlement/package.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/shell.h"

namespace {

class VisitLists : public DemoTest {
protected:
    RunningShell shell{{TPF_RozlNFZ}};
};

} // namespace

TEST_F(VisitLists, AMessageMarkedReadLeavesTheListOfUnreadOnes)
{
    db::Execute(R"(
        DELETE FROM tv_sms;
        INSERT INTO tekst (id_tekstu, tresc) VALUES (9001, 'Zmiana terminu przesyłania sprawozdań'),
                                                    (9002, 'Nowa wersja słownika' || repeat(' i dalej', 60));
        INSERT INTO tv_sms (id_sms, kod_platnika, tt_tekstu, d_wyslania, m_odbioru, m_odczytu)
        VALUES (1, '07', 9001, '2012-03-01', '2012-03-01 10:00', NULL),
               (2, '07', 9002, '2012-03-02', '2012-03-02 10:00', '2012-03-02 11:00'))");
    shell.Start(1529);
    EXPECT_EQ(shell.Grid().RowCount(), 2);
    // The newest first; a long text is cut in the list and whole below it.
    shell.Grid().Select("Nowa wersja");
    // The text has 20 characters and then 60 times 8, 500 in all. The list keeps 254 of them, so
    // the check of the ending below passes only if the lower form holds the whole text.
    EXPECT_EQ(shell.Grid().Cell("Treść").size(), 254);
    EXPECT_FALSE(shell.CanClick("Oznacz jako przeczytane"));
    EXPECT_TRUE(shell.LowerForm().Read("Treść komunikatu").endsWith("i dalej"));

    shell.Tick("tylko nieprzeczytane").Click("Filtruj");
    EXPECT_EQ(shell.Grid().Column("Treść"), QStringList({"Zmiana terminu przesyłania sprawozdań"}));
    // Message 2 was read from the start, so the filtered list holds message 1 alone and the click
    // can mark only that one. The grid then empties without another press of the filter button.
    shell.Click("Oznacz jako przeczytane");
    EXPECT_EQ(RowsText("SELECT id_sms FROM tv_sms WHERE m_odczytu IS NOT NULL ORDER BY 1"), "1; 2");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
}

TEST_F(VisitLists, SelectedEmptyCouponsAreDeletedOneByOne)
{
    const int patient = db::Scalar<int>("SELECT min(id_pac) FROM pacjent");
    // Clears the demo patient's own coupons in status P, which could otherwise stand in the grid
    // beside the inserted ones.
    db::Execute("DELETE FROM rum_kupon WHERE id_pac = :0 AND status_real = 'P'", patient);
    db::Execute(R"(
        INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, fl_recepta, rodzaj_danych)
        VALUES ('07000000000000000001', :0, 'P', '0', NULL), ('07000000000000000002', :0, 'P', '1', NULL),
               ('07000000000000000003', :0, 'R', '1', 'R'), ('07000000000000000004', :0, 'R', '0', 'Z'))",
                patient);
    shell.Start(1534, {{"pacjent/id_pac", patient}});
    FormDriver coupons = shell.LowerForm();
    // A prescription coupon that no visit has issued is still empty; a used referral coupon is not.
    EXPECT_EQ(coupons.Grid().Column("Nr pustego kuponu/recepty"),
              QStringList({"07000000000000000001", "07000000000000000002", "07000000000000000003"}));
    EXPECT_EQ(coupons.Grid().Column("Typ"), QStringList({"Kupon", "Recepta", "Recepta"}));
    coupons.Grid().Select("07000000000000000001").Select("07000000000000000003", Qt::ControlModifier);
    shell.Click("Usuń zaznaczone");
    // Number 4 was not in the list and so could not be selected; it stays along with the
    // unselected number 2.
    EXPECT_EQ(
        RowsText("SELECT nr_kuponu FROM rum_kupon WHERE id_pac = :0 AND nr_kuponu LIKE '070%' ORDER BY 1", patient),
        "07000000000000000002; 07000000000000000004");
    EXPECT_EQ(coupons.Grid().RowCount(), 1);
}

TEST_F(VisitLists, TheTestsChoiceOpensOnlyForTheVisitForm)
{
    shell.Start(1526);
    EXPECT_EQ(shell.ActivityId(), 0);
}

TEST_F(VisitLists, TheReferralsOfAVisitShowByThemselves)
{
    const int visit = db::Scalar<int>("SELECT min(id_opi) FROM skierowanie");
    shell.Start(1527, {{"OPIEKA/ID_OPI", visit}});
    EXPECT_EQ(shell.ActivityId(), 1527);
    EXPECT_EQ(shell.Grid().RowCount(), db::Scalar<int>("SELECT count(*) FROM skierowanie WHERE id_opi = :0", visit));
}

TEST_F(VisitLists, ThePatientsOfTheStartPageShowTheVisitsOfTheOneFound)
{
    // Takes the patient with the most visits under the conditions used again below, and the lowest
    // id on a tie, so the choice is repeatable and there are several visits whose order can be
    // checked.
    const int patient = db::Scalar<int>(R"(
        SELECT id_pac FROM opieka WHERE czy_aktualna AND NOT czy_komercyjna AND idk_jos IS NOT NULL
         GROUP BY id_pac ORDER BY count(*) DESC, id_pac LIMIT 1)");
    shell.Click("Pacjenci");
    EXPECT_EQ(shell.ActivityId(), 1532);
    shell.Fill("pesel__LIKE", db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = :0", patient))
        .Press("Enter");
    const std::vector<QString> visits = db::Column<QString>(R"(SELECT CAST(id_opi AS text) FROM opieka
                                      WHERE id_pac = :0 AND czy_aktualna AND NOT czy_komercyjna AND idk_jos IS NOT NULL
                                      ORDER BY dt_do DESC)",
                                                            patient);
    ASSERT_GT(visits.size(), 1u);
    EXPECT_EQ(shell.Grid(1).Column("Id."), QStringList(visits.begin(), visits.end()));
}
