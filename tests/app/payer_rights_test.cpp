#include "app/packages.h"
#include "core/rights.h"
#include "data/db.h"
#include "support/screens/shell.h"

#include <algorithm>

namespace {

/// An activity of the settlement with the payer, the rights it asks before anything opens and, where those depend on
/// what the caller hands over, that selection.
struct Guard {
    int id;
    std::vector<Right> rights;
    std::vector<PathValue> selection = {};
};

using enum Right;

// The exchange with the payer, the settlement and the declarations. The declarations ask 23001 first, before the
// right of the activity itself.
const Guard kGuards[] = {
    {2801, {}},
    {2802, {ExportMessages}},
    {2804, {ViewExchangeLogs}},
    {2808, {}},
    {2809, {ViewExchangeLogs}},
    {2811, {ExportMessages}},
    {2812, {ExportMessages}},
    {2813, {ExchangeDeclarations}},
    {2814, {ExportMessages}},
    {2815, {ExportMessages}},
    {2816, {ExportMessages}},
    {2818, {ExportMessages}},
    {2819, {ExportMessages}},
    {2820, {ExportMessages}},
    {2821, {ExportMessages}},
    {2822, {ExportMessages}},
    {2890, {ExportMessages}},

    {1501, {ViewContracts}},
    {1502, {ViewContracts}},
    {1617, {SwitchContractModel}},
    {1510, {EnterPositions, ChangeWorkYear}},
    {1521, {ViewVisits}, {{"opieka/id_opi", 1}}},
    {1521, {ChangeSettledVisits}},
    {1522, {ChangeSettledVisits}},
    {1531, {ChangeSettledVisits}},
    {1559, {ViewVisits}, {{"pacjent/id_pac", 1}, {"opieka/nr_kuponu", "1"}}},
    {1530, {ViewVisits}},
    {1532, {ViewVisits}},
    {1567, {ViewPrescriptionCoupons}},
    {1568, {ViewReferralCoupons}},
    {1535, {ViewPositions}},
    {1536, {EnterPositions}},
    {1537, {EnterPositions}},
    {1538, {ViewPositions}},
    {1618, {ViewPositions}},
    {1541, {ViewReports}},
    {1592, {ViewReports}},
    {1561, {CreateReports}},
    {1562, {CreateReports}},
    {1564, {CloseReports}},
    {1565, {CreateReports}},
    {1566, {CreateReports}},
    {1552, {ViewPlanRealisation}},
    {1558, {CorrectPositionsInBulk}},
    {1597, {RecalculatePositionsInBulk}},
    {1547, {ViewPositions}},
    {1554, {ReportPerformedServices}},
    {1585, {ViewBillTemplates}},
    {1594, {ViewPayerBills}},
    {1596, {IssuePayerBills}},
    {1574, {ViewReports}},
    {1575, {CreateReports}},
    {1577, {ViewDeclarationVerifications}},
    {1578, {KeepDeclarationBills}},
    {1600, {KeepDrugInvoices}},
    {1614, {ViewVisits, ChangeSettledVisits}},

    {1700, {UseDeclarations, ViewDeclarations}},
    {1701, {UseDeclarations, ViewDeclarations}},
    {1702, {UseDeclarations}},
    {1703, {UseDeclarations}},
    {1704, {UseDeclarations}},
    {1705, {UseDeclarations}},
    {1706, {UseDeclarations}},
    {1707, {UseDeclarations}},
    {1708, {UseDeclarations, CompleteDeclarations}},
    {1709, {UseDeclarations}},
    {1710, {UseDeclarations}},
    {1711, {UseDeclarations}},
    {1712, {UseDeclarations}},
    {1713, {UseDeclarations}},
    {1720, {UseDeclarations}},
    {1730, {UseDeclarations}},
    {1741, {UseDeclarations}},
    {1751, {UseDeclarations}},
    {1752, {UseDeclarations}},
    {1753, {UseDeclarations}},
    {1754, {UseDeclarations}},
    {1755, {UseDeclarations}},
};

/// The activity that runs a whole export by itself once it opens.
constexpr int kUnattendedExport = 2818;

QString NameOf(Right right)
{
    return db::Scalar<QString>(R"sql(
        SELECT coalesce(max(nazwa), '') FROM dbap_prawa WHERE id_prawa = :0 AND typ_grupy = 'QOLT')sql",
                               static_cast<int>(right));
}

