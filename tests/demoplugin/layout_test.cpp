// The panel's window and a sample of its controls against the layout:
// client size, border, owner, places and sizes, fonts, track bar settings
// and the order in which Tab walks the controls.
#include "dialogrecorder.h"
#include "loadedplugin.h"
#include "hostdesktop/windowtext.h"

#include "forms/forms.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace demoplugintests {

namespace {

// Each test gets its own panel, created without a host callback and already shown, so a test may
// move or resize controls without affecting the next.
class PanelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        panel = plugin.Create(nullptr);
        plugin.dll.DLLShow();
    }

    HWND Control(const char* name) const { return testsupport::ControlOf(panel, name); }

    // Left, top, width, height in the parent's client area.
    static RECT PlaceInParent(HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        // A null source window means screen coordinates; the count 2 converts the rectangle's two
        // corners in one call.
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        // From here on the RECT's right and bottom carry width and height, as in the tables below.
        // Button1 with the edges 8, 576, 121, 601 comes back as 8, 576, 113, 25.
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

    static LOGFONTA FontOf(HWND control) {
        LOGFONTA font{};
        // A control without a font of its own answers 0; the copy then fails, and the cleared
        // structure with its empty face name reaches the comparison.
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
        return font;
    }

    // Declared before the plugin and therefore destroyed after it, so the recorder is still there
    // when the plugin object goes.
    testsupport::DialogRecorder boxes;
    testsupport::LoadedPlugin plugin;
    HWND panel = nullptr;
};

