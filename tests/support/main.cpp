#include "support/messages.h"
#include "support/test_process.h"

namespace {

class UserOfEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { user_.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { user_.reset(); }

    std::optional<ScriptedUser> user_;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const TestProcess process(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new UserOfEachTest);
    return RUN_ALL_TESTS();
}
