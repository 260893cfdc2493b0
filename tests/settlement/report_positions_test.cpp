// The positions below a report of the model before 2011: which of the contract's positions it holds, and their order.
#include "u1_reports_list.h"

#include <gtest/gtest.h>

namespace {

class ReportPositions : public U1ReportsList {
protected:
    ReportPositions() : U1ReportsList("(2010, 'U1', 1, 0, 'Styczeń', 'Z')") {}

    QStringList Shown()
    {
        shell.Click("Filtruj");
        return shell.Grid(1).Column("Id rozliczenia");
    }
};

QString Id(int position)
{
    return QString::number(position);
}

} // namespace

TEST_F(ReportPositions, AClosedReportHoldsItsMonthsAndItsSharesNewestDayFirst)
{
    const int first = contract.Add({.month = 1, .markedInto = 1, .correction = 0});
    const int sameDay = contract.Add({.month = 1, .markedInto = 1, .correction = 0});
    const int laterDay = contract.Add({.month = 2, .markedInto = 1, .correction = 0});
    contract.Add({.month = 1, .markedInto = 2, .correction = 0});
    contract.Add({.month = 1, .markedInto = 1, .correction = 1});
    contract.Add({.month = 1, .markedInto = 1, .correction = 0, .contract = "U2"});
    // Marked into March, with a share of January; its correcting row, which has no day, shows the position it corrects.
    const int split = contract.Add({.month = 3, .markedInto = 3, .correction = 0});
    db::Execute("INSERT INTO ps_rozliczenia_roz (id_rozliczenia, rok_rozl, miesiac_rozl, lb_jedn_rozlicz, status_potw,"
                " status_rozl, nr_korekty, nr_korekty_k) VALUES (:0, 2010, 1, 1, 'P', '1', 0, 0)",
                split);
    contract.AddCorrection(split, 1);
    EXPECT_EQ(Shown(), QStringList({Id(split), Id(split), Id(laterDay), Id(sameDay), Id(first)}));

    // The share is all that ties the split position to January.
    db::Execute("DELETE FROM ps_rozliczenia_roz");
    EXPECT_EQ(Shown(), QStringList({Id(laterDay), Id(sameDay), Id(first)}));
}

TEST_F(ReportPositions, TheInsuranceBasisShowsTheNameThatItsDictionaryGivesIt)
{
    const int known = contract.Add({.month = 1, .markedInto = 1, .correction = 0});
    const int unknown = contract.Add({.month = 1, .markedInto = 1, .correction = 0});
    const int none = contract.Add({.month = 1, .markedInto = 1, .correction = 0});
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = CASE id_rozliczenia WHEN :0 THEN 'U' WHEN :1 THEN 'ZZ' END"
                " WHERE id_rozliczenia IN (:0, :1, :2)",
                known, unknown, none);
    ASSERT_EQ(Shown(), QStringList({Id(none), Id(unknown), Id(known)}));
    EXPECT_EQ(shell.Grid(1).Column("Podstawa ubezpieczenia"), QStringList({"", "ZZ", "U - Ubezpieczony"}));
}
