// "Plugin laden", binding, "Plugin schließen" and closing the window, against
// fixture plugins that record what they receive.
#include "fixture_library.h"
#include "forms/forms.h"
#include "plugintester/loadfailure.h"
#include "hosttext/programpath.h"
#include "testerwindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace testertests {

namespace {

// A slot's address as a plain pointer, for comparing with GetProcAddress.
struct SlotRow {
    // Must be the exact export name, since the binding test hands it to GetProcAddress.
    const char* name;
    std::function<void*(const plugintester::EntryPointSlots&)> address;
};

// The member pointer is a template argument, so each slot gets a plain function of its own that
// fits SlotRow. The cast drops the slot's signature and makes slots of different types comparable.
template <auto Slot>
void* AddressOf(const plugintester::EntryPointSlots& slots) {
    return reinterpret_cast<void*>(slots.*Slot);
}

// All twelve slots. DLLCreate and DLLDestroy are the two that may hold an export of another name,
// DLLActivate or DLLDeactivate; the binding test replaces the name for those before it looks them
// up.
const SlotRow kSlots[] = {
    {"DLLCreate", AddressOf<&plugintester::EntryPointSlots::DLLCreate>},
    {"DLLStart", AddressOf<&plugintester::EntryPointSlots::DLLStart>},
    {"DLLDestroy", AddressOf<&plugintester::EntryPointSlots::DLLDestroy>},
    {"DLLIdentify", AddressOf<&plugintester::EntryPointSlots::DLLIdentify>},
    {"DLLGetVersion", AddressOf<&plugintester::EntryPointSlots::DLLGetVersion>},
    {"DLLGetName", AddressOf<&plugintester::EntryPointSlots::DLLGetName>},
    {"DLLConfigure", AddressOf<&plugintester::EntryPointSlots::DLLConfigure>},
    {"DLLShow", AddressOf<&plugintester::EntryPointSlots::DLLShow>},
    {"DLLAbout", AddressOf<&plugintester::EntryPointSlots::DLLAbout>},
    {"DLLSendData", AddressOf<&plugintester::EntryPointSlots::DLLSendData>},
    {"DLLIsSending", AddressOf<&plugintester::EntryPointSlots::DLLIsSending>},
    {"DLLSendMessage", AddressOf<&plugintester::EntryPointSlots::DLLSendMessage>},
};

// Gives null for a null module without asking GetProcAddress, and null for a name the module does
// not export. Both are what an unbound slot must hold.
void* Export(HMODULE module, const char* name) {
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

// GetModuleHandleA adds no reference, so asking does not itself keep the library loaded.
bool Loaded(const char* fileName) { return GetModuleHandleA(fileName) != nullptr; }

}  // namespace

TEST(Binding, EverySlotHoldsItsExportOrTheFallbackOrNull) {
    struct Case {
        const char* fileName;
        const char* createName;   // what the DLLCreate slot must hold
        const char* destroyName;  // what the DLLDestroy slot must hold
    };
    // Loaded one after the other into one window, so every load must
    // overwrite all twelve slots, with null too.
    const Case cases[] = {
        {"fx_recorder.dll", "DLLCreate", "DLLDestroy"},
        {"fx_activate.dll", "DLLActivate", "DLLDeactivate"},
        {"fx_both.dll", "DLLCreate", "DLLDestroy"},
        {"fx_output.dll", "DLLCreate", "DLLDestroy"},
        {"fx_nostart.dll", "DLLCreate", "DLLDestroy"},
        {"no_such_plugin.dll", nullptr, nullptr},
        {"fx_recorder.dll", "DLLCreate", "DLLDestroy"},
    };
    TesterWindow tester;
    // One entry for each successful load, not for each library: fx_recorder.dll is loaded twice
    // and stands here twice, because each load adds a reference that needs its own FreeLibrary.
    std::vector<HMODULE> loaded;
    for (const Case& c : cases) {
        tester.LoadThroughDialog(BinPath(c.fileName));
        const HMODULE module = tester.form().PluginHandle;
        // For the missing file both sides are null, so a failed load must also clear the handle of
        // the plugin before it.
        EXPECT_EQ(GetModuleHandleA(c.fileName), module) << c.fileName;
        if (module) loaded.push_back(module);
        for (const SlotRow& slot : kSlots) {
            std::string lookedUp = slot.name;
            // For fx_activate.dll the DLLCreate slot is compared with the export DLLActivate. The
            // row of the missing file gives an empty name, which is not looked up because the
            // module is null there.
            if (lookedUp == "DLLCreate") lookedUp = c.createName ? c.createName : "";
            if (lookedUp == "DLLDestroy") lookedUp = c.destroyName ? c.destroyName : "";
            EXPECT_EQ(Export(module, lookedUp.c_str()), slot.address(tester.form().Slots))
                << c.fileName << " " << slot.name;
        }
        // The controls are shown after the failed load too; the error is reported later, when one
        // of the buttons is clicked.
        for (const char* name : kPluginControls) EXPECT_TRUE(tester.Shown(name)) << c.fileName << " " << name;
    }
    EXPECT_TRUE(tester.dialogs().Boxes().empty());  // loading reports nothing, a failed load included
    // Only the last library is the tester's to release; the others stay loaded.
    tester.Close();
    // Six loads succeed. Closing released the last one, so its entry goes and the loop frees the
    // other five; freeing all six would release fx_recorder.dll once too often.
    loaded.pop_back();
    for (HMODULE module : loaded) FreeLibrary(module);
}

TEST(Loading, PluginLadenCallsNothingAndCancellingChangesNothing) {
    // Takes a reference of its own to the same module the tester loads, which gives the test
    // access to the plugin's record.
    FixtureLibrary fixture("fx_recorder.dll");
    TesterWindow tester;
    tester.LoadThroughDialog(BinPath("fx_recorder.dll"));
    EXPECT_EQ(fixture.module(), tester.form().PluginHandle);
    EXPECT_EQ(0, fixture.record().callCount);

    // No path was prepared through LoadThroughDialog, so the dialog returns without a file.
    // Handle, slots and controls must all stay as the load before left them.
    tester.Click("Button4");  // cancelled
    EXPECT_EQ(fixture.module(), tester.form().PluginHandle);
    EXPECT_NE(nullptr, tester.form().Slots.DLLSendMessage);
    for (const char* name : kPluginControls) EXPECT_TRUE(tester.Shown(name)) << name;
    EXPECT_EQ(0, fixture.record().callCount);
}

TEST(Loading, EveryOpenDialogStartsInTheProgramFolderWithAnEmptyFileName) {
    // A library from another folder first, then the next "Plugin laden".
    const std::string elsewhere = SystemLibrary("version.dll");
    TesterWindow tester;
    tester.LoadThroughDialog(elsewhere);
    ASSERT_NE(nullptr, tester.form().PluginHandle);
    tester.LoadThroughDialog(BinPath("fx_recorder.dll"));
    tester.Click("Button4");  // cancelled
    const auto& dialogs = tester.dialogs().OpenDialogs();
    ASSERT_EQ(3u, dialogs.size());
    for (size_t i = 0; i < dialogs.size(); ++i) {
        EXPECT_EQ(0, lstrcmpiA(hosttext::ProgramFolder().c_str(), dialogs[i].folder.c_str())) << i << ": " << dialogs[i].folder;
        EXPECT_EQ("", dialogs[i].fileName) << i;
    }
    tester.Close();
    FreeLibrary(GetModuleHandleA(elsewhere.c_str()));  // the first load's reference, which the tester keeps
}

TEST(Loading, AFailedLoadIsReportedByTheButtonsWithTheFileAndTheSystemsReason) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string textFile = std::string(temp) + "plugintester_not_a_library.dll";
    {
        // The inner block closes the stream, so the text is on disk and the file is no longer open
        // when the tester tries to load it.
        std::ofstream out(textFile);
        out << "Kein Programmcode, nur Text.\n";
    }
    // The text file and the 64-bit DLL fail with the same system error. Only the second may get
    // the extra sentence about 64 bits, so the error code alone cannot decide it.
    const struct {
        std::string path;
        DWORD error;
        bool says64Bit;
    } cases[] = {
        {BinPath("no_such_plugin.dll"), ERROR_MOD_NOT_FOUND, false},
        {textFile, ERROR_BAD_EXE_FORMAT, false},
        {BinPath("fx_x86_64.dll"), ERROR_BAD_EXE_FORMAT, true},  // a real 64-bit DLL
    };
    for (const auto& c : cases) {
        TesterWindow tester;
        tester.LoadThroughDialog(c.path);
        EXPECT_TRUE(tester.dialogs().Boxes().empty()) << c.path;  // the load itself says nothing
        // Two different buttons in a row show that the failure is kept and reported at each click,
        // not just at the first.
        for (const char* button : {"btnDLLIdentify", "btnDLLSenddata"}) {
            tester.dialogs().Clear();
            tester.Click(button);
            ASSERT_EQ(1u, tester.dialogs().Boxes().size()) << c.path;
            const testsupport::RecordedBox box = tester.dialogs().Boxes()[0];
            // The box starts with the file and the error number in decimal: ERROR_MOD_NOT_FOUND is
            // 126, so the fixed part ends in "126): ".
            const std::string start = LoadFailed(c.path) + std::to_string(c.error) + "): ";
            EXPECT_EQ(start, box.text.substr(0, start.size())) << button;
            // The system's text depends on the language of Windows, so only its presence is
            // checked, by length.
            EXPECT_GT(box.text.size(), start.size() + 2) << "the system's reason follows: " << box.text;
            // The system's message for ERROR_BAD_EXE_FORMAT contains the placeholder %1 for the
            // file name; it must not reach the user unfilled.
            EXPECT_EQ(std::string::npos, box.text.find("%1")) << box.text;
            const bool says64Bit = box.text.find(std::string("\r\n\r\n") + plugintester::kLibraryIs64Bit) != std::string::npos;
            EXPECT_EQ(c.says64Bit, says64Bit) << box.text;
            EXPECT_EQ('.', box.text.back()) << box.text;
            EXPECT_EQ(testsupport::BoxIcon::Error, box.icon) << button;
        }
    }
    DeleteFileA(textFile.c_str());
}

