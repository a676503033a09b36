// Every sending control of the panel, worked as a user works it, against the
// message and the two values the host receives through CallbackSendMessage.
#include "dialogrecorder.h"
#include "loadedplugin.h"
#include "panelinput.h"
#include "callbacklog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace demoplugintests {

namespace {

using Sent = std::vector<SentMessage>;
// Message numbers are written as numbers here, so that a wrong constant in
// messagesystem.h shows as well.

class PanelControls : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetRecorded();
        panel = plugin.Create(RecordingHost<0>);
        plugin.dll.DLLShow();
        boxes.Clear();
    }

    HWND Control(const char* name) const { return testsupport::ControlOf(panel, name); }
    int Position(const char* trackBar) const {
        return static_cast<int>(SendMessageA(Control(trackBar), TBM_GETPOS, 0, 0));
    }
    // Everything the host received since the last call.
    Sent Received() {
        Sent sent = Recorded(0);
        Recorded(0).clear();
        return sent;
    }

    testsupport::DialogRecorder boxes;
    testsupport::LoadedPlugin plugin;
    HWND panel = nullptr;
};

// Keys on the track bars: Home is the minimum (the top of a vertical one),
// End the maximum (the bottom), the arrows one step. Each key below moves its
// track bar, which is one position notification and one message.
TEST_F(PanelControls, TrackBarsSendEveryPositionTheKeyboardMovesThemTo) {
    struct Row {
        const char* trackBar;
        unsigned msg;
        int start;
        std::vector<std::pair<UINT, int>> keysAndPositions;
    };
    const Row rows[] = {
        {"TrackBar2", 5, 0, {{VK_END, 255}, {VK_HOME, 0}, {VK_DOWN, 1}}},                // Grand
        {"TrackBar3", 6, 0, {{VK_END, 255}, {VK_UP, 254}, {VK_HOME, 0}}},                // Flash
        {"TrackBar4", 18, 255, {{VK_DOWN, 256}, {VK_HOME, 0}, {VK_END, 512}}},           // Speed
        {"TrackBar5", 2, 0, {{VK_END, 100}, {VK_HOME, 0}}},                              // Volume
        {"TrackBar1", 9, 1, {{VK_END, 60000}, {VK_HOME, 1}, {VK_RIGHT, 2}}},             // tempo
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Position(row.trackBar), row.start) << row.trackBar;
        Sent expected;
        for (const auto& [key, position] : row.keysAndPositions) {
            SendKeyDown(Control(row.trackBar), key);
            expected.push_back(IntegerSent(row.msg, position));
        }
        EXPECT_EQ(Received(), expected) << row.trackBar;
    }
}

TEST_F(PanelControls, NothingIsSentUntilAControlIsWorked) {
    EXPECT_EQ(Received(), Sent{}) << "DLLCreate and DLLShow send nothing";
    EXPECT_EQ(Position("TrackBar4"), 255);
    ClickButton(Control("Button1"));  // hiding sends nothing either
    plugin.dll.DLLShow();
    EXPECT_EQ(Received(), Sent{});
}

// The tempo bar bottoms out at 1: pushing it further down sends no 0.
TEST_F(PanelControls, TempoNeverSendsZero) {
    HWND tempo = Control("TrackBar1");
    EXPECT_EQ(SendMessageA(tempo, TBM_GETRANGEMIN, 0, 0), 1);
    for (UINT key : {VK_END, VK_HOME, VK_LEFT, VK_UP, VK_PRIOR}) SendKeyDown(tempo, key);
    const Sent sent = Received();
    ASSERT_FALSE(sent.empty());
    for (const SentMessage& message : sent) EXPECT_NE(message.data1.contents, "0");
    EXPECT_EQ(sent.back(), IntegerSent(9, 1));
}

