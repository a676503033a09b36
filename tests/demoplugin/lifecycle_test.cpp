// The life of the library and its panel as a host drives it, with every
// notice recorded in order by text and caption: load, create, show, hide,
// destroy, unload, and loading again in the same process.
#include "dialogrecorder.h"
#include "loadedplugin.h"
#include "hostdesktop/windowtext.h"
#include "panelinput.h"
#include "callbacklog.h"

#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace demoplugintests {

namespace {

// The title that the test executable's name gives: "demoplugin_test.exe", its
// first letter as it is.
constexpr char kTitle[] = "demoplugin_test";

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { ForgetRecorded(); }

    // The notices since the last call, by text; each must carry the title.
    std::vector<std::string> NewNotices() {
        std::vector<std::string> texts;
        for (size_t i = seen_; i < boxes.Boxes().size(); ++i) {
            EXPECT_EQ(boxes.Boxes()[i].caption, kTitle) << boxes.Boxes()[i].text;
            texts.push_back(boxes.Boxes()[i].text);
        }
        seen_ = boxes.Boxes().size();
        return texts;
    }

    testsupport::DialogRecorder boxes;  // outlives every unload

private:
    size_t seen_ = 0;
};

using Notices = std::vector<std::string>;

TEST_F(Lifecycle, LoadingShowsNothingAndEntryPointsBeforeCreateDoNothing) {
    testsupport::LoadedPlugin plugin;
    KitNameBlock name{};
    name.bytes[0] = 1;
    zephyra::ScopedValue text, zero;
    zephyra::MakeTextValue(text.get(), "Vor DLLCreate");
    zephyra::MakeByteValue(zero.get(), 0);

    plugin.dll.DLLStart();
    plugin.dll.DLLShow();
    EXPECT_EQ(plugin.dll.DLLDestroy(), 1);
    plugin.dll.DLLSendMessage(10, text.get(), zero.get());  // MSG_NEW
    plugin.dll.DLLSendData(1, 0, 255, 0, &name);
    EXPECT_EQ(NewNotices(), Notices{});
    EXPECT_TRUE(testsupport::PanelWindows().empty());
    plugin.Unload();
    EXPECT_EQ(NewNotices(), Notices{});
}

// One road through every state of the panel; each step names the notices it
// shows and whether the panel is shown afterwards.
TEST_F(Lifecycle, TheRoadOfOnePanel) {
    testsupport::LoadedPlugin plugin;
    HWND panel = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        Notices notices;
        bool shown;
    };
    const Step road[] = {
        {"DLLCreate", [&] { panel = plugin.Create(RecordingHost<0>); }, {Notice("FormCreate")}, false},
        {"DLLStart", [&] { plugin.dll.DLLStart(); }, {}, false},
        {"DLLShow", [&] { plugin.dll.DLLShow(); }, {Notice("FormShow")}, true},
        {"DLLShow while shown", [&] { plugin.dll.DLLShow(); }, {}, true},
        {"Schließen", [&] { ClickButton(testsupport::ControlOf(panel, "Button1")); }, {Notice("FormHide")}, false},
        {"DLLShow after Schließen", [&] { plugin.dll.DLLShow(); }, {Notice("FormShow")}, true},
        {"title-bar close", [&] { SendMessageA(panel, WM_SYSCOMMAND, SC_CLOSE, 0); }, {Notice("FormHide")}, false},
        {"DLLShow after closing", [&] { plugin.dll.DLLShow(); }, {Notice("FormShow")}, true},
        {"DLLDestroy while shown", [&] { EXPECT_EQ(plugin.dll.DLLDestroy(), 1); }, {Notice("FormHide")}, false},
        {"DLLDestroy while hidden", [&] { EXPECT_EQ(plugin.dll.DLLDestroy(), 1); }, {}, false},
        {"DLLDestroy again", [&] { EXPECT_EQ(plugin.dll.DLLDestroy(), 1); }, {}, false},
        {"DLLShow after DLLDestroy", [&] { plugin.dll.DLLShow(); }, {Notice("FormShow")}, true},
    };
    for (const Step& step : road) {
        step.act();
        EXPECT_EQ(NewNotices(), step.notices) << step.what;
        ASSERT_EQ(testsupport::PanelWindows(), std::vector<HWND>{panel}) << step.what << ": the one panel lives on";
        EXPECT_EQ(IsWindowVisible(panel) != FALSE, step.shown) << step.what;
        EXPECT_TRUE(IsWindowEnabled(panel)) << step.what << ": the notices leave the panel usable";
    }
    EXPECT_EQ(hostdesktop::WindowTextOf(panel), "Kontrollpanel");

    plugin.Unload();
    EXPECT_EQ(NewNotices(), (Notices{Notice("FormHide"), Notice("FormDestroy")})) << "unload while shown";
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_TRUE(testsupport::PanelWindows().empty());
}

