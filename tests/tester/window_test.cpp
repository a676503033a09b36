// The window as the user first sees it: caption, size, layout, what is
// hidden, its icons and manifest, and the open dialog of "Plugin laden".
#include "hosttext/programpath.h"
#include "plugintester/testerresources.h"
#include "testerwindow.h"
#include "hostdesktop/windowtext.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <set>

namespace testertests {

namespace {

// Windows without a control name are left out, so they do not count in the tests. TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectNamed(HWND child, LPARAM list) {
    if (!forms::ControlName(child).empty()) reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// Every control of the table, at any depth.
std::vector<HWND> AllControls(HWND form) {
    std::vector<HWND> controls;
    // EnumChildWindows also visits the children of children, which brings in the controls inside
    // the group boxes.
    EnumChildWindows(form, CollectNamed, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

}  // namespace

TEST(Window, HasItsCaptionAndClientSizeAndAFixedBorder) {
    TesterWindow tester;
    const HWND form = tester.form().Handle();
    EXPECT_EQ("ZEPHYRA2012 Plugintester", hostdesktop::WindowTextOf(form));
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(713, client.right);
    EXPECT_EQ(385, client.bottom);
    EXPECT_EQ(0, GetWindowLongA(form, GWL_STYLE) & WS_THICKFRAME);
    // Centred on the screen when first shown.
    RECT frame;
    GetWindowRect(form, &frame);
    EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (frame.left + frame.right) / 2, 1);
    EXPECT_NEAR(GetSystemMetrics(SM_CYSCREEN) / 2, (frame.top + frame.bottom) / 2, 1);
}

TEST(Window, UsesItsFontsAndAnInfoBoxThatReadsLikePrintedText) {
    TesterWindow tester;
    struct Row {
        const char* name;
        int height;
        bool bold;
    };
    for (const Row& row : {Row{"Label13", 13, true}, Row{"Button4", 11, false}, Row{"Edit5", 11, false}}) {
        LOGFONTA font = {};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(tester.Control(row.name), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_STREQ("MS Sans Serif", font.lfFaceName) << row.name;
        // A negative lfHeight gives the height of the characters without the internal leading; the
        // table holds it as a positive number.
        EXPECT_EQ(-row.height, font.lfHeight) << row.name;
        EXPECT_EQ(row.bold, font.lfWeight >= FW_BOLD) << row.name;
    }
    const LONG memo = GetWindowLongA(tester.Control("Memo1"), GWL_STYLE);
    EXPECT_TRUE(memo & ES_MULTILINE);
    // Without ES_AUTOHSCROLL a multiline edit wraps its lines at the right edge. The sunken edge
    // is an extended style and so needs the separate query below.
    EXPECT_FALSE(memo & (WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_READONLY));
    EXPECT_FALSE(GetWindowLongA(tester.Control("Memo1"), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(tester.InfoLines().empty());
}

TEST(Window, ControlsSitWhereTheLayoutPutsThem) {
    TesterWindow tester;
    struct Row {
        const char* name;
        RECT bounds;  // in the parent's client area
        const char* caption;
    };
    const Row rows[] = {
        {"Button4", {8, 48, 8 + 169, 48 + 25}, "Plugin laden"},
        {"Button5", {184, 48, 184 + 161, 48 + 25}, "Plugin schließen"},
        {"GroupBox3", {360, 88, 360 + 345, 88 + 153}, " Kanalwerte zur DLL senden "},
        {"GroupBox1", {8, 248, 8 + 345, 248 + 97}, " Nachrichtensystem "},
        {"Button3", {16, 352, 16 + 129, 352 + 25}, "Beenden"},
        {"btnDLLGetName", {176, 88, 176 + 161, 88 + 25}, "DLLGetName"},
        {"btnDLLAbout", {8, 88, 8 + 161, 88 + 25}, "DLLAbout (nur Outputplugin)"},
        {"Button1", {8, 120, 8 + 329, 120 + 25}, "DLLIsSending (um Feedbacks z.B. bei DMX-In zu vermeiden)"},
        {"Edit4", {152, 48, 152 + 49, 48 + 21}, "5000"},
        {"Edit5", {208, 48, 208 + 129, 48 + 21}, "Kanalname"},
        {"Edit6", {144, 64, 144 + 41, 64 + 21}, "14"},
        {"Memo1", {8, 16, 8 + 329, 16 + 73}, ""},
    };
    for (const Row& row : rows) {
        const RECT r = tester.form().Find(row.name).BoundsInParent();
        EXPECT_EQ(row.bounds.left, r.left) << row.name;
        EXPECT_EQ(row.bounds.top, r.top) << row.name;
        EXPECT_EQ(row.bounds.right, r.right) << row.name;
        EXPECT_EQ(row.bounds.bottom, r.bottom) << row.name;
        EXPECT_EQ(row.caption, hostdesktop::WindowTextOf(tester.Control(row.name))) << row.name;
    }
    EXPECT_EQ(tester.Control("GroupBox4"), GetParent(tester.Control("btnDLLConfigure")));
    EXPECT_EQ(tester.Control("GroupBox2"), GetParent(tester.Control("Memo1")));
}

TEST(Window, OnlyThePluginControlsAreHiddenAtStart) {
    TesterWindow tester;
    const std::set<std::string> hidden(std::begin(kPluginControls), std::end(kPluginControls));
    const std::vector<HWND> controls = AllControls(tester.form().Handle());
    // The fixed number catches a control that is missing or added, which the loop below would not
    // notice. A new named control on the form means changing it.
    EXPECT_EQ(37u, controls.size());
    for (HWND control : controls) {
        const std::string name = forms::ControlName(control);
        // Shown reads the control's own flag. btnDLLConfigure, for instance, lies in the hidden
        // GroupBox4 and cannot be seen, but its name is not in the set, so its own flag must be
        // on.
        EXPECT_EQ(hidden.count(name) == 0, tester.Shown(name.c_str())) << name;
    }
    EXPECT_TRUE(IsWindowVisible(tester.form().Handle()));
}

TEST(Window, CarriesItsSmallIcon) {
    TesterWindow tester;
    const auto icon = reinterpret_cast<HICON>(SendMessageA(tester.form().Handle(), WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(nullptr, icon);
    ICONINFO info;
    // GetIconInfo makes new bitmaps that the caller has to delete, as done at the end. The icon
    // itself still belongs to the window and is not destroyed here.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour;
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(16, colour.bmWidth);
    EXPECT_EQ(16, colour.bmHeight);
    EXPECT_EQ(32, colour.bmBitsPixel);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

namespace {

#pragma pack(push, 2)
// Laid out as in the resource, 14 bytes an entry. Default packing would pad it to 16.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// Three words, then the entries from offset 6; with default packing they would start at 8 and
// every field would be read from the wrong place. The one declared entry makes this 20 bytes, the
// least a group must have before entries[0] may be read.
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// The program file's resources, read as data.
class ProgramResources {
public:
    // Loaded as a data file, the program is only mapped for reading and none of its code runs. A
    // failed load leaves null, which the test asserts against before it looks for resources.
    ProgramResources() : module_(LoadLibraryExA(BinPath("plugintester.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~ProgramResources() {
        if (module_) FreeLibrary(module_);
    }
    HMODULE module() const { return module_; }
    // Empty when there is no such resource. The bytes are copied by their size, since binary data
    // may contain zeros, and the copy stays valid after the module is freed.
    std::string Bytes(LPCSTR name, LPCSTR type) const {
        const HRSRC found = FindResourceA(module_, name, type);
        if (!found) return {};
        const auto data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return std::string(data, SizeofResource(module_, found));
    }

private:
    HMODULE module_;
};

}  // namespace

TEST(Program, CarriesA32BitProgramIconAndTheThemedControlsManifest) {
    ProgramResources resources;
    ASSERT_NE(nullptr, resources.module());
    const std::string group = resources.Bytes(MAKEINTRESOURCEA(IDI_PROGRAM), RT_GROUP_ICON);
    // The size is checked before the cast, so that a missing or short resource fails here and is
    // not read past its end.
    ASSERT_GE(group.size(), sizeof(IconGroup));
    const auto* icons = reinterpret_cast<const IconGroup*>(group.data());
    ASSERT_EQ(1, icons->count);
    EXPECT_EQ(32, icons->entries[0].width);
    EXPECT_EQ(32, icons->entries[0].height);
    EXPECT_EQ(32, icons->entries[0].bitCount);

    const std::string manifest = resources.Bytes(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    // Each part is looked for on its own, so the order of the attributes is free, but spelling and
    // quotes must match exactly.
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                             "processorArchitecture=\"*\"", "language=\"*\"", "version=\"1.0.0.0\""})
        EXPECT_NE(std::string::npos, manifest.find(part)) << part;
}

TEST(OpenDialog, OpensInTheProgramFolderEveryTimeWithItsFilter) {
    TesterWindow tester;
    for (int attempt = 0; attempt < 2; ++attempt) {
        tester.form().OpenDialog1.initialDir = "C:\\";  // whatever was left there
        tester.Click("Button4");                          // no answer queued: cancelled
    }
    const auto& seen = tester.dialogs().OpenDialogs();
    ASSERT_EQ(2u, seen.size());
    for (const testsupport::RecordedOpenDialog& dialog : seen) {
        EXPECT_EQ(hosttext::ProgramFolder(), dialog.folder);
        EXPECT_EQ((std::vector<std::string>{"ZEPHYRA2010 Plugins (*.dll)", "Alle Dateien (*.*)"}),
                  dialog.filterEntries);
        EXPECT_EQ(0, dialog.selectedFilter);
        EXPECT_TRUE(dialog.readOnlyBoxShown);
    }
    const forms::OpenDialog& settings = tester.form().OpenDialog1;
    EXPECT_EQ("ZEPHYRA2010 Plugins (*.dll)|*.dll|Alle Dateien (*.*)|*.*", settings.filter);
    EXPECT_EQ("*.dll", settings.defaultExt);
    EXPECT_EQ(static_cast<DWORD>(OFN_ENABLESIZING), settings.options);
    EXPECT_TRUE(tester.dialogs().Boxes().empty());
}

}  // namespace testertests
