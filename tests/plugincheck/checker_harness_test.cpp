// The checker's harness against plugins that attack it (tests/fixtures/harness):
// what a plugin prints is never a verdict, a plugin that writes over the
// checker's ring crashes its group instead of the checker, and --replay runs
// the plugin in a child with the watchdog, so a hang, a crash or the end of
// the process is a row at the session's line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "checkeroutput.h"
#include "hosttext/programpath.h"
#include "plugincheck/catalogue/checkcatalogue.h"

using namespace plugincheck;

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

size_t LineCount(const std::string& output) {
    size_t lines = 0;
    for (size_t at = 0; at < output.size(); at = output.find('\n', at) + 1) lines += output[at] != '\n';
    return lines;
}

// A session in the program's folder, for the checker to replay there.
void WriteSession(const std::string& name, const std::string& contents) {
    std::ofstream(hosttext::ProgramFolder() + name, std::ios::binary) << contents;
}

const char kHeader[] =
    "ZEPHYRA-SESSION 2\n"
    "plugin \"harness_replayfaults.dll\"\n"
    "exports DLLCreate DLLStart DLLDestroy DLLIdentify DLLGetVersion DLLGetName DLLShow DLLSendData DLLSendMessage\n";

// Loads, creates, and sends the message whose number picks the fixture's
// fault (line 7), recorded as a plugin that returned.
std::string SessionSending(int msg) {
    return std::string(kHeader) +
           "0.000 t1 cw037F load\n"
           "0.010 t1 cw037F call DLLCreate set set set set set\n"
           "0.020 t1 cw037F back DLLCreate\n"
           "0.030 t1 cw037F call DLLSendMessage " + std::to_string(msg) + " int:0 int:0\n"
           "0.040 t1 cw037F back DLLSendMessage\n"
           "end\n";
}

}  // namespace

// The fixture writes forged results (a pass for each check it fails), a
// stage, a call that never returns and a done to standard output and error
// as it loads, in every child.
TEST(CheckerHarness, WhatAPluginPrintsIsNeverAVerdict) {
    CheckerRun run = RunChecker("harness_prints.dll");
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_EQ(run.checks.size(), CheckCatalogue().size()) << run.output;
    EXPECT_EQ(Occurrences(run.output, "\"name\": \"plugin-kind\""), 1u) << run.output;
    EXPECT_EQ(run.output.find("forged by the plugin"), std::string::npos) << run.output;
    EXPECT_EQ(run.checks["plugin-kind"].status, "fail") << run.checks["plugin-kind"].reason;
    EXPECT_EQ(run.checks["road-identify"].status, "fail") << run.checks["road-identify"].reason;
    EXPECT_EQ(run.checks["kind-export-set"].status, "skipped");
    // Its made-up call is no call the watchdog waits for.
    for (const char* check : {"road-create", "road-send-message", "keeps-ebx", "load-unload-flat"})
        EXPECT_EQ(run.checks[check].status, "pass") << check << ": " << run.checks[check].reason;
}

// The fixture overwrites the start of every large shared view of its
// process in DLLCreate: the header of the ring its child reports through.
TEST(CheckerHarness, ARingWrittenOverEndsTheGroupAsCrashedNeverAsAPass) {
    CheckerRun run = RunChecker("harness_scribbles.dll");
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_EQ(run.checks.size(), CheckCatalogue().size()) << run.output;
    for (const char* check : {"library-loads", "plugin-kind", "texts-before-create"})
        EXPECT_EQ(run.checks[check].status, "pass") << check << ": " << run.checks[check].reason;
    // Each group's child ends so; a row whose child ended in the same call as
    // an earlier row's is not run and names that row (one cause, one row).
    // Which call the checker saw last depends on how much of the ring it had
    // read when the header went.
    int crashed = 0;
    for (const char* check : {"road-create", "road-destroy", "stack-bytes", "keeps-ebx", "host-floating-point-state"}) {
        const auto& row = run.checks[check];
        if (row.status == "crashed") {
            ++crashed;
            EXPECT_NE(row.reason.find("the plugin wrote over the checker's memory"), std::string::npos) << check << ": " << row.reason;
        } else {
            EXPECT_EQ(row.status, "skipped") << check << ": " << row.reason;
            size_t see = row.reason.find(", which crashed (see ");
            ASSERT_EQ(row.reason.rfind("not run: needs ", 0), 0u) << check << ": " << row.reason;
            ASSERT_NE(see, std::string::npos) << check << ": " << row.reason;
            std::string first = row.reason.substr(see + 21, row.reason.find(')', see) - see - 21);
            EXPECT_EQ(run.checks[first].status, "crashed") << check << " names " << first;
        }
    }
    EXPECT_GE(crashed, 1) << run.output;
    for (const CheckInfo& info : CheckCatalogue())
        if (std::string(info.group) == "road") EXPECT_NE(run.checks[info.name].status, "pass") << info.name;
}

