// plugincheck.exe run on real DLLs: the good plugins pass every check; each
// rule-breaking fixture fails the check for its rule, with the right reason,
// and (unless noted) nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "checkeroutput.h"

namespace {

struct Expected {
    const char* check;
    const char* status;
    const char* reasonPart;
};

struct FixtureCase {
    const char* arguments;
    std::vector<Expected> expected;
    bool othersMayFail;  // the fixture breaks so much that other checks fail too
};

bool Tolerated(const std::string& status) { return status == "pass" || status == "warning" || status == "skipped"; }

void ExpectReport(const FixtureCase& c) {
    SCOPED_TRACE(c.arguments);
    CheckerRun run = RunChecker(c.arguments);
    ASSERT_FALSE(run.checks.empty()) << run.output;
    EXPECT_EQ(run.exitCode, c.expected.empty() ? 0u : 1u) << run.output;
    for (const Expected& e : c.expected) {
        auto found = run.checks.find(e.check);
        ASSERT_NE(found, run.checks.end()) << e.check << "\n" << run.output;
        EXPECT_EQ(found->second.status, e.status) << e.check << ": " << found->second.reason;
        EXPECT_NE(found->second.reason.find(e.reasonPart), std::string::npos) << e.check << ": " << found->second.reason;
    }
    if (c.othersMayFail) return;
    for (const auto& [name, check] : run.checks) {
        bool listed = false;
        for (const Expected& e : c.expected) listed |= name == e.check;
        if (!listed) {
            EXPECT_TRUE(Tolerated(check.status)) << name << " " << check.status << ": " << check.reason;
        }
    }
}

}  // namespace

TEST(CheckerOnGoodPlugins, EveryCheckPasses) {
    for (const char* dll : {"demoplugin.dll", "minimalplugin.dll", "cplugin.dll", "broken_none.dll"}) {
        CheckerRun run = RunChecker(dll);
        EXPECT_EQ(run.exitCode, 0u) << dll << "\n" << run.output;
        EXPECT_EQ(run.checks.size(), 20u) << dll;
        for (const auto& [name, check] : run.checks) EXPECT_EQ(check.status, "pass") << dll << " " << name << ": " << check.reason;
    }
}

TEST(CheckerOnBrokenPlugins, EachRuleIsCaughtWithItsReason) {
    const FixtureCase cases[] = {
        {"broken_decorated.dll",
         {{"export-near-misses", "fail", "\"DLLSendData = DLLSendData@20\""}, {"kind-export-set", "fail", "DLLSendData"}},
         false},
        {"broken_miscased.dll",
         {{"export-near-misses", "fail", "case-sensitive"}, {"kind-export-set", "fail", "DLLSendMessage"}},
         false},
        {"broken_cdecl.dll", {{"stack-bytes", "fail", "DLLSendData removed 0 bytes, the contract says 20: it looks like cdecl"}}, false},
        {"broken_argbytes.dll", {{"stack-bytes", "fail", "DLLCreate removed 16 bytes, the contract says 20"}}, false},
        {"broken_bool.dll", {{"bool-in-al", "fail", "true lies outside AL"}}, false},
        {"broken_cppthrow.dll", {{"failures-as-platform-exceptions", "crashed", "a C++ exception left the plugin"}}, false},
        {"broken_keepstext.dll",
         {{"text-block-count", "fail", "count is 2 instead of 1"},
          {"failures-as-platform-exceptions", "fail", "count is 2 instead of 1"}},
         false},
        {"broken_lateback.dll", {{"no-callback-after-destroy", "fail", "CallbackSendMessage after DLLDestroy"}}, false},
        {"--timeout 3 broken_hangs.dll", {{"road-show", "crashed", "hung: no answer within 3 s"}}, false},
        {"broken_movingname.dll", {{"texts-stable", "fail", "DLLGetName after DLLCreate gave \"Broken B\" at another address"}}, false},
        {"fx_identify_lower.dll",
         {{"plugin-kind", "fail", "letter case"}, {"road-identify", "fail", "letter case"}},
         false},
        {"fx_identify_blank.dll", {{"plugin-kind", "fail", "blanks"}, {"road-identify", "fail", "blanks"}}, false},
        {"fx_identify_null.dll", {{"texts-before-create", "fail", "DLLIdentify returned null"}}, true},
        {"fx_fault.dll", {{"road-create", "fail", "fault 0xC0000005"}}, true},
        {"plugincheck.exe", {{"file-is-x86-dll", "fail", "a program, not a DLL"}}, true},
    };
    for (const FixtureCase& c : cases) ExpectReport(c);
}

TEST(CheckerOnBrokenPlugins, ChecksAfterAHangStillRun) {
    CheckerRun run = RunChecker("--timeout 3 broken_hangs.dll");
    for (const char* later : {"road-send-data", "road-send-message", "road-destroy", "stack-bytes"})
        EXPECT_EQ(run.checks[later].status, "pass") << later << ": " << run.checks[later].reason;
}

TEST(CheckerFilters, OnlyAndSkipSelectChecksByName) {
    CheckerRun run = RunChecker("--only road-*,stack-bytes --skip road-reload demoplugin.dll");
    EXPECT_EQ(run.checks.count("stack-bytes"), 1u);
    EXPECT_EQ(run.checks.count("road-create"), 1u);
    EXPECT_EQ(run.checks.count("road-reload"), 0u);
    EXPECT_EQ(run.checks.count("file-is-x86-dll"), 0u);
}
