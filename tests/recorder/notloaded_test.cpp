// A plugin that does not load leaves a session that says so, and the replay
// plays it as a load that must fail: against a plugin that does not load it
// passes, against one that loads it fails at that line.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "checkeroutput.h"
#include "hosttext/programpath.h"
#include "plugincheck/child/childprocess.h"
#include "recordedsession.h"

namespace recordertests {

TEST(RecorderNotLoaded, TheSessionSaysSoAndReplaysAsALoadThatMustFail) {
    // No image at all: the loader refuses it.
    const std::string junk = "notaplugin.dll";
    std::ofstream(hosttext::ProgramFolder() + junk, std::ios::binary) << "this is no library\n";
    SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
    const RecorderInFront front = PutRecorderInFront("not_loaded", junk);
    HMODULE module = LoadLibraryA(front.plugin.c_str());
    EXPECT_EQ(module, nullptr);
    if (module) FreeLibrary(module);

    const std::vector<std::string> lines = ReadLines(front.session);
    size_t notLoaded = 0;
    while (notLoaded < lines.size() && lines[notLoaded].find(" notloaded ") == std::string::npos) ++notLoaded;
    ASSERT_LT(notLoaded, lines.size());
    EXPECT_NE(lines[notLoaded].find(" notloaded 193"), std::string::npos) << lines[notLoaded];  // ERROR_BAD_EXE_FORMAT
    EXPECT_NE(lines[notLoaded - 1].find(" load"), std::string::npos) << lines[notLoaded - 1];
    EXPECT_EQ(lines.back(), "end");

    const std::string replay = "--replay " + plugincheck::QuoteArgument(front.session) + " ";
    CheckerRun failing = RunCheckerText(replay + junk);
    EXPECT_EQ(failing.exitCode, 0u) << failing.output;
    EXPECT_NE(failing.output.find("pass     session-replays                  the plugin does not load, as "), std::string::npos)
        << failing.output;

    CheckerRun loading = RunCheckerText(replay + "demoplugin.dll");
    EXPECT_EQ(loading.exitCode, 1u) << loading.output;
    EXPECT_NE(loading.output.find("fail     session-line-" + std::to_string(notLoaded + 1) + " "), std::string::npos)
        << loading.output;
    EXPECT_NE(loading.output.find("the recorded plugin did not load), the replay the plugin loaded"), std::string::npos)
        << loading.output;
}

}  // namespace recordertests