TEST(Loading, ASecondLoadLeavesTheFirstLoadedAndActsOnTheSecondOnly) {
    // Both fixtures hold their own references, so the records can still be read after the tester
    // has closed and released its plugin.
    FixtureLibrary first("fx_recorder.dll");
    FixtureLibrary second("fx_output.dll");
    {
        TesterWindow tester;
        tester.LoadThroughDialog(BinPath("fx_recorder.dll"));
        tester.LoadThroughDialog(BinPath("fx_output.dll"));
        tester.Click("btnDLLActivate");
        tester.Close();
        EXPECT_EQ(0, first.record().callCount);
        // Activating and closing reach the second plugin once each, while the first one's record
        // stays at zero calls, its DLLDestroy included.
        EXPECT_EQ(1, second.record().entryCounts[FX_DLLCreate]);
        EXPECT_EQ(1, second.record().entryCounts[FX_DLLDestroy]);
    }
    FreeLibrary(first.module());  // the tester's own reference, which it never releases
}

TEST(Loading, PluginSchliessenReleasesWithoutDLLDestroyAndHidesTheControls) {
    {
        // The fixture lives in the inner block, so its reference is gone before the check at the
        // end. Otherwise the library would still count as loaded.
        FixtureLibrary fixture("fx_nostart.dll");
        TesterWindow tester;
        tester.LoadThroughDialog(BinPath("fx_nostart.dll"));
        // A copy, taken before the click, because the form's own slots are what is being tested.
        const plugintester::EntryPointSlots bound = tester.form().Slots;
        tester.Click("Button5");
        EXPECT_EQ(nullptr, tester.form().PluginHandle);
        // The slots still point into the released library. Closing must therefore go by
        // PluginHandle: a slot that is not null does not mean that a plugin is loaded.
        EXPECT_EQ(bound.DLLDestroy, tester.form().Slots.DLLDestroy);  // the slots keep their values
        for (const char* name : kPluginControls) EXPECT_FALSE(tester.Shown(name)) << name;
        tester.Close();  // nothing loaded: calls nothing
        // Covers both steps: neither "Plugin schließen" nor the close after it called an entry
        // point.
        EXPECT_EQ(0, fixture.record().callCount);
        EXPECT_TRUE(tester.dialogs().Boxes().empty());
    }
    EXPECT_FALSE(Loaded("fx_nostart.dll"));  // the tester's reference was released
}

