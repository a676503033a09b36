// The platform's boolean and number texts follow the user's default locale,
// which Wine takes from the environment: the test runner pins it with
// LC_ALL=C.UTF-8 (English, United States; code page 1252). Every expected
// text in these tests is that locale's, so a run in another locale stops here
// instead of failing case by case.
#include <windows.h>

#include <gtest/gtest.h>

namespace valuetests {

namespace {

class PinnedLocale : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(0x0409u, GetUserDefaultLCID()) << "run under LC_ALL=C.UTF-8 (scripts/run-tests-in-display.sh)";
        ASSERT_EQ(1252u, GetACP()) << "run under LC_ALL=C.UTF-8 (scripts/run-tests-in-display.sh)";
    }
};

const auto* const kPinnedLocale = ::testing::AddGlobalTestEnvironment(new PinnedLocale);

}  // namespace

}  // namespace valuetests
