// A host that dies in the middle of a call leaves a session with every event
// up to its death: the recorder's records are in the system's hands as they
// are written, whether the host ends itself or faults with nobody to catch it.
#include <windows.h>

#include <gtest/gtest.h>

#include "checkeroutput.h"
#include "plugincheck/child/childprocess.h"
#include "hosttext/programpath.h"
#include "recordedsession.h"

namespace recordertests {

namespace {

// Enough channel data for several of the file's blocks.
constexpr int kSends = 60000;

plugincheck::ChildOutcome RunDyingHost(const char* mode, const RecorderInFront& front, int sends) {
    const std::string host = hosttext::ProgramFolder() + "recorder_dyinghost.exe";
    return plugincheck::RunChild(plugincheck::QuoteArgument(host) + " " + mode + " " +
                                     plugincheck::QuoteArgument(front.plugin) + " " + std::to_string(sends),
                                 60000);
}

size_t Count(const std::vector<std::string>& lines, const std::string& part) {
    size_t count = 0;
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
}

}  // namespace

TEST(RecorderHostDeath, EveryEventBeforeTheDeathIsInTheSession) {
    struct Case {
        const char* mode;
        unsigned long exitCode;
    };
    for (const Case& c : {Case{"terminate", 7}, Case{"fault", 0xC0000005}}) {
        const RecorderInFront front = PutRecorderInFront(std::string("dying_") + c.mode, "fx_callbacks.dll");
        SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
        plugincheck::ChildOutcome outcome = RunDyingHost(c.mode, front, kSends);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.mode;
        const std::vector<std::string> lines = ReadLines(front.session);
        ASSERT_GT(lines.size(), 4u) << c.mode;
        EXPECT_EQ(lines.front(), "ZEPHYRA-SESSION 2") << c.mode;
        EXPECT_EQ(Count(lines, " call DLLSendData "), static_cast<size_t>(kSends)) << c.mode;
        EXPECT_EQ(Count(lines, " back DLLSendData"), static_cast<size_t>(kSends)) << c.mode;
        // The host died inside its callback, inside DLLShow, after its last
        // channel: the calls are there, neither returned, and the file has no
        // end line; a fault is seen leaving the callback and DLLShow first.
        size_t callback = lines.size();
        while (callback > 0 && lines[callback - 1].find(" raised ") != std::string::npos) --callback;
        ASSERT_GT(callback, 3u) << c.mode;
        EXPECT_EQ(lines.size() - callback, std::string(c.mode) == "fault" ? 2u : 0u) << c.mode << ": " << lines.back();
        EXPECT_NE(lines[callback - 1].find(" callback CallbackSetDLLValues "), std::string::npos) << lines[callback - 1];
        EXPECT_NE(lines[callback - 2].find(" call DLLShow"), std::string::npos) << lines[callback - 2];
        const std::string last = "call DLLSendData " + std::to_string(1 + (kSends - 1) % 512) + " 0 " +
                                 std::to_string((kSends - 1) & 255) + " 0 \"Kanal\"";
        EXPECT_NE(lines[callback - 4].find(last), std::string::npos) << lines[callback - 4];
        EXPECT_EQ(Count(lines, " back DLLShow"), 0u) << c.mode;
    }
}

// What the dead host's session holds plays again, up to its last line.
TEST(RecorderHostDeath, TheSessionPlaysUpToItsLastLineAndSaysWhereItEnds) {
    const RecorderInFront front = PutRecorderInFront("dying_replayed", "fx_callbacks.dll");
    SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
    RunDyingHost("terminate", front, 20);
    const std::vector<std::string> lines = ReadLines(front.session);
    CheckerRun run = RunCheckerText("--replay " + plugincheck::QuoteArgument(front.session) + " fx_callbacks.dll");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("warning  session-replays                  the plugin did what"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the session ends at line " + std::to_string(lines.size()) + " without its end line"),
              std::string::npos)
        << run.output;
}

// The flight mode keeps the first block (the load and the host's first calls)
// and the last milliseconds, here of a host that dies at the end.
TEST(RecorderHostDeath, FlightModeKeepsTheStartAndTheLastMinutesOnly) {
    const RecorderInFront front = PutRecorderInFront("dying_flight", "fx_callbacks.dll");
    SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
    SetEnvironmentVariableA("ZEPHYRA_SESSION_KEEP", "0.0001");  // 6 ms
    const int sends = 300000;
    plugincheck::ChildOutcome outcome = RunDyingHost("fault", front, sends);
    SetEnvironmentVariableA("ZEPHYRA_SESSION_KEEP", nullptr);
    EXPECT_EQ(outcome.exitCode, 0xC0000005);
    const std::vector<std::string> lines = ReadLines(front.session);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_NE(lines[2].find("# flight mode"), std::string::npos) << lines[2];
    EXPECT_EQ(Count(lines, " call DLLCreate "), 1u);
    EXPECT_EQ(Count(lines, " gap "), 1u);
    EXPECT_LT(Count(lines, " call DLLSendData "), static_cast<size_t>(sends) / 2);
    EXPECT_NE(lines[lines.size() - 3].find(" callback CallbackSetDLLValues "), std::string::npos) << lines[lines.size() - 3];
    EXPECT_NE(lines[lines.size() - 6].find("call DLLSendData " + std::to_string(1 + (sends - 1) % 512) + " 0 " +
                                            std::to_string((sends - 1) & 255) + " 0 \"Kanal\""),
              std::string::npos)
        << lines[lines.size() - 6];
}

}  // namespace recordertests
