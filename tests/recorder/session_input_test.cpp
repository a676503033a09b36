// Session files the replay must refuse with one clear line and exit code 1
// (2 for a command line without the plugin), never a crash; and a small
// session of its own, played clean and with one answer changed.
#include <windows.h>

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
        {"truncated", kHead + kRoad, "is truncated: it stops after line 9 without its end line"},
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
    };
    for (const Case& c : cases) {
        std::string path = WriteSession("bad_session.session", c.contents);
        CheckerRun run = Replay(path);
        EXPECT_EQ(run.exitCode, 1u) << c.what << "\n" << run.output;
        // One line: the file, then what is wrong with it.
        std::string line = run.output.substr(0, run.output.find_last_not_of("\r\n") + 1);
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_EQ(line.rfind("plugincheck: " + path + ": ", 0), 0u) << c.what << "\n" << run.output;
        EXPECT_NE(line.find(c.said), std::string::npos) << c.what << "\n" << run.output;
    }
}

TEST(SessionInput, WithoutThePluginTheCommandLineIsWrong) {
    CheckerRun run = RunCheckerText("--replay " + plugincheck::QuoteArgument(WriteSession("no_plugin.session", kHead + kRoad + "end\n")));
    EXPECT_EQ(run.exitCode, 2u) << run.output;
}

TEST(SessionInput, ASmallSessionPlaysCleanAndOneChangedAnswerIsReportedAtItsCall) {
    CheckerRun clean = Replay(WriteSession("small.session", kHead + kRoad + "end\n"));
    EXPECT_EQ(clean.exitCode, 0u) << clean.output;
    EXPECT_NE(clean.output.find("pass     session-replays"), std::string::npos) << clean.output;

    std::string changed = kRoad;
    changed.replace(changed.find("\"v1.0\""), 6, "\"v2.0\"");
    CheckerRun run = Replay(WriteSession("changed.session", kHead + changed + "end\n"));
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_NE(run.output.find("fail     session-line-7                   line 7 (call DLLGetVersion): the recording has "
                              "back DLLGetVersion \"v2.0\", the replay back DLLGetVersion \"v1.0\""),
              std::string::npos)
        << run.output;
}

}  // namespace recordertests
