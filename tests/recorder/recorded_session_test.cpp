// A session recorded in the real tester window with the recording plugin in
// front of demoplugin, the whole road: load, create, show, the tester's
// buttons, every sending control of the panel, the scene buttons, destroy,
// unload. The checker's replay of it against demoplugin finds no difference;
// against a demoplugin whose "Grand" slider sends the wrong message number
// it finds exactly that one, at the slider's line.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "checkeroutput.h"
#include "plugincheck/child/childprocess.h"
#include "recordedsession.h"
#include "testerwindow.h"

namespace recordertests {

namespace {

struct Found {
    const char* className;
    std::string caption;  // empty: any
    std::vector<HWND> controls;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    Found& found = *reinterpret_cast<Found*>(param);
    char className[64] = {}, caption[256] = {};
    GetClassNameA(child, className, sizeof className);
    GetWindowTextA(child, caption, sizeof caption);
    if (_stricmp(className, found.className) == 0 && (found.caption.empty() || found.caption == caption))
        found.controls.push_back(child);
    return TRUE;
}

// The panel's controls of a class (and caption), in the order of creation.
std::vector<HWND> PanelControls(const char* className, const std::string& caption = {}) {
    Found found{className, caption, {}};
    HWND panel = FindWindowA(nullptr, "Kontrollpanel");
    EXPECT_NE(panel, nullptr);
    EnumChildWindows(panel, &CollectChild, reinterpret_cast<LPARAM>(&found));
    return found.controls;
}

HWND PanelButton(const std::string& caption) {
    std::vector<HWND> buttons = PanelControls("Button", caption);
    EXPECT_EQ(buttons.size(), 1u) << caption;
    return buttons.empty() ? nullptr : buttons.front();
}

void ClickPanel(const std::string& caption) { SendMessageA(PanelButton(caption), BM_CLICK, 0, 0); }

void Type(HWND edit, const std::string& text) {
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void SelectListItem(int index) {
    HWND list = PanelControls("ListBox").at(0);
    SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void SendFromTester(testertests::TesterWindow& tester, const char* msg, const char* data1) {
    tester.SetText("Edit6", msg);
    tester.SetText("Edit7", data1);
    tester.SetText("Edit8", "0");
    tester.Click("Button2");
}

// The road, in the tester as a user walks it.
void WalkTheRoad(const std::string& plugin) {
    testertests::TesterWindow tester("plugintester.exe \"" + plugin + "\"");  // load, create, start, show
    for (const char* button : {"btnDLLIdentify", "btnDLLGetName", "btnDLLGetVersion", "btnDLLSenddata"})
        tester.Click(button);
    SendFromTester(tester, "19", "1234");  // MSG_AUDIO_TIMECODE
    SendFromTester(tester, "10", "7");     // MSG_NEW
    SendFromTester(tester, "270", "1");    // 14 in the low byte
    // Each slider one step by the keyboard: the key's press moves it, one
    // notification (its release would send a second).
    for (HWND slider : PanelControls(TRACKBAR_CLASSA)) SendMessageA(slider, WM_KEYDOWN, VK_DOWN, 1);
    SendMessageA(PanelControls("Button", "Audio mute").at(0), BM_CLICK, 0, 0);
    ClickPanel("Beat-Impuls senden");
    std::vector<HWND> edits = PanelControls("Edit");
    ASSERT_GE(edits.size(), 5u);
    Type(edits[0], "{86F714CE-B376-45FB-847F-DCF81A4DB132}");
    ClickPanel("Starten");
    ClickPanel("Stoppen");
    Type(edits[1], "144");
    ClickPanel("als MIDI-IN");
    ClickPanel("als MIDI-OUT");
    Type(edits[4], "Eintrag \"eins\"");
    ClickPanel("Eintrag hinzufügen");
    ClickPanel("Neue Szene");
    ClickPanel("Neue Szene");
    SelectListItem(1);
    ClickPanel("Szene umbennen");  // refills the list: nothing is selected afterwards
    SelectListItem(0);
    ClickPanel("Bibliothek mit Szenen-ID öffnen");
    ClickPanel("Bibliothek ohne Szenen-ID öffnen");
    SelectListItem(0);
    ClickPanel("Szene löschen");
    tester.Click("btnDLLDeactivate");  // DLLDestroy
    tester.Click("Button5");           // "Plugin schließen": the unload
}

// The first line of `lines` at or after `from` that starts its event with `event`.
size_t FindEvent(const std::vector<std::string>& lines, size_t from, const std::string& event) {
    for (size_t i = from; i < lines.size(); ++i) {
        size_t kind = lines[i].find(" cw");
        if (kind != std::string::npos && lines[i].compare(lines[i].find(' ', kind + 1) + 1, event.size(), event) == 0)
            return i;
    }
    return lines.size();
}

class RecordedRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
        front_ = PutRecorderInFront("recorded_road", "demoplugin.dll");
        WalkTheRoad(front_.plugin);
        lines_ = ReadLines(front_.session);
    }
    static RecorderInFront front_;
    static std::vector<std::string> lines_;
};
RecorderInFront RecordedRoad::front_;
std::vector<std::string> RecordedRoad::lines_;

}  // namespace

TEST_F(RecordedRoad, SessionHoldsEveryCallAndCallbackInOrder) {
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.front(), "ZEPHYRA-SESSION 2");
    EXPECT_EQ(lines_.back(), "end");
    // A subsequence of the session, event by event.
    const char* const expected[] = {
        "load",
        "call DLLCreate set set set set set",
        "box \"PluginSDK Programmplugin: FormCreate\"",
        "back DLLCreate",
        "call DLLStart",
        "call DLLIdentify",
        "back DLLIdentify \"Input\"",
        "call DLLShow",
        "back DLLShow",
        "back DLLGetName \"PluginSDK\"",
        "back DLLGetVersion \"v1.0\"",
        "call DLLSendData 1 0 255 5000 \"Kanalname\"",
        "call DLLSendMessage 19 int:1234 int:0",
        "call DLLSendMessage 10 int:7 int:0",
        "call DLLSendMessage 270 int:1 int:0",
        "user msctls_trackbar32 id=",
        "callback CallbackSendMessage 9 int:",
        "user msctls_trackbar32 id=",
        "callback CallbackSendMessage 5 int:",
        "user Button id=",
        "callback CallbackSendMessage 3 bool:",
        "callback CallbackSendMessage 13 bool:true byte:0",
        "user Edit id=",
        "callback CallbackSendMessage 16 text:\"{86F714CE-B376-45FB-847F-DCF81A4DB132}\" byte:0",
        "callback CallbackSendMessage 17 text:\"{86F714CE-B376-45FB-847F-DCF81A4DB132}\" byte:0",
        "callback CallbackSendMessage 15 array:0..2:[144,",
        "callback CallbackSendMessage 21 array:0..2:[144,",
        "callback CallbackSendMessage 7 text:\"Eintrag \\\"eins\\\"\" byte:0",
        "callback CallbackSendMessage 25 text:\"{",
        "callback CallbackSendMessage 25 text:\"{",
        "user ListBox id=",
        "callback CallbackSendMessage 26 text:\"{",
        "callback CallbackSendMessage 23 text:\"{",
        "callback CallbackSendMessage 23 text:\"{00000000-0000-0000-0000-000000000000}\" byte:0",
        "callback CallbackSendMessage 27 text:\"{",
        "call DLLDestroy",
        "back DLLDestroy 1",
        "unload",
        // What the plugin does in its own unload, after the recorder's.
        "box \"PluginSDK Programmplugin: FormDestroy\"",
    };
    size_t at = 0;
    for (const char* event : expected) {
        size_t found = FindEvent(lines_, at, event);
        ASSERT_LT(found, lines_.size()) << "no \"" << event << "\" after line " << at;
        at = found + 1;
    }
}