// A click on the channel below the thumb pages the bar down; every
// notification of the gesture sends the position at that moment.
TEST_F(PanelControls, AClickOnATrackBarSendsItsNewPosition) {
    HWND grand = Control("TrackBar2");
    RECT client;
    GetClientRect(grand, &client);
    LeftClick(grand, client.right / 2, client.bottom - 10);
    const int position = Position("TrackBar2");
    EXPECT_GT(position, 0);
    const Sent sent = Received();
    ASSERT_FALSE(sent.empty());
    for (const SentMessage& message : sent) EXPECT_EQ(message, IntegerSent(5, position));
}

// The mouse-button release sends the state a left click has just given the
// box; the space bar toggles it without a message.
TEST_F(PanelControls, AudioMuteSendsOnMouseReleaseOnly) {
    HWND mute = Control("CheckBox1");
    LeftClick(mute, 5, 5);
    EXPECT_EQ(Received(), Sent{BooleanSent(3, true)});
    LeftClick(mute, 5, 5);
    EXPECT_EQ(Received(), Sent{BooleanSent(3, false)});

    SendKeyDown(mute, VK_SPACE);
    SendKeyUp(mute, VK_SPACE);
    EXPECT_EQ(SendMessageA(mute, BM_GETCHECK, 0, 0), BST_CHECKED) << "the space bar toggled the box";
    EXPECT_EQ(Received(), Sent{});
    LeftClick(mute, 5, 5);
    EXPECT_EQ(Received(), Sent{BooleanSent(3, false)});
}

