// The automatic load when the window is shown: which command lines load
// what, and the road from DLLCreate to DLLConfigure or DLLShow.
#include "fixture_library.h"
#include "plugintester/hostcallbacks.h"
#include "hosttext/programpath.h"
#include "testerwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace testertests {

namespace {

// The count may run past the stored calls, so the loop stops at whichever limit comes first.
std::vector<std::string> CallNames(const FixtureState& record) {
    std::vector<std::string> names;
    for (int i = 0; i < record.callCount && i < FIXTURE_MAX_CALLS; ++i) names.push_back(record.calls[i].name);
    return names;
}

using Names = std::vector<std::string>;
// A program plugin is asked for its kind twice before DLLShow, while the output plugin in the
// table below goes on to DLLConfigure after one DLLIdentify. The second question therefore belongs
// to the expected road and is not a duplicate.
const Names kProgramPluginRoad = {"DLLCreate", "DLLStart", "DLLIdentify", "DLLIdentify", "DLLShow"};
// A kind that matches neither name is also asked for twice, and then nothing is opened and no box
// appears.
const Names kNeitherKind = {"DLLCreate", "DLLStart", "DLLIdentify", "DLLIdentify"};

// The text for a failed load is compared only as a prefix, so whatever follows it in the box is
// accepted. Other texts must match to the last character.
bool ShowsBox(const std::string& expected, const std::string& shown) {
    // rfind with position 0 can match only at the start, which makes it a starts-with test.
    const bool loadFailure = expected.rfind("Die Bibliothek ", 0) == 0;
    return loadFailure ? shown.rfind(expected, 0) == 0 : shown == expected;
}

// One command line with what it must cause. Empty expectedCalls means that no entry point may be
// reached, whether nothing was to be loaded or the load failed.
struct Case {
    const char* what;
    const char* fixture;
    std::string commandLine;
    Names expectedCalls;
    std::vector<std::string> expectedBoxes;  // error boxes, by text
    // Changes the fixture's answers before the window exists; null leaves them as they are.
    std::function<void(FixtureState&)> prepare = nullptr;
};

}  // namespace