// There is no library to release here, and the failure that is still unreported must not bring up
// a box at this point.
TEST(Loading, PluginSchliessenAfterAFailedLoadOnlyHidesTheControls) {
    TesterWindow tester;
    tester.LoadThroughDialog(BinPath("no_such_plugin.dll"));
    tester.Click("Button5");
    for (const char* name : kPluginControls) EXPECT_FALSE(tester.Shown(name)) << name;
    EXPECT_TRUE(tester.dialogs().Boxes().empty());
}

// Return clicks the focused button: after a load that ended without a
// plugin the next step is another load, never the end of the program.
TEST(Focus, RestsOnPluginLadenAfterAFailedStartAndAfterPluginSchliessen) {
    struct Case {
        const char* what;
        std::function<void(TesterWindow&)> act;
    };
    // The first case needs no action of its own, since each window below already starts with a
    // failed load. The second loads a plugin and releases it again, which hides the button that
    // holds the focus.
    const Case cases[] = {
        {"a failed load at start, its box confirmed", [](TesterWindow&) {}},
        {"Plugin schließen, clicked with the mouse",
         [](TesterWindow& t) {
             t.LoadThroughDialog(BinPath("fx_recorder.dll"));
             SetFocus(t.Control("Button5"));  // as the mouse click gives it
             t.Click("Button5");
         }},
    };
    for (const Case& c : cases) {
        FixtureLibrary fixture("fx_recorder.dll");
        // The plugin named on the command line is loaded at start, and there a failure is reported
        // at once, unlike after "Plugin laden".
        TesterWindow tester("plugintester.exe no_such_plugin.dll");
        ASSERT_EQ(1u, tester.dialogs().Boxes().size()) << c.what;
        c.act(tester);
        // The focus may be moved by a posted message, so the queue is emptied before it is read.
        MSG pending;
        while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
        EXPECT_EQ(tester.Control("Button4"), GetFocus()) << c.what << ": focus on \"" << forms::ControlName(GetFocus()) << "\"";
        tester.Close();
    }
}