TEST_F(RecordedRoad, ReplaysAgainstDemopluginWithoutDifference) {
    CheckerRun run = RunCheckerText("--replay " + plugincheck::QuoteArgument(front_.session) + " demoplugin.dll");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("pass     session-replays"), std::string::npos) << run.output;
}

TEST_F(RecordedRoad, ReplayAgainstOneFaultReportsExactlyItAtTheSlidersLine) {
    // The "Grand" slider's line: the user event before the first message 5.
    size_t message5 = FindEvent(lines_, 0, "callback CallbackSendMessage 5 ");
    ASSERT_LT(message5, lines_.size());
    size_t slider = message5;
    while (slider > 0 && lines_[slider].find(" user ") == std::string::npos) --slider;
    std::string line = "session-line-" + std::to_string(slider + 1);

    // Every report format at once; validate_reports.py checks them afterwards.
    CheckerRun run = RunCheckerText("--replay " + plugincheck::QuoteArgument(front_.session) +
                                    " --format junit --output reports_replay.xml --format sarif --output "
                                    "reports_replay.sarif --format github --output reports_replay.github --format "
                                    "json --output reports_replay.json --format json fx_demoplugin_grandfault.dll");
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_NE(run.output.find("\"" + line + "\""), std::string::npos) << line << "\n" << run.output;
    EXPECT_NE(run.output.find("the recording has callback CallbackSendMessage 5 int:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the replay callback CallbackSendMessage 6 int:"), std::string::npos) << run.output;
    size_t differences = 0;
    for (size_t at = 0; (at = run.output.find("\"session-line-", at)) != std::string::npos; ++at) ++differences;
    EXPECT_EQ(differences, 1u) << run.output;
}

}  // namespace recordertests