TEST(AutoLoad, LoadsActivatesAndOpensByKind) {
    const std::string fullPath = BinPath("fx_recorder.dll");
    const Case cases[] = {
        {"no argument", "fx_recorder.dll", "plugintester.exe", {}, {}},
        {"one argument, a bare name", "fx_recorder.dll", "plugintester.exe fx_recorder.dll", kProgramPluginRoad, {}},
        {"one argument, a quoted full path", "fx_recorder.dll", "plugintester.exe \"" + fullPath + "\"",
         kProgramPluginRoad, {}},
        {"an empty pair of quotes is no argument", "fx_recorder.dll", "plugintester.exe \"\" fx_recorder.dll",
         kProgramPluginRoad, {}},
        {"two arguments: the second from the program folder", "fx_recorder.dll",
         "\"C:\\elsewhere\\plugintester.exe\" anything fx_recorder.dll", kProgramPluginRoad, {}},
        {"two arguments, the second absolute: joined, so it does not load", "fx_recorder.dll",
         "plugintester.exe anything " + fullPath, {}, {LoadFailed(hosttext::ProgramFolder() + fullPath)}},
        {"three arguments", "fx_recorder.dll", "plugintester.exe a fx_recorder.dll c", {}, {}},
        {"output plugin: one DLLIdentify, then DLLConfigure", "fx_output.dll", "plugintester.exe fx_output.dll",
         {"DLLCreate", "DLLStart", "DLLIdentify", "DLLConfigure"}, {}},
        {"no DLLStart", "fx_nostart.dll", "plugintester.exe fx_nostart.dll",
         {"DLLCreate", "DLLIdentify", "DLLIdentify", "DLLShow"}, {}},
        {"created through DLLActivate", "fx_activate.dll", "plugintester.exe fx_activate.dll",
         {"DLLActivate", "DLLStart", "DLLIdentify", "DLLIdentify", "DLLShow"}, {}},
        {"kind null", "fx_identify_null.dll", "plugintester.exe fx_identify_null.dll", kNeitherKind, {}},
        {"kind in other letter case", "fx_identify_lower.dll", "plugintester.exe fx_identify_lower.dll",
         kNeitherKind, {}},
        {"kind with a trailing blank", "fx_identify_blank.dll", "plugintester.exe fx_identify_blank.dll",
         kNeitherKind, {}},
        {"kind \"output\" in lower case", "fx_recorder.dll", "plugintester.exe fx_recorder.dll",
         kNeitherKind, {}, [](FixtureState& r) { std::strcpy(r.identifyText, "output"); }},
        {"a library that cannot be loaded", "fx_recorder.dll", "plugintester.exe no_such_plugin.dll", {},
         {LoadFailed("no_such_plugin.dll")}},
        {"Output without DLLConfigure", "fx_activate.dll", "plugintester.exe fx_activate.dll",
         {"DLLActivate", "DLLStart", "DLLIdentify"},
         {"Der Einsprungpunkt DLLConfigure ist im Plugin nicht vorhanden."},
         [](FixtureState& r) { std::strcpy(r.identifyText, "Output"); }},
        {"DLLShow fails inside the plugin", "fx_recorder.dll", "plugintester.exe fx_recorder.dll",
         kProgramPluginRoad, {"Fehler im Fenster."},
         [](FixtureState& r) {
             r.failEntries = FX_BIT(FX_DLLShow);
             r.failKind = FX_FAIL_CPP_EXCEPTION;
             std::strcpy(r.failText, "Fehler im Fenster");
         }},
    };
    for (const Case& c : cases) {
        FixtureLibrary fixture(c.fixture);
        if (c.prepare) c.prepare(fixture.record());
        TesterWindow tester(c.commandLine);
        EXPECT_EQ(c.expectedCalls, CallNames(fixture.record())) << c.what;
        std::vector<std::string> boxes;
        for (const testsupport::RecordedBox& box : tester.dialogs().Boxes()) {
            EXPECT_EQ(testsupport::BoxIcon::Error, box.icon) << c.what;
            boxes.push_back(box.text);
        }
        ASSERT_EQ(c.expectedBoxes.size(), boxes.size()) << c.what;
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_TRUE(ShowsBox(c.expectedBoxes[i], boxes[i])) << c.what << ": " << boxes[i];
        // Shown after a completed load only; the window works either way.
        const bool completed = !c.expectedCalls.empty() && c.expectedBoxes.empty();
        for (const char* name : kPluginControls) EXPECT_EQ(completed, tester.Shown(name)) << c.what << " " << name;
        EXPECT_TRUE(IsWindowVisible(tester.form().Handle())) << c.what;
        tester.Close();
    }
}

TEST(AutoLoad, HandsDLLCreateTheFiveHostCallbacksInOrder) {
    FixtureLibrary fixture("fx_recorder.dll");
    TesterWindow tester("plugintester.exe fx_recorder.dll");
    // DLLCreate is the first call on this road, so its callbacks are in record 0. The addresses
    // are compared one by one, so a failure shows which place holds the wrong function.
    const HostCallbacks& given = fixture.record().calls[0].callbacks;
    EXPECT_EQ(&plugintester::CallbackSetDLLValues, given.CallbackSetDLLValues);
    EXPECT_EQ(&plugintester::CallbackGetDLLValueEvent, given.CallbackGetDLLValueEvent);
    EXPECT_EQ(&plugintester::CallbackGetDLLNames, given.CallbackGetDLLNames);
    EXPECT_EQ(&plugintester::CallbackSetDLLValue, given.CallbackSetDLLValue);
    EXPECT_EQ(&plugintester::CallbackSendMessage, given.CallbackSendMessage);
}

}  // namespace testertests