/// The rights of `guard` that the logged-on user lacks.
std::vector<Right> Missing(const Guard& guard)
{
    std::vector<Right> missing;
    std::ranges::copy_if(guard.rights, std::back_inserter(missing),
                         [](Right right) { return !Rights().HasRight(right); });
    return missing;
}

/// Starts the guarded activity for a user who lacks some of its rights: it names each of them and opens nothing.
void ExpectRefused(RunningShell& shell, const Guard& guard, const std::vector<Right>& missing)
{
    SCOPED_TRACE(guard.id);
    const size_t shown = ShownMessages().size();
    AllowMessage("Nie posiadasz uprawnień do tej operacji");
    shell.Start(guard.id, guard.selection);
    EXPECT_EQ(shell.ActivityId(), 0) << "Activity " << guard.id << " opened without its rights.";
    ASSERT_EQ(ShownMessages().size(), shown + 1) << "Activity " << guard.id << " was not refused once.";
    const QString refusal = ShownMessages().back().text;
    for (Right right : missing)
        EXPECT_TRUE(refusal.contains('"' + NameOf(right) + '"'))
            << "Activity " << guard.id << " does not ask right " << static_cast<int>(right) << ": "
            << refusal.toStdString();
    shell.window.FlowControl().DropAllTasks();
}

} // namespace

TEST_F(DemoTest, EveryActivityOfThePayersHalfAsksItsRightsBeforeItOpens)
{
    database.AtAnotherStation([] {
        db::Execute("SELECT setup.add_user('referent_rozl', 'Kaczmarek', 'Ewa', '{ROZLICZENIA}')");
        db::Execute("SELECT setup.add_user('bez_praw', 'Nowak', 'Jan', '{}')");
    });
    const Program program(AllPackages());
    for (const Guard& guard : kGuards)
        EXPECT_TRUE(program.Find(guard.id)) << "Activity " << guard.id << " has no row.";

    // The doctor is refused what his job does not hold; what it holds, a user without any right is refused.
    std::vector<const Guard*> heldByDoctors;
    {
        RunningShell shell(AllPackages(), "lekarz1");
        for (const Guard& guard : kGuards) {
            const std::vector<Right> missing = Missing(guard);
            if (guard.rights.empty())
                continue;
            if (missing.empty())
                heldByDoctors.push_back(&guard);
            else
                ExpectRefused(shell, guard, missing);
        }
    }
    {
        RunningShell shell(AllPackages(), "bez_praw");
        for (const Guard* guard : heldByDoctors)
            ExpectRefused(shell, *guard, guard->rights);
    }

    // The settlement clerk holds every one of them, and each task of the payer's half on the start page opens its
    // screen or dialog for him without a word.
    RunningShell shell(AllPackages(), "referent_rozl");
    for (const Guard& guard : kGuards)
        EXPECT_TRUE(Missing(guard).empty()) << "The settlement clerk may not run activity " << guard.id << '.';
    int dialogs = 0;
    AllowDialogs([&dialogs](FormDriver& dialog) {
        ++dialogs;
        dialog.Widget().hide();
    });
    int opened = 0;
    for (const auto& [id, activity] : shell.program.All()) {
        const bool payers = (id >= 1500 && id < 1800) || (id >= 2800 && id < 2900);
        if (!payers || !activity.start || id == kUnattendedExport)
            continue;
        SCOPED_TRACE(id);
        const size_t shown = ShownMessages().size();
        const int dialogsBefore = dialogs;
        shell.Start(id);
        EXPECT_TRUE(shell.ActivityId() == id || dialogs > dialogsBefore) << "Activity " << id << " did not open.";
        EXPECT_EQ(ShownMessages().size(), shown);
        opened += shell.ActivityId() == id || dialogs > dialogsBefore;
        shell.window.FlowControl().DropAllTasks();
    }
    EXPECT_GT(opened, 40);
}
