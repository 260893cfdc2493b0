// The primary-care consultations behind a report, through the main window.
#include "core/app_context.h"
#include "data/db.h"
#include "declarations/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"

namespace {

class Consultations : public DemoTest {
protected:
    Consultations()
    {
        // Start is given a month and a contract but no year, so the consultations below are dated
        // in the work year set here.
        AppCtxGeneral().SetWorkYear(2012);
        // Coupons 111 and 112 are the matches. 113 starts on 31 March at 23:45 but ends at
        // midnight on 1 April, so it falls out by its end; 114 has another contract and 115
        // another kind.
        for (const auto& [kind, contract, end, coupon] :
             {std::tuple{"P", "07/POZ", "2012-03-31 18:00", "111"}, {"P", "07/POZ", "2012-03-01 08:00", "112"},
              {"P", "07/POZ", "2012-04-01 00:00", "113"}, {"P", "08/POZ", "2012-03-10 10:00", "114"},
              {"A", "07/POZ", "2012-03-10 10:00", "115"}})
            db::Execute(R"sql(
                INSERT INTO opieka (id_pac, idk_jos, dt_od, dt_do, r_wizyty, umowa_nr_nfz, umowa_rok_nfz, kupon_rum_nr)
                SELECT 1, (SELECT min(idk_jos) FROM jos), CAST(:2 AS timestamp) - interval '15 minutes', :2, :0, :1,
                       2012, :3)sql",
                        kind, contract, end, coupon);
    }

    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Consultations, TheContractsConsultationsThatEndedInTheMonthNewestFirst)
{
    shell.Start(1576, {{"PORADY/MIESIAC", 3}, {"PORADY/UMOWA_NR_NFZ", "07/POZ"}});
    ASSERT_EQ(shell.ActivityId(), 1576);
    // 111 ended on 31 March and 112 on 1 March, hence this order.
    EXPECT_EQ(shell.Grid().Column("Nr świadczenia"), QStringList({"111", "112"}));
    shell.MainForm<TfBFDSets>().SearchRow("112");
    EXPECT_EQ(shell.MainForm<TfBFDSets>().Field("kupon_rum_nr").AsString(), "112");
}

TEST_F(Consultations, NothingOpensWithoutAReport)
{
    // Without month and contract the activity must not become the current one.
    shell.Start(1576);
    EXPECT_NE(shell.ActivityId(), 1576);
}

} // namespace