TEST_F(PanelControls, ButtonsSendTheirMessage) {
    struct Row {
        const char* button;
        const char* edit;  // the field it sends, or null
        std::string typed;
        SentMessage expected;
    };
    const Row rows[] = {
        {"Button2", nullptr, "", TextSent(16, "{86F714CE-B376-45FB-847F-DCF81A4DB132}")},  // default ID
        {"Button3", nullptr, "", TextSent(17, "{86F714CE-B376-45FB-847F-DCF81A4DB132}")},
        {"Button6", nullptr, "", TextSent(7, "Testeintrag")},
        {"Button4", nullptr, "", BooleanSent(13, true)},
        {"Button4", nullptr, "", BooleanSent(13, true)},
        {"Button2", "Edit1", " keine GUID ", TextSent(16, " keine GUID ")},  // exactly as typed
        {"Button3", "Edit1", "{86f714ce-b376-45fb-847f-dcf81a4db132}",
         TextSent(17, "{86f714ce-b376-45fb-847f-dcf81a4db132}")},
        {"Button6", "Edit5", "", TextSent(7, "")},  // the empty text: no block at all
        {"Button6", "Edit5", "Zeile mit Umlaut: ä", TextSent(7, "Zeile mit Umlaut: ä")},
    };
    for (const Row& row : rows) {
        if (row.edit) Type(Control(row.edit), row.typed);
        ClickButton(Control(row.button));
        EXPECT_EQ(Received(), Sent{row.expected}) << row.button << " with \"" << row.typed << "\"";
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The three MIDI fields convert in order; the first that is no whole number
// ends the click in the error box, and nothing is sent.
TEST_F(PanelControls, MidiButtonsConvertTheirThreeFields) {
    struct Row {
        std::string status, first, second;
        std::vector<int> array;  // empty: fails
        std::string error;
    };
    const Row rows[] = {
        {" 7", "52", "64", {7, 52, 64}, ""},
        {"$FF", "0x10", "-1", {255, 16, -1}, ""},
        {"300", "+5", "X7f", {300, 5, 127}, ""},
        {"7 ", "52", "64", {}, "'7 ' ist kein gültiger Integerwert."},
        {"144", "", "64", {}, "'' ist kein gültiger Integerwert."},
        {"144", "52", "2147483648", {}, "'2147483648' ist kein gültiger Integerwert."},
        {"144", "abc", "$", {}, "'abc' ist kein gültiger Integerwert."},  // the first bad field
    };
    ClickButton(Control("Button5"));
    ClickButton(Control("Button7"));
    EXPECT_EQ(Received(), (Sent{ArraySent(15, 144, 52, 64), ArraySent(21, 144, 52, 64)})) << "the fields as built";

    for (const char* button : {"Button5", "Button7"}) {
        const unsigned msg = std::string(button) == "Button5" ? 15 : 21;
        for (const Row& row : rows) {
            Type(Control("Edit2"), row.status);
            Type(Control("Edit3"), row.first);
            Type(Control("Edit4"), row.second);
            boxes.Clear();
            ClickButton(Control(button));
            const std::string fields = row.status + "|" + row.first + "|" + row.second;
            if (row.array.empty()) {
                EXPECT_EQ(Received(), Sent{}) << button << " " << fields;
                ASSERT_EQ(boxes.Boxes().size(), 1u) << button << " " << fields;
                EXPECT_EQ(boxes.Boxes()[0].text, row.error);
                EXPECT_EQ(boxes.Boxes()[0].caption, "demoplugin_test");
            } else {
                EXPECT_EQ(Received(), Sent{ArraySent(msg, row.array[0], row.array[1], row.array[2])})
                    << button << " " << fields;
                EXPECT_TRUE(boxes.Boxes().empty()) << button << " " << fields;
            }
        }
    }
}

// After DLLDestroy (or with a host that passed null) the controls have no
// one to call: they send nothing, show nothing and keep working.
TEST_F(PanelControls, WithoutACallbackNothingIsSent) {
    plugin.dll.DLLDestroy();
    plugin.dll.DLLShow();
    boxes.Clear();
    SendKeyDown(Control("TrackBar2"), VK_END);
    LeftClick(Control("CheckBox1"), 5, 5);
    Type(Control("Edit2"), "kaputt");
    for (const char* button : {"Button2", "Button3", "Button4", "Button5", "Button6", "Button7"})
        ClickButton(Control(button));
    EXPECT_EQ(Received(), Sent{});
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Position("TrackBar2"), 255);
}

// A host whose callback fails: the handler ends in the error box, the panel
// goes on working.
TEST_F(PanelControls, AFailingHostEndsInTheErrorBox) {
    HWND other = plugin.Create(FailingHost);
    boxes.Clear();
    ClickButton(testsupport::ControlOf(other, "Button4"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, std::string(kFailingHostText) + ".");
    EXPECT_EQ(boxes.Boxes()[0].caption, "demoplugin_test");
    SendKeyDown(testsupport::ControlOf(other, "TrackBar2"), VK_END);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(Position("TrackBar2"), 0) << "the first panel is untouched";
}

// A failure without a text of its own is said to be the host's.
TEST_F(PanelControls, AForeignFailureOfTheHostIsNamedAsTheHostProgramsInTheErrorBox) {
    HWND other = plugin.Create(ForeignFailingHost);
    boxes.Clear();
    ClickButton(testsupport::ControlOf(other, "Button4"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string start = "Ausnahme 0xE0484F53 im Hauptprogramm bei Adresse 0x";
    EXPECT_EQ(boxes.Boxes()[0].text.substr(0, start.size()), start) << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].icon, testsupport::BoxIcon::Error);
}

// Enter clicks the focused button however it got the focus, on the host's
// own plain message loop.
TEST_F(PanelControls, EnterClicksTheFocusedButton) {
    const struct {
        const char* focused;
        Sent expected;
    } rows[] = {
        {"Button4", {BooleanSent(13, true)}},
        {"Button6", {TextSent(7, "Testeintrag")}},
        {"Edit5", {}},
    };
    for (const auto& row : rows) {
        SetFocus(Control(row.focused));
        PostMessageA(Control(row.focused), WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(Control(row.focused), WM_KEYUP, VK_RETURN, 0xC0000001);
        PumpThreadMessages();
        EXPECT_EQ(Received(), row.expected) << row.focused;
    }
}

// After the panel's error box the panel is active again, its button focused.
TEST_F(PanelControls, ThePanelIsActiveAgainAfterItsBox) {
    ASSERT_EQ(GetActiveWindow(), panel);
    Type(Control("Edit2"), "abc");
    SetFocus(Control("Button5"));
    ClickButton(Control("Button5"));
    PumpThreadMessages();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(GetActiveWindow(), panel);
    EXPECT_EQ(GetFocus(), Control("Button5"));
}

}  // namespace

}  // namespace demoplugintests
