/*
 * Checks how settings are stored by scope, found by the narrowest one and cached for a logon, and
 * how staff defaults are kept for each year. The Settings fixture starts as user 11, and a change
 * of user goes through LogOn. Tests also write rows behind a setting's back, then read through it
 * to see what the cache makes of them.
 */
#include "core/app_context.h"
#include "core/session_events.h"
#include "data/settings/kfg.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "support/database.h"

using namespace TPF_SysAdmin_FunDod;

class Settings : public DatabaseTest {
protected:
    Settings() { LogOn(11); }

    static void LogOn(int user)
    {
        // Logging out comes first, as it ends what was cached for the user before; otherwise user
        // 12 could still read the 12 saved for user 11.
        LoggingOut()();
        AppCtxGeneral().SetUser({.id = user});
    }

    static constexpr NumberSetting Length{"ORGANIZACJA.PROBA\\dlugosc", "USX", 5};
};

TEST_F(Settings, TheNarrowestScopeWinsAndReadingSendsNoStatements)
{
    WriteSetting(Length.key, 'X', 10);
    Length.Save(12);
    Kfg().WriteValue("QOLT", "ORGANIZACJA", "PROBA\\DLUGOSC", 'S', "another station", "30");
    // The key is in capitals here but not in Length, and user 13 must still get this 40, so case
    // does not count.
    Kfg().WriteValue("QOLT", "ORGANIZACJA", "PROBA\\DLUGOSC", 'U', "13", "40");
    EXPECT_EQ(Length(), 12);
    EXPECT_EQ(ReadSetting(Length.key, "S", "none"), "none");

    LogOn(12);
    const StatementCounter counter;
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(Length(), 10);
    EXPECT_EQ(counter.Count(), 1);

    WriteSetting(Length.key, 'X', "");
    EXPECT_EQ(Length(), 5);
    LogOn(13);
    EXPECT_EQ(Length(), 40);
}

TEST_F(Settings, WritingDoesNotDependOnWhatIsCached)
{
    Length.Save(1);
    // The row goes without the cache hearing of it, so the next save cannot rely on updating a row
    // it remembers.
    db::Execute("DELETE FROM kfg_wart_param WHERE r_obiektu = 'U'");
    Length.Save(2);
    LogOn(11);
    WriteSetting("ORGANIZACJA.INNY", 'U', "x");
    EXPECT_EQ(Length(), 2);

    {
        const db::Transaction neverCommitted;
        Length.Save(3);
    }
    EXPECT_EQ(Length(), 2);
}

TEST_F(Settings, ANumberOutOfRangeGivesTheDefault)
{
    for (const auto& [stored, days] : {std::pair{"0", 7}, {"100", 7}, {"abc", 7}, {"30", 30}}) {
        WriteSetting(GetDefaultPaymentTerm.key, 'U', stored);
        EXPECT_EQ(GetDefaultPaymentTerm(), days) << stored;
    }
    SetDefaultPaymentTerm(0);
    EXPECT_EQ(ReadSetting(GetDefaultPaymentTerm.key, "U"), "");
}

TEST_F(Settings, APasswordIsMarkedSecret)
{
    const StatementCounter counter;
    WriteSetting("SYSTEM.FTP\\HASLO", 'X', "tajne");
    EXPECT_TRUE(counter.Statements().back().params.Find(u"wartosc")->secret);
}

class StaffDefaults : public DemoTest {};

TEST_F(StaffDefaults, AreKeptForEachYear)
{
    AppCtxGeneral().SetUser({.id = 15});
    const int staff = db::Scalar<int>("SELECT min(id_lekarza) FROM lekarz");
    TParDomPers saved{.IsDefaultDoctor = true, .Jos = "POZ", .Wyroznik = "2"};
    SaveStaffDefaultsForYear(staff, 2020, saved, DefaultDoctor::Store);
    EXPECT_EQ(LoadStaffDefaultsForYear(staff, 2020), saved);
    // Nothing was saved for 2019, yet the default doctor mark shows: it is not kept by year as Jos
    // and Wyroznik are.
    EXPECT_EQ(LoadStaffDefaultsForYear(staff, 2019), TParDomPers{.IsDefaultDoctor = true});

    saved = {.KodRes7 = "001"};
    SaveStaffDefaultsForYear(staff, 2020, saved, DefaultDoctor::Store);
    EXPECT_EQ(LoadStaffDefaultsForYear(staff, 2020), saved);
}