TEST_F(PanelLayout, TheWindow) {
    EXPECT_EQ(hostdesktop::WindowTextOf(panel), "Kontrollpanel");
    RECT client;
    GetClientRect(panel, &client);
    EXPECT_EQ(client.right, 665);
    EXPECT_EQ(client.bottom, 608);
    const LONG style = GetWindowLongA(panel, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME) << "a fixed border";
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_EQ(GetWindow(panel, GW_OWNER), nullptr) << "a top-level window with no owner";

    HICON icon = reinterpret_cast<HICON>(SendMessageA(panel, WM_GETICON, ICON_BIG, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(PanelLayout, ControlsSitWhereTheTableSays) {
    struct Row {
        const char* name;
        const char* parent;  // null: the window itself
        RECT place;          // left, top, width, height
        const char* caption;
    };
    const Row rows[] = {
        {"Shape1", nullptr, {0, 569, 665, 1}, ""},
        {"Shape2", nullptr, {0, 570, 665, 38}, ""},
        {"Button1", nullptr, {8, 576, 113, 25}, "Schließen"},
        {"GroupBox1", nullptr, {472, 144, 185, 105}, " Beatbox "},
        {"GroupBox2", nullptr, {216, 144, 249, 105}, " Hauptprogrammszenen "},
        {"GroupBox3", nullptr, {8, 144, 201, 193}, " Master "},
        {"GroupBox4", nullptr, {216, 256, 249, 81}, " MIDI-Senden "},
        {"GroupBox5", nullptr, {472, 256, 185, 81}, " Debuglogeintrag "},
        {"GroupBox6", nullptr, {8, 344, 457, 217}, " Pluginszenen "},
        {"TrackBar1", "GroupBox1", {8, 36, 169, 29}, ""},
        {"Button4", "GroupBox1", {8, 72, 169, 25}, "Beat-Impuls senden"},
        {"Edit1", "GroupBox2", {8, 40, 233, 21}, "{86F714CE-B376-45FB-847F-DCF81A4DB132}"},
        {"Button3", "GroupBox2", {128, 72, 113, 25}, "Stoppen"},
        {"TrackBar2", "GroupBox3", {8, 32, 45, 135}, ""},
        {"TrackBar5", "GroupBox3", {152, 32, 45, 135}, ""},
        {"CheckBox1", "GroupBox3", {8, 168, 185, 17}, "Audio mute"},
        {"Edit3", "GroupBox4", {64, 48, 41, 21}, "52"},
        {"Button7", "GroupBox4", {168, 48, 73, 25}, "als MIDI-OUT"},
        {"Edit5", "GroupBox5", {8, 24, 169, 21}, "Testeintrag"},
        {"Button6", "GroupBox5", {8, 48, 169, 25}, "Eintrag hinzufügen"},
        {"ListBox1", "GroupBox6", {8, 24, 441, 97}, ""},
        {"DeletePluginScene", "GroupBox6", {312, 144, 137, 25}, "Szene löschen"},
        {"Button9", "GroupBox6", {232, 176, 217, 25}, "Bibliothek ohne Szenen-ID öffnen"},
    };
    for (const Row& row : rows) {
        HWND control = Control(row.name);
        EXPECT_EQ(GetParent(control), row.parent ? Control(row.parent) : panel) << row.name;
        const RECT place = PlaceInParent(control);
        EXPECT_EQ(place.left, row.place.left) << row.name;
        EXPECT_EQ(place.top, row.place.top) << row.name;
        EXPECT_EQ(place.right, row.place.right) << row.name << " width";
        EXPECT_EQ(place.bottom, row.place.bottom) << row.name << " height";
        EXPECT_EQ(hostdesktop::WindowTextOf(control), row.caption) << row.name;
    }
}

// Labels take the size of their caption: the table's widths are those of
// the design captions, and Label4 has grown to the library's path.
TEST_F(PanelLayout, LabelsSizeThemselvesToTheirCaption) {
    struct Row {
        const char* name;
        const char* parent;
        int left, top;
        const char* caption;
    };
    const Row rows[] = {
        {"Label1", nullptr, 8, 8, "ZEPHYRA PluginSDK Programmplugin Demo"},
        {"Label3", nullptr, 8, 64, "Verzeichnis:"},
        {"Label4", nullptr, 8, 80, nullptr},
        {"Label6", nullptr, 8, 120, "..."},
        {"Label16", nullptr, 408, 64, "Audioeffektplayer-Timecode:"},
        {"Label17", nullptr, 408, 80, "..."},
        {"Label8", "GroupBox1", 8, 24, "Temposlider:"},
        {"Label15", "GroupBox3", 152, 16, "Volume"},
        {"Label14", "GroupBox4", 112, 32, "Data2"},
        {"Label18", "GroupBox6", 8, 128, "..."},
    };
    for (const Row& row : rows) {
        HWND label = Control(row.name);
        const RECT place = PlaceInParent(label);
        EXPECT_EQ(place.left, row.left) << row.name;
        EXPECT_EQ(place.top, row.top) << row.name;
        if (row.caption) {
            EXPECT_EQ(hostdesktop::WindowTextOf(label), row.caption) << row.name;
        }
        HDC dc = GetDC(label);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
        const std::string text = hostdesktop::WindowTextOf(label);
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        EXPECT_EQ(place.right, extent.cx) << row.name << " width";
        EXPECT_EQ(place.bottom, extent.cy) << row.name << " height";
    }
    EXPECT_GT(PlaceInParent(Control("Label4")).right, 100) << "Label4 holds a full path";
}

// A long library path makes Label4 reach under the time code: Label17, a
// later row of the table, lies on top and stays readable.
TEST_F(PanelLayout, TheTimeCodeStaysOnTopOfALongPath) {
    const std::string longPath = "C:\\Program Files (x86)\\ZEPHYRA\\ZEPHYRA 2012 Lichtsteuerung\\Plugins\\demoplugin.dll";
    HWND path = Control("Label4"), timeCode = Control("Label17");
    SetWindowTextA(path, longPath.c_str());
    // Label4 starts at 8, so a width of 440 takes it to 448, 40 pixels into Label17, which starts
    // at 408 on the same line. SWP_NOZORDER matters: the null handle equals HWND_TOP and would
    // otherwise raise Label4 above Label17, undoing the order under test.
    SetWindowPos(path, nullptr, 0, 0, 440, 13, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);  // as the label grows
    const RECT place = PlaceInParent(timeCode);
    const POINT inTimeCode = {place.left + 2, place.top + 2};
    // Where children overlap the call returns the topmost one at the point, and CWP_ALL skips none
    // of them, be they hidden, disabled or transparent.
    EXPECT_EQ(ChildWindowFromPointEx(panel, inTimeCode, CWP_ALL), timeCode);
    bool timeCodeSeenFirst = false;
    // The walk runs from the topmost sibling downwards and stops at Label4, so meeting Label17 on
    // the way means it lies above.
    for (HWND child = GetWindow(path, GW_HWNDFIRST); child && child != path; child = GetWindow(child, GW_HWNDNEXT))
        timeCodeSeenFirst = timeCodeSeenFirst || child == timeCode;
    EXPECT_TRUE(timeCodeSeenFirst) << "Label17 is above Label4 in the z-order";
}

TEST_F(PanelLayout, Fonts) {
    const LOGFONTA title = FontOf(Control("Label1"));
    EXPECT_STREQ(title.lfFaceName, "Arial");
    // A negative lfHeight is the character height in pixels without internal leading. At 96 dpi 14
    // points give 14 * 96 / 72 = 18.67, rounded 19, and 8 points give 10.67, rounded to the 11
    // expected below.
    EXPECT_EQ(title.lfHeight, -19);
    EXPECT_EQ(title.lfWeight, FW_BOLD);
    for (const char* name : {"Label2", "Button1", "Edit1", "GroupBox3", "CheckBox1", "ListBox1"}) {
        const LOGFONTA font = FontOf(Control(name));
        EXPECT_STREQ(font.lfFaceName, "MS Sans Serif") << name;
        EXPECT_EQ(font.lfHeight, -11) << name;
        EXPECT_EQ(font.lfWeight, FW_NORMAL) << name;
    }
}

TEST_F(PanelLayout, ControlSettings) {
    struct Row {
        const char* name;
        bool vertical, ticksBoth;
        int minimum, maximum, position;
    };
    const Row trackBars[] = {
        {"TrackBar1", false, false, 1, 60000, 1}, {"TrackBar2", true, true, 0, 255, 0},
        {"TrackBar3", true, true, 0, 255, 0},     {"TrackBar4", true, true, 0, 512, 255},
        {"TrackBar5", true, true, 0, 100, 0},
    };
    for (const Row& row : trackBars) {
        HWND bar = Control(row.name);
        const LONG style = GetWindowLongA(bar, GWL_STYLE);
        EXPECT_EQ((style & TBS_VERT) != 0, row.vertical) << row.name;
        EXPECT_EQ((style & TBS_BOTH) != 0, row.ticksBoth) << row.name;
        // TBS_BOTTOM is 0 and cannot be tested for, so ticks below show only as the absence of
        // TBS_TOP and TBS_NOTICKS.
        EXPECT_FALSE(style & (TBS_TOP | TBS_NOTICKS)) << row.name << ": ticks below, or on both sides";
        EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), row.minimum) << row.name;
        EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), row.maximum) << row.name;
        EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), row.position) << row.name;
    }
    EXPECT_EQ(SendMessageA(Control("CheckBox1"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    HWND list = Control("ListBox1");
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 13);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    // Without these styles the list does not sort its entries and lets only one be selected at a
    // time.
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & (LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL));

    // The button type is a number in the low four bits, not a flag, so it is masked out and
    // compared whole: an automatic check box, type 3, also has the bit of BS_DEFPUSHBUTTON, type
    // 1.
    for (const char* button : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7",
                               "Button8", "Button9", "NewPluginScene", "RenamePluginScene", "DeletePluginScene"})
        EXPECT_NE(GetWindowLongA(Control(button), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON) << button << " is no default";
}

