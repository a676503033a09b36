// The recording plugin in front of demoplugin, seen from a host: the checker
// gives every check the same verdict as for demoplugin alone, and the tester
// shows the same boxes and the same info lines for the same buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "checkeroutput.h"
#include "plugincheck/child/childprocess.h"
#include "dialogrecorder.h"
#include "sessionfile/entrytable.h"
#include "recordedsession.h"
#include "testerwindow.h"

namespace recordertests {

namespace {

// What a tester user sees of a plugin: every box, and the info box after
// each of the buttons that ask the plugin something.
std::vector<std::string> WhatTheTesterShows(const std::string& plugin) {
    std::vector<std::string> shown;
    {
        testertests::TesterWindow tester("plugintester.exe \"" + plugin + "\"");
        for (const char* button : {"btnDLLIdentify", "btnDLLGetName", "btnDLLGetVersion", "Button1", "btnDLLSenddata",
                                   "btnDLLConfigure", "btnDLLAbout", "Button6", "btnDLLDeactivate"}) {
            tester.Click(button);
            shown.push_back(button);
            for (const std::string& line : tester.InfoLines()) shown.push_back("  " + line);
        }
        tester.Click("Button5");
        for (const auto& box : tester.dialogs().Boxes()) shown.push_back("box " + box.caption + ": " + box.text);
    }
    return shown;
}

}  // namespace

// demoplugin, and plugins that break the contract in ways the recorder must
// hand on unchanged: wrong argument bytes, a boolean with upper bits, a C++
// exception across the boundary, a callback after DLLDestroy.
TEST(RecorderInFront, CheckerGivesTheSameVerdictsAsForThePluginAlone) {
    for (const char* plugin : {"demoplugin.dll", "broken_argbytes.dll", "broken_bool.dll", "broken_cppthrow.dll",
                               "broken_lateback.dll"}) {
        RecorderInFront front = PutRecorderInFront("checked_front", plugin);
        // Each group's child records a session of its own: into one file beside the plugin.
        SetEnvironmentVariableA("ZEPHYRA_SESSION", (front.folder + "checker.session").c_str());
        CheckerRun recorded = RunChecker(plugincheck::QuoteArgument(front.plugin));
        SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
        CheckerRun alone = RunChecker(plugin);
        EXPECT_EQ(recorded.exitCode, alone.exitCode) << plugin << "\n" << recorded.output;
        ASSERT_FALSE(alone.checks.empty()) << alone.output;
        EXPECT_EQ(recorded.checks.size(), alone.checks.size()) << plugin;
        for (const auto& check : alone.checks) {
            auto other = recorded.checks.find(check.first);
            ASSERT_NE(other, recorded.checks.end()) << plugin << " " << check.first;
            // The recorder writes every call into its session: that time is in
            // what send-data-time measures, which may make it a warning, never
            // a frame the calls do not fit.
            if (check.first == "send-data-time" && check.second.status == "pass") {
                EXPECT_NE(other->second.status, "fail") << plugin << ": " << other->second.reason;
                continue;
            }
            EXPECT_EQ(other->second.status, check.second.status)
                << plugin << " " << check.first << ": " << other->second.reason << " / alone: " << check.second.reason;
        }
        EXPECT_EQ(recorded.checks["kind-export-set"].status, alone.checks["kind-export-set"].status) << plugin;
    }
}

TEST(RecorderInFront, TesterShowsTheSameAsForThePluginAlone) {
    RecorderInFront front = PutRecorderInFront("tester_front", "demoplugin.dll");
    std::vector<std::string> alone = WhatTheTesterShows(testertests::BinPath("demoplugin.dll"));
    ASSERT_GT(alone.size(), 9u);
    EXPECT_EQ(WhatTheTesterShows(front.plugin), alone);
}

}  // namespace recordertests

namespace recordertests {

// The recorder is linked with all fourteen names; loaded in front of a
// plugin it answers GetProcAddress with the plugin's own table: its entry
// points by name and at the plugin's ordinals (the recorder's thunks), and
// every other export at the plugin's own address.
TEST(RecorderInFront, ExportsThePluginsOwnTable) {
    testsupport::DialogRecorder boxes;
    for (const char* plugin : {"demoplugin.dll", "outputplugin.dll", "fx_activate.dll"}) {
        RecorderInFront front = PutRecorderInFront("exports_front", plugin);
        HMODULE recorder = LoadLibraryA(front.plugin.c_str());
        ASSERT_NE(recorder, nullptr) << plugin;
        HMODULE real = GetModuleHandleA((front.folder + std::string(plugin).substr(0, std::strlen(plugin) - 4) + ".real.dll").c_str());
        ASSERT_NE(real, nullptr) << plugin;
        int found = 0;
        for (int i = 0; i < session::kEntryCount; ++i) {
            const char* name = session::Entry(i).name;
            bool exported = GetProcAddress(real, name) != nullptr;
            found += exported;
            EXPECT_EQ(GetProcAddress(recorder, name) != nullptr, exported) << plugin << " " << name;
            if (exported)
                EXPECT_NE(GetProcAddress(recorder, name), GetProcAddress(real, name)) << plugin << " " << name
                                                                                      << " goes through the recorder";
        }
        EXPECT_GT(found, 0) << plugin;
        EXPECT_LT(found, session::kEntryCount) << plugin;
        int ordinals = 0;
        for (WORD ordinal = 1; ordinal < 64; ++ordinal) {
            FARPROC own = GetProcAddress(real, MAKEINTRESOURCEA(ordinal));
            FARPROC shown = GetProcAddress(recorder, MAKEINTRESOURCEA(ordinal));
            ordinals += own != nullptr;
            EXPECT_EQ(shown != nullptr, own != nullptr) << plugin << " ordinal " << ordinal;
            if (own == nullptr) continue;
            const char* entry = nullptr;
            for (int i = 0; i < session::kEntryCount; ++i)
                if (GetProcAddress(real, session::Entry(i).name) == own) entry = session::Entry(i).name;
            if (entry)
                EXPECT_EQ(shown, GetProcAddress(recorder, entry)) << plugin << " ordinal " << ordinal << " is " << entry;
            else
                EXPECT_EQ(shown, own) << plugin << " ordinal " << ordinal << " is no entry point";
        }
        EXPECT_GE(ordinals, found) << plugin;
        FreeLibrary(recorder);
    }
    // An export outside the contract, by name: the plugin's own.
    RecorderInFront front = PutRecorderInFront("exports_front", "fx_activate.dll");
    HMODULE recorder = LoadLibraryA(front.plugin.c_str());
    ASSERT_NE(recorder, nullptr);
    HMODULE real = GetModuleHandleA((front.folder + "fx_activate.real.dll").c_str());
    ASSERT_NE(GetProcAddress(real, "FixtureRecord"), nullptr);
    EXPECT_EQ(GetProcAddress(recorder, "FixtureRecord"), GetProcAddress(real, "FixtureRecord"));
    EXPECT_EQ(GetProcAddress(recorder, "NoSuchExport"), nullptr);
    FreeLibrary(recorder);
}

}  // namespace recordertests