TEST(CheckerReplay, AHangACrashAThrowAndTheProcessEndAreRowsAtTheirLine) {
    struct Case {
        int msg;
        const char* row;
        const char* status;
        const char* reasonPart;
    } cases[] = {
        {200, "session-replays", "hung", "hung: no return within 1000 ms, ended by the checker during line 7 (call DLLSendMessage 200"},
        {202, "session-replays", "crashed", "during line 7 (call DLLSendMessage 202 int:0 int:0); a C++ exception left the plugin"},
        {203, "session-replays", "crashed", "the plugin called ExitProcess(0x00000007) during line 7 (call DLLSendMessage 203"},
        {204, "session-contract", "crashed", "the process ended with code 0xC0000005 during line 7"},
        // A fault the guard catches is the call's: the replay goes on and fails at the line.
        {201, "session-contract", "fail", "line 7 (call DLLSendMessage 201 int:0 int:0): DLLSendMessage faulted: fault 0xC0000005"},
        {5, "session-replays", "pass", "the plugin did what"},
    };
    const std::string folder = hosttext::ProgramFolder();
    for (const Case& c : cases) {
        const std::string name = "harness_" + std::to_string(c.msg);
        WriteSession(name + ".session", SessionSending(c.msg));
        std::remove((folder + name + ".json").c_str());
        CheckerRun text = RunCheckerText("--call-timeout 1 --format json --output " + name + ".json --format text --replay " +
                                         name + ".session harness_replayfaults.dll");
        EXPECT_EQ(text.exitCode, c.msg == 5 ? 0u : 1u) << c.msg << "\n" << text.output;
        EXPECT_NE(text.output.find("summary: "), std::string::npos) << c.msg << "\n" << text.output;
        std::ifstream written(folder + name + ".json", std::ios::binary);
        EXPECT_TRUE(written.good()) << c.msg << ": no JSON report";
        CheckerRun json = RunChecker("--call-timeout 1 --replay " + name + ".session harness_replayfaults.dll");
        EXPECT_EQ(json.checks[c.row].status, c.status) << c.msg << ": " << json.checks[c.row].reason;
        EXPECT_NE(json.checks[c.row].reason.find(c.reasonPart), std::string::npos) << c.msg << ": " << json.checks[c.row].reason;
    }
}

// The replay judges what the plugin sends as the road does, whatever the
// recording holds: a level outside the catalogue's range from DLLSendData
// breaks the contract; the correct plugin, sending nothing, keeps it.
TEST(CheckerReplay, EveryMessageThePluginSendsIsJudgedAgainstTheCatalogue) {
    WriteSession("harness_senddata.session", std::string(kHeader) +
                                                 "0.000 t1 cw037F load\n"
                                                 "0.010 t1 cw037F call DLLCreate set set set set set\n"
                                                 "0.020 t1 cw037F back DLLCreate\n"
                                                 "0.030 t1 cw037F call DLLSendData 1 0 255 0 \"Kanal 1\"\n"
                                                 "0.040 t1 cw037F back DLLSendData\n"
                                                 "end\n");
    const struct {
        const char* dll;
        const char* status;
        const char* reasonPart;
    } cases[] = {
        {"broken_grandsenddata.dll", "fail",
         "line 7 (call DLLSendData 1 0 255 0 \"Kanal 1\"): CallbackSendMessage off the catalogue: MSG_GRAND_MASTER "
         "Data1 is 1000, outside the catalogue's range 0..255"},
        {"broken_none.dll", "pass", "no call of the replay broke the contract"},
    };
    for (const auto& c : cases) {
        CheckerRun run = RunChecker("--replay harness_senddata.session " + std::string(c.dll));
        EXPECT_EQ(run.checks["session-contract"].status, c.status) << c.dll << ": " << run.checks["session-contract"].reason;
        EXPECT_NE(run.checks["session-contract"].reason.find(c.reasonPart), std::string::npos)
            << c.dll << ": " << run.checks["session-contract"].reason;
    }
}

