#include "contract_u1.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/screens/shell.h"
#include "u1_reports_list.h"

namespace {

/// The open January report of U1 with three exported positions worth 60, 50 and 30, the first life-saving, and the
/// screen of its plan position P1, opened from the bulk marking.
class PositionMarking : public DemoTest {
protected:
    PositionMarking()
    {
        lifeSaving = Exported(60);
        middle = Exported(50);
        last = Exported(30);
        db::Execute("UPDATE ps_rozliczenia SET czy_rat_zycie = 'T' WHERE id_rozliczenia = :0", lifeSaving);
        db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa)"
                    " VALUES (2010, 'U1', 1, 0, 'Styczeń')");
        ShowU1JanuaryReports(shell);
        shell.Click("Oznacz pozycje");
        shell.Click("Szczegóły");
    }

    int Exported(double value) const { return contract.Add({.month = 1, .status = "Z", .quantity = value / 10}); }
    QString MarkOf(int position) const
    {
        return db::Scalar<QString>("SELECT status_rozl || '/' || COALESCE(miesiac_rozl::text, '-') FROM ps_rozliczenia"
                                   " WHERE id_rozliczenia = :0",
                                   position);
    }

    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
    int lifeSaving = 0, middle = 0, last = 0;
};

} // namespace

TEST_F(PositionMarking, MarksUpToTheCumulativeLimitInTheOrderOfPriority)
{
    EXPECT_EQ(shell.ActivityId(), 1563);
    EXPECT_TRUE(shell.Shows("Narastająco do miesiąca rozliczeniowego:"));
    // Life-saving positions are listed last.
    EXPECT_EQ(shell.Grid().Column("Wartość"), (QStringList{"50,00", "30,00", "60,00"}));

    // Cancelling forgets a mark made by hand.
    shell.Grid().SelectRow(0);
    shell.Press("Space").Click("Anuluj");
    EXPECT_EQ(shell.Grid().Column("Rozlicz"), (QStringList{"☐", "☐", "☐"}));

    // Another order keeps a mark made by hand; what would read the positions again waits for it to be stored.
    shell.Grid().SelectRow(0);
    shell.Press("Space");
    EXPECT_FALSE(shell.IsEditable("Pokaż korekty dodatnie"));
    shell.Fill("Kolejność:", "ratujące życie, nr PESEL pacjenta");
    EXPECT_EQ(shell.Grid().Column("Rozlicz").count("☑"), 1);
    shell.Click("Anuluj");
    EXPECT_TRUE(shell.IsEditable("Pokaż korekty dodatnie"));

    shell.Tick("Do limitu narastająco").Click("Oznacz pozycje");
    EXPECT_EQ(shell.Grid().Column("Rozlicz"), (QStringList{"☐", "☑", "☑"}));
    EXPECT_EQ(MarkOf(lifeSaving), "0/-") << "nothing is stored before the accept";

    shell.Click("Zatwierdź");
    EXPECT_EQ(MarkOf(lifeSaving), "1/1");
    EXPECT_EQ(MarkOf(middle), "0/-");
    EXPECT_EQ(MarkOf(last), "1/1");
}

TEST_F(PositionMarking, AMarkOfAPositionChangedMeanwhileIsNotStoredAndTheUserIsTold)
{
    shell.Grid().SelectRow(0);
    shell.Press("Space");
    EXPECT_EQ(shell.Grid().Column("Rozlicz").front(), "☑");
    db::Execute("UPDATE ps_rozliczenia SET nr_wersji = nr_wersji + 1 WHERE id_rozliczenia = :0", middle);
    ExpectMessage("Nie zapisano oznaczenia 1 pozycji, zmienionych w międzyczasie przez innego użytkownika.");
    shell.Click("Zatwierdź");
    EXPECT_EQ(MarkOf(middle), "0/-");

    // A sent or confirmed position cannot be marked by hand.
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P' WHERE id_rozliczenia = :0", middle);
    shell.Press("F3");
    shell.Grid().SelectRow(0);
    ExpectMessage("Tego rozliczenia nie można edytować.");
    shell.Press("Space");
}