// Three loads in one process: the window class goes with each unload, so
// the next load can register it again.
TEST_F(Lifecycle, LoadedAgainAndAgainInOneProcess) {
    for (int load = 1; load <= 3; ++load) {
        testsupport::LoadedPlugin plugin;
        plugin.Create(RecordingHost<0>);
        EXPECT_EQ(NewNotices(), Notices{Notice("FormCreate")}) << "load " << load;
        plugin.dll.DLLShow();
        plugin.dll.DLLDestroy();
        EXPECT_EQ(NewNotices(), (Notices{Notice("FormShow"), Notice("FormHide")})) << "load " << load;
        plugin.Unload();
        EXPECT_EQ(NewNotices(), Notices{Notice("FormDestroy")}) << "unload after DLLDestroy, load " << load;
        EXPECT_TRUE(testsupport::PanelWindows().empty());
    }
}

TEST_F(Lifecycle, Label4HoldsTheLibrarysOwnPath) {
    testsupport::LoadedPlugin plugin;
    HWND panel = plugin.Create(RecordingHost<0>);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(plugin.module, path, MAX_PATH);
    EXPECT_EQ(hostdesktop::WindowTextOf(testsupport::ControlOf(panel, "Label4")), path);
}

TEST_F(Lifecycle, CentredOnTheScreenTheFirstTimeThenWhereItWas) {
    testsupport::LoadedPlugin plugin;
    HWND panel = plugin.Create(RecordingHost<0>);
    plugin.dll.DLLShow();
    RECT bounds;
    GetWindowRect(panel, &bounds);
    EXPECT_NEAR((bounds.left + bounds.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    SetWindowPos(panel, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    plugin.dll.DLLDestroy();
    plugin.dll.DLLShow();
    GetWindowRect(panel, &bounds);
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(bounds.top, 30);
}

// A second DLLCreate makes a second panel; the first lives on with its own
// callbacks, is reached by no entry point, and goes at unload after the newer.
TEST_F(Lifecycle, ASecondCreateMakesAnotherPanel) {
    testsupport::LoadedPlugin plugin;
    HWND older = plugin.Create(RecordingHost<0>);
    HWND newer = plugin.Create(RecordingHost<1>);
    EXPECT_EQ(NewNotices(), (Notices{Notice("FormCreate"), Notice("FormCreate")}));
    ASSERT_NE(older, newer);

    plugin.dll.DLLShow();
    EXPECT_EQ(NewNotices(), Notices{Notice("FormShow")});
    EXPECT_TRUE(IsWindowVisible(newer));
    EXPECT_FALSE(IsWindowVisible(older));

    plugin.dll.DLLDestroy();  // the newer one forgets its callbacks
    EXPECT_EQ(NewNotices(), Notices{Notice("FormHide")});
    ClickButton(testsupport::ControlOf(older, "Button4"));
    ClickButton(testsupport::ControlOf(newer, "Button4"));
    EXPECT_EQ(Recorded(0), std::vector<SentMessage>{BooleanSent(13, true)});
    EXPECT_TRUE(Recorded(1).empty());

    plugin.dll.DLLShow();
    EXPECT_EQ(NewNotices(), Notices{Notice("FormShow")});
    plugin.Unload();
    EXPECT_EQ(NewNotices(), (Notices{Notice("FormHide"), Notice("FormDestroy"), Notice("FormDestroy")}));
    EXPECT_TRUE(testsupport::PanelWindows().empty());
}

}  // namespace

}  // namespace demoplugintests
