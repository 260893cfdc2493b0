#include "billing.h"
#include "commercial/forms/summaries/summaries.h"
#include "commercial/package.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "support/screens/logged_on.h"

namespace {

class Summaries : public DemoTest {
protected:
    LoggedOnUser user{{TPF_Komercja}};
    CommercialVisit visit;
};

} // namespace

TEST_F(Summaries, SumTheWholeSelectionAndTakeTheLastDayWhole)
{
    const int receipt = visit.PayByReceipt({visit.AddService("PORADA"), visit.AddService("EKG")});
    const int late = visit.PayByReceipt({visit.AddService("ZASW")});
    const QDate today = Today();
    const QDate last(today.year(), today.month(), today.daysInMonth());
    db::Execute("UPDATE opieka_platnosci SET data_wpisu = :1 WHERE id_platnosci = :0", late,
                QDateTime(last, QTime(23, 59)));
    const QString receipts = db::Scalar<QString>(R"(
        SELECT to_char(sum(w.krotnosc * w.oplata_pac), 'FM999G990D00')
          FROM opieka_wyk_uslugi w WHERE w.id_platnosci IN (:0, :1))",
                                                 receipt, late);

    auto list = OpenForm<TfKomZestawienieParagonow>({.start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_EQ(list.Grid().RowCount(), 2);
    EXPECT_EQ(list->SumText("kwota").remove(' '), QString(receipts).remove(',').replace('.', ','));

    // Moved into the next month, it leaves the period.
    db::Execute("UPDATE opieka_platnosci SET data_wpisu = :1 WHERE id_platnosci = :0", late,
                QDateTime(last.addDays(1), QTime(0, 0)));
    list.Press("F3");
    EXPECT_EQ(list.Grid().RowCount(), 1);

    auto services = OpenForm<TfKomZestawienieSwiadczen>({.start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_GE(services.Grid().RowCount(), 3);
    EXPECT_EQ(services->SumText("sum_cena"), services->SumText("sum_oplata_pac"));
    EXPECT_EQ(services->SumText("sum_oplata_kontr"), "0,00");

    auto refunds = OpenForm<TfKomZestawienieZwrotow>({.start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_EQ(refunds.Grid().RowCount(), 0);
    EXPECT_EQ(refunds->SumText("kwota"), "0,00");
}