// Tab walks each group in the order of its table, the groups in theirs.
TEST_F(PanelLayout, TabFollowsTheTableOrder) {
    const std::vector<std::string> expected = {
        "Button1",                                                                  // on the window
        "TrackBar1", "Button4",                                                     // Beatbox
        "Button2", "Edit1", "Button3",                                              // Hauptprogrammszenen
        "TrackBar2", "TrackBar3", "TrackBar4", "CheckBox1", "TrackBar5",            // Master
        "Edit2", "Edit3", "Edit4", "Button5", "Button7",                            // MIDI-Senden
        "Edit5", "Button6",                                                         // Debuglogeintrag
        "NewPluginScene", "ListBox1", "DeletePluginScene", "RenamePluginScene", "Button8", "Button9",
    };
    EXPECT_EQ(forms::ControlName(GetFocus()), expected[0]) << "the panel opens with the focus on the first";
    std::vector<std::string> walked;
    HWND at = Control("Button1");
    // GetNextDlgTabItem wraps round after the last control, so the walk ends on its return to
    // Button1. The size limit, 48 for the 24 names, stops a walk that circles without meeting
    // Button1 again.
    do {
        walked.push_back(forms::ControlName(at));
        at = GetNextDlgTabItem(panel, at, FALSE);
    } while (at != nullptr && at != Control("Button1") && walked.size() < 2 * expected.size());
    EXPECT_EQ(walked, expected);
}

}  // namespace

}  // namespace demoplugintests
