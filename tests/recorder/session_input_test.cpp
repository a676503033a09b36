// Session files the replay must refuse with one clear line and exit code 1
// (2 for a command line without the plugin), never a crash, whatever a line
// holds (a refusal that hangs is ended by the run's own limit); and small
// sessions of its own, played clean, with one answer changed, cut where a
// host died, and with a flight recording's gap.
#include <gtest/gtest.h>

#include <fstream>

#include "checkeroutput.h"
#include "plugincheck/child/childprocess.h"
#include "hosttext/programpath.h"

namespace recordertests {

namespace {

const std::string kHead = "ZEPHYRA-SESSION 2\nplugin \"demoplugin.real.dll\"\n"
                          "exports DLLCreate DLLStart DLLDestroy DLLIdentify DLLGetVersion DLLGetName DLLShow "
                          "DLLSendData DLLSendMessage\n";
const std::string kRoad = "0.1 t1 cw037F load\n"
                          "0.2 t1 cw037F call DLLIdentify\n"
                          "0.3 t1 cw037F back DLLIdentify \"Input\"\n"
                          "0.4 t1 cw037F call DLLGetVersion\n"
                          "0.5 t1 cw037F back DLLGetVersion \"v1.0\"\n"
                          "0.6 t1 cw037F unload\n";

std::string WriteSession(const std::string& name, const std::string& contents) {
    std::string path = hosttext::ProgramFolder() + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

CheckerRun Replay(const std::string& session) {
    return RunCheckerText("--replay " + plugincheck::QuoteArgument(session) + " demoplugin.dll");
}

}  // namespace

TEST(SessionInput, BadFilesGiveOneClearLineAndExitOne) {
    struct Case {
        const char* what;
        std::string contents;
        const char* said;
    };
    const Case cases[] = {
        {"cut inside a line", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLSendMessage 19 \"int", "a quote is not closed"},
        {"another version", "ZEPHYRA-SESSION 1\n" + kRoad + "end\n", "is a session of version 1; this reader knows version 2 only"},
        {"no session", "hello\n", "is no session file"},
        {"empty", "", "is empty"},
        {"an entry point the plugin lacks", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLConfigure\nend\n",
         "line 5 calls DLLConfigure, which"},
        {"no entry point of the contract", kHead + "0.1 t1 cw037F call DLLConfig\nend\n",
         "line 4: \"DLLConfig\" is no entry point of the contract"},
        {"a rule of the processor state that is none", kHead + "0.1 t1 cw037F broke DLLSendData eax\nend\n",
         "line 4: \"broke DLLSendData eax\" names no entry point and rule of the processor state"},
        {"a value that is none", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLSendMessage 19 int:abc byte:0\nend\n",
         "line 5: \"int:abc\" is no message value"},
        {"arguments that do not fit", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLSendData 1 2\nend\n",
         "line 5: the arguments do not fit DLLSendData"},
        {"a user action that is none", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F user Button id=3 \"OK\" wave\nend\n",
         "line 5: \"wave\" is no user action"},
        {"no event line", kHead + "load\nend\n", "line 4: no event line"},
        {"a back of another call", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLIdentify\n0.3 t1 cw037F back DLLGetVersion \"v1.0\"\nend\n",
         "line 6: back DLLGetVersion ends no call of its thread (the open one is line 5, call DLLIdentify)"},
        {"an answer without its callback", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F answer CallbackSetDLLValue 3\nend\n",
         "line 5: answer CallbackSetDLLValue ends no callback of its thread (none is open)"},
        {"a missing answer", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLShow\n0.3 t1 cw037F callback CallbackSetDLLValue 7\n"
         "0.4 t1 cw037F back DLLShow\nend\n",
         "line 7: back DLLShow ends no call of its thread (the open one is line 6, callback CallbackSetDLLValue)"},
        {"a malformed answer", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLShow\n0.3 t1 cw037F callback CallbackSetDLLValue 7\n"
         "0.4 t1 cw037F answer CallbackSetDLLValue seven\n0.5 t1 cw037F back DLLShow\nend\n",
         "line 7: the answer of CallbackSetDLLValue has no integer"},
        {"a NUL byte in a line", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLSendMessage 19 text:\"a" + std::string(1, '\0') +
         "b\" int:0\nend\n", "line 5: a NUL byte at column 45 (a text writes it \\x00)"},
        {"a 10 MB value", kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLSendMessage 19 int:" + std::string(10 << 20, '7') +
         "x int:0\nend\n", "line 5: \"int:7777"},
        {"a 10 MB event", kHead + "0.1 t1 cw037F " + std::string(10 << 20, 'u') + "\nend\n", "(10485760 characters)\" is no event"},
    };
    for (const Case& c : cases) {
        std::string path = WriteSession("bad_session.session", c.contents);
        CheckerRun run = Replay(path);
        EXPECT_EQ(run.exitCode, 1u) << c.what << "\n" << run.output.substr(0, 1000);
        // A report quotes a few hundred characters of a line at most.
        EXPECT_LT(run.output.size(), 1000u) << c.what;
        // One line: the file, then what is wrong with it.
        std::string line = run.output.substr(0, run.output.find_last_not_of("\r\n") + 1);
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_EQ(line.rfind("plugincheck: " + path + ": ", 0), 0u) << c.what << "\n" << run.output;
        EXPECT_NE(line.find(c.said), std::string::npos) << c.what << "\n" << run.output;
    }
}

TEST(SessionInput, ASessionWithoutItsEndLinePlaysUpToItsLastLineAndSaysWhereItEnds) {
    // The host died in DLLGetVersion: the plugin's return is not recorded.
    const std::string died = kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLIdentify\n"
                                     "0.3 t1 cw037F back DLLIdentify \"Input\"\n0.4 t1 cw037F call DLLGetVersion\n";
    CheckerRun run = Replay(WriteSession("died.session", died));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("warning  session-replays"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the session ends at line 7 without its end line (its host died there); played up to it"),
              std::string::npos)
        << run.output;

    // Where it differs before its end, that is said as well.
    std::string changed = died;
    changed.replace(changed.find("\"Input\""), 7, "\"Output\"");
    CheckerRun differs = Replay(WriteSession("died_changed.session", changed));
    EXPECT_EQ(differs.exitCode, 1u) << differs.output;
    EXPECT_NE(differs.output.find("fail     session-line-5 "), std::string::npos) << differs.output;
}

TEST(SessionInput, AFlightRecordingsGapIsPlayedOverAndWhatFollowsIsCompared) {
    // The dropped blocks ended a call begun before them: its back stands
    // alone after the gap.
    const std::string flight = kHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLIdentify\n0.3 t1 cw037F gap 4\n"
                                       "0.4 t1 cw037F back DLLIdentify \"Input\"\n"
                                       "0.5 t1 cw037F call DLLGetVersion\n0.6 t1 cw037F back DLLGetVersion \"v1.0\"\n";
    CheckerRun clean = Replay(WriteSession("flight.session", flight + "0.7 t1 cw037F unload\nend\n"));
    EXPECT_EQ(clean.exitCode, 0u) << clean.output;
    EXPECT_NE(clean.output.find("pass     session-replays"), std::string::npos) << clean.output;

    std::string changed = flight;
    changed.replace(changed.find("\"v1.0\""), 6, "\"v3.0\"");
    CheckerRun run = Replay(WriteSession("flight_changed.session", changed + "0.7 t1 cw037F unload\nend\n"));
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_NE(run.output.find("fail     session-line-8 "), std::string::npos) << run.output;
}

TEST(SessionInput, WithoutThePluginTheCommandLineIsWrong) {
    // The session itself is whole, so exit code 2 can only come from the missing plugin argument,
    // not from the file.
    CheckerRun run = RunCheckerText("--replay " + plugincheck::QuoteArgument(WriteSession("no_plugin.session", kHead + kRoad + "end\n")));
    EXPECT_EQ(run.exitCode, 2u) << run.output;
}

TEST(SessionInput, ASmallSessionPlaysCleanAndOneChangedAnswerIsReportedAtItsCall) {
    // The unchanged session has to pass first; only then can the difference found below be put
    // down to the one edited answer.
    CheckerRun clean = Replay(WriteSession("small.session", kHead + kRoad + "end\n"));
    EXPECT_EQ(clean.exitCode, 0u) << clean.output;
    EXPECT_NE(clean.output.find("pass     session-replays"), std::string::npos) << clean.output;

    std::string changed = kRoad;
    // Six characters, the quotes included, replaced by six: only the recorded answer changes and
    // every event keeps its line.
    changed.replace(changed.find("\"v1.0\""), 6, "\"v2.0\"");
    CheckerRun run = Replay(WriteSession("changed.session", kHead + changed + "end\n"));
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_NE(run.output.find("fail     session-line-7                   line 7 (call DLLGetVersion): the recording has "
                              "back DLLGetVersion \"v2.0\", the replay back DLLGetVersion \"v1.0\""),
              std::string::npos)
        << run.output;
}

}  // namespace recordertests