TEST(Closing, CallsDLLDestroyOnceAndReleasesTheLibrary) {
    struct Case {
        const char* how;
        std::function<void(TesterWindow&)> close;
    };
    // SendMessageA returns after the window has handled WM_CLOSE, so both ways have finished
    // closing when the checks begin.
    const Case cases[] = {
        {"Beenden", [](TesterWindow& t) { t.Close(); }},
        {"title bar", [](TesterWindow& t) { SendMessageA(t.form().Handle(), WM_CLOSE, 0, 0); }},
    };
    for (const Case& c : cases) {
        {
            FixtureLibrary fixture("fx_activate.dll");
            TesterWindow tester;
            tester.LoadThroughDialog(BinPath("fx_activate.dll"));
            c.close(tester);
            EXPECT_FALSE(tester.form().Visible()) << c.how;
            // Exactly one call in all, so closing calls nothing besides the destroy function. It
            // is an ASSERT because the next line reads the first recorded call.
            ASSERT_EQ(1, fixture.record().callCount) << c.how;
            // This library is bound through the fallback name, so the call arrives as
            // DLLDeactivate.
            EXPECT_STREQ("DLLDeactivate", fixture.record().calls[0].name) << c.how;
        }
        // Checked after the block, when the fixture's reference is gone too; any reference the
        // tester had kept would show here.
        EXPECT_FALSE(Loaded("fx_activate.dll")) << c.how;
    }
}

