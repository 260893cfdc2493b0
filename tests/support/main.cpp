#include "platform/values/clock.h"
#include "support/messages.h"
#include "support/test_process.h"

#include <optional>

namespace {

/// Each test runs at noon of today, whatever the hour of the wall clock, so that neither a booking in the evening nor
/// a visit in the morning falls on the other side of "now" for a test run late or early. The date stays the one that
/// the database server, which keeps its own clock, calls today. A test that needs another moment sets the clock.
class UserOfEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        clock_.emplace(QDateTime(QDate::currentDate(), QTime(12, 0)));
        user_.emplace();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        user_.reset();
        clock_.reset();
    }

    std::optional<FixedClock> clock_;
    std::optional<ScriptedUser> user_;
};

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker no library is ever unloaded. SANE unloads its backends when it closes, and what a backend's
// statics still held would then be reported as leaked by an unknown module, whose address a library loaded later may
// take, so that the report names the wrong one.
extern "C" int dlclose(void*)
{
    return 0;
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const TestProcess process(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new UserOfEachTest);
    return RUN_ALL_TESTS();
}