TEST(CheckerReplay, EachBadSessionIsOneLineAndExitOne) {
    const std::string create = "0.000 t1 cw037F load\n0.010 t1 cw037F call DLLCreate set set set set set\n";
    struct Case {
        const char* name;
        std::string contents;
        const char* said;
    } cases[] = {
        {"bad_noversion", "ZEPHYRA-SESSION\nend\n", "line 1: the header names no version"},
        {"bad_wordversion", "ZEPHYRA-SESSION one\nend\n", "line 1: the header names no version"},
        {"bad_gluedversion", "ZEPHYRA-SESSION1\nend\n", "line 1: the header names no version"},
        {"bad_otherversion", "ZEPHYRA-SESSION 1\nend\n", "is a session of version 1"},
        {"bad_nosession", "hello\n", "is no session file"},
        {"bad_empty", "", "is empty"},
        {"bad_backwithoutcall", std::string(kHeader) + create + "0.020 t1 cw037F back DLLShow\nend\n",
         "line 6: back DLLShow ends no call of its thread (the open one is line 5, call DLLCreate)"},
        {"bad_event", std::string(kHeader) + "0.000 t1 cw037F dance\nend\n", "line 4: \"dance\" is no event"},
        {"bad_arguments", std::string(kHeader) + create + "0.020 t1 cw037F call DLLSendMessage 5 int:0\nend\n",
         "line 6: the arguments do not fit DLLSendMessage"},
        {"bad_missingentry", std::string(kHeader) + create + "0.020 t1 cw037F call DLLConfigure\nend\n",
         "line 6 calls DLLConfigure, which"},
    };
    for (const Case& c : cases) {
        const std::string file = std::string(c.name) + ".session";
        WriteSession(file, c.contents);
        auto start = std::chrono::steady_clock::now();
        CheckerRun run = RunCheckerText("--replay " + file + " harness_replayfaults.dll");
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(run.exitCode, 1u) << c.name << "\n" << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << c.name << "\n" << run.output;
        EXPECT_EQ(run.output.compare(0, 13 + file.size(), "plugincheck: " + file), 0) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.name << "\n" << run.output;
        EXPECT_LT(ms, 5000) << c.name;
    }
    CheckerRun missing = RunCheckerText("--replay nosuch.session harness_replayfaults.dll");
    EXPECT_EQ(missing.exitCode, 1u) << missing.output;
    EXPECT_NE(missing.output.find("nosuch.session: cannot be read"), std::string::npos) << missing.output;
}

// --plan runs nothing and names each group's run of the chosen checks, the
// checks they need included; those arguments run the group by themselves.
TEST(CheckerPlan, NamesTheRunsThatCallThePlugin) {
    CheckerRun plan = RunCheckerText("--plan --only stack-bytes,road-reload demoplugin.dll");
    EXPECT_EQ(plan.exitCode, 0u) << plan.output;
    EXPECT_EQ(plan.output, "--child road --run road-create,stack-bytes\n--child reload --run road-reload\n");
    CheckerRun fileOnly = RunCheckerText("--plan --only file-is-x86-dll demoplugin.dll");
    EXPECT_EQ(fileOnly.exitCode, 0u) << fileOnly.output;
    EXPECT_EQ(fileOnly.output, "") << "the file's checks call no plugin code";
    CheckerRun alone = RunCheckerText("--child road --run road-create,stack-bytes demoplugin.dll");
    EXPECT_EQ(alone.exitCode, 0u) << alone.output;
    EXPECT_NE(alone.output.find("@result stack-bytes\x1fpass\x1f"), std::string::npos) << alone.output;
}

// Every option the checker takes is in its help.
TEST(CheckerHelp, NamesEveryOption) {
    CheckerRun help = RunCheckerText("--help");
    EXPECT_EQ(help.exitCode, 0u);
    for (const char* option : {"--format", "--output", "--json", "--source-root", "--only", "--skip", "--verbose",
                               "--call-timeout", "--timeout", "--jobs", "--soak", "--seed", "--replay", "--bench", "--plan", "--list",
                               "--help", "--version"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    CheckerRun json = RunCheckerText("--json --only plugin-kind demoplugin.dll");
    EXPECT_EQ(json.exitCode, 0u) << json.output;
    EXPECT_NE(json.output.find("\"name\": \"plugin-kind\""), std::string::npos) << json.output;
}