TEST(Closing, ACloseRequestWhileDLLDestroyShowsItsBoxIsIgnored) {
    {
        TesterWindow tester("plugintester.exe demoplugin.dll");
        ASSERT_NE(nullptr, tester.form().PluginHandle);
        const HWND window = tester.form().Handle();
        // Drops the boxes from the start of the plugin, so that the count below covers closing
        // alone.
        tester.dialogs().Clear();
        // The user closes the tester again while the plugin's box is open.
        tester.dialogs().BeforeConfirming([window](HWND) { PostMessageA(window, WM_CLOSE, 0, 0); });
        tester.Close();
        std::vector<std::string> texts;
        for (const testsupport::RecordedBox& box : tester.dialogs().Boxes()) texts.push_back(box.text);
        // Each text once and in this order. A close request that was let through would call
        // DLLDestroy again and repeat them.
        EXPECT_EQ((std::vector<std::string>{"PluginSDK Programmplugin: FormHide",
                                            "PluginSDK Programmplugin: FormDestroy"}),
                  texts);
        EXPECT_FALSE(tester.form().Visible());
        EXPECT_EQ(nullptr, tester.form().PluginHandle);
        // Delivers the close requests that are still waiting. The window is closed and the handle
        // is null by then, so they must not lead to another box.
        MSG pending;
        while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
        EXPECT_EQ(2u, tester.dialogs().Boxes().size()) << "a close after the first one ended calls nothing";
    }
    EXPECT_FALSE(Loaded("demoplugin.dll"));
}

TEST(Closing, SwallowsEveryFailureOfDLLDestroy) {
    // A C++ exception, a foreign exception and faults on reading and writing; closing has to get
    // past each of them and finish.
    for (int kind : {FX_FAIL_CPP_EXCEPTION, FX_FAIL_FOREIGN_EXCEPTION, FX_FAIL_READ_FAULT, FX_FAIL_WRITE_FAULT}) {
        {
            FixtureLibrary fixture("fx_both.dll");
            // Set before the tester loads the library. Both share one module, so the tester's
            // plugin finds the setting in the same record.
            fixture.record().failEntries = FX_BIT(FX_DLLDestroy);
            fixture.record().failKind = kind;
            TesterWindow tester;
            tester.LoadThroughDialog(BinPath("fx_both.dll"));
            tester.Close();
            EXPECT_FALSE(tester.form().Visible()) << kind;
            // Shows that DLLDestroy was really entered and failed inside; a close that skipped the
            // call would pass the other checks.
            EXPECT_EQ(1, fixture.record().entryCounts[FX_DLLDestroy]) << kind;
            EXPECT_TRUE(tester.dialogs().Boxes().empty()) << kind;
        }
        // The library is released even though its last call failed.
        EXPECT_FALSE(Loaded("fx_both.dll")) << kind;
    }
}

TEST(Closing, SkipsAnUnboundDLLDestroyAndStillReleases) {
    // Any library will do: this one exports none of the entry points.
    const std::string path = SystemLibrary("version.dll");
    // Something else in the process may already hold version.dll, so the state before is compared
    // with the state after, instead of expecting the library to be gone.
    const bool loadedBefore = Loaded("version.dll");
    {
        TesterWindow tester;
        tester.LoadThroughDialog(path);
        // Without a real load the test would prove nothing, since closing after a failed load has
        // no library to release.
        ASSERT_NE(nullptr, tester.form().PluginHandle);
        tester.Close();
        EXPECT_FALSE(tester.form().Visible());
        EXPECT_TRUE(tester.dialogs().Boxes().empty());
    }
    EXPECT_EQ(loadedBefore, Loaded("version.dll"));
}

}  // namespace testertests
