/*
 * Follows two unpaid services of one visit from the list of overdue payments to a bill and then to
 * payment. The fixture gives them known prices, and the one test works through the shell's list
 * and the bill's dialog, checking the stored amount and the print jobs on the way. At the end the
 * services are settled behind the screen's back, and the list is read again.
 */
#include "billing.h"
#include "commercial/forms/cash_desk/overdue_bill.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "support/messages.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

namespace {

class Liabilities : public DemoTest {
protected:
    Liabilities()
    {
        // With the preview switched off, printing goes straight to the fake printers, where the
        // jobs are counted.
        WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0");
        // 120 here and 50 below give the 170 that the bill is expected to show.
        db::Execute("UPDATE opieka_wyk_uslugi SET cena_jedn_pac = 120, oplata_pac = 120 WHERE id_wyk_uslugi = :0",
                    first);
        db::Execute("UPDATE opieka_wyk_uslugi SET cena_jedn_pac = 50, oplata_pac = 50 WHERE id_wyk_uslugi = :0",
                    second);
    }

    QString PatientName() const
    {
        return db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = :0", visit.patient);
    }

    FakePrinters printers;
    CommercialVisit visit;
    // Members are initialised in the order of declaration, so `visit` has to stay above the two
    // services added to it.
    const int first = visit.AddService("PORADA");
    const int second = visit.AddService("EKG");
};

} // namespace

TEST_F(Liabilities, AVisitsOverduePaymentsAreBilledAndItStaysListedUntilPaid)
{
    RunningShell shell({TPF_Komercja});
    shell.Start(4200);
    shell.Grid().Select(PatientName());
    EXPECT_EQ(shell.Grid(1).Column("Kod usługi"), QStringList({"EKG", "PORADA"}));

    ExpectDialog([](FormDriver& bill) {
        EXPECT_EQ(bill.Title(), "Rachunek za zaległe płatności");
        bill.Click("Drukuj");
    });
    shell.Click("Rachunek");
    EXPECT_EQ(db::Scalar<QString>("SELECT kwota_naleznosci FROM opieka_rachunki WHERE id_opi = :0", visit.visit),
              "170");
    ASSERT_EQ(printers.jobs.size(), 1u);
    // The first print makes two copies, the duplicate further down only one.
    EXPECT_EQ(printers.jobs[0].settings.copies, 2);

    // Billed but not paid: still a liability, now with its bill, and the next bill offers nothing new.
    shell.Grid().Select(PatientName());
    EXPECT_EQ(shell.Grid(1).RowCount(), 2);
    ExpectDialog([](FormDriver& bill) {
        EXPECT_FALSE(bill.CanClick("Drukuj"));
        bill.Click("Drukuj duplikat");
        bill.Click("Wyjście");
    });
    shell.Click("Rachunek");
    EXPECT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(printers.jobs[1].settings.copies, 1);

    // Pay({}) names no services; Settle then ties both to that payment. The open list learns of it
    // only through F3.
    visit.Settle({first, second}, visit.Pay({}));
    shell.Press("F3");
    EXPECT_FALSE(shell.Grid().Column("Pacjent").contains(PatientName()));
}
