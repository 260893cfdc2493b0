#include "billing.h"
#include "commercial/forms/reviews/commercial_visits.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/messages.h"
#include "support/screens/shell.h"

namespace {

class CommercialVisits : public DemoTest {
protected:
    CommercialVisits() { db::Execute("UPDATE opieka_wyk_uslugi SET rodzaj = 'K' WHERE id_wyk_uslugi = :0", contract); }

    CommercialVisit visit;
    const int paid = visit.AddService("PORADA");
    const int contract = visit.AddService("EKG");
};

} // namespace

TEST_F(CommercialVisits, ShowTheServicesThatMadeAVisitQualifyAndDeleteAPaidOneWithItsDocuments)
{
    const int payment = visit.PayByReceipt({paid});
    const int bill = visit.Bill({paid});
    RunningShell shell({TPF_Komercja});
    shell.Start(4170);
    shell.Grid().Select(
        db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = :0", visit.patient));
    EXPECT_EQ(shell.Grid(1).RowCount(), 2);
    shell.Fill("Rodzaj:", "Prywatne").Press("F3");
    EXPECT_EQ(shell.Grid(1).Column("Kod usługi"), QStringList({"PORADA"}));

    ExpectMessage("Czy na pewno usunąć wizytę?", Answer::Yes);
    ExpectMessage("Wizyta zostanie usunięta wraz ze wszystkimi danymi.", Answer::Yes);
    shell.Click("Usuń wizytę");
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka WHERE id_opi = :0", visit.visit));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka_platnosci WHERE id_platnosci = :0", payment));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka_rachunki WHERE id_rachunku = :0", bill));
}

TEST_F(CommercialVisits, WithoutTheirRightNothingIsDeleted)
{
    // The registrar reviews the visits, but may not delete them.
    RunningShell shell({TPF_Komercja}, "rejestracja");
    shell.Start(4170);
    ASSERT_GT(shell.Grid().RowCount(), 0);
    ExpectMessage("Nie posiadasz uprawnień do");
    shell.Click("Usuń wizytę");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM opieka WHERE id_opi = :0", visit.visit));
}
