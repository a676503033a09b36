// A form that lives in a library: its module's window class and hook, its
// application title from the host's file, Tab on the host's plain loop, and
// a clean unload and reload.
#include "probe.h"
#include "pump.h"
#include "testform.h"

#include "forms/forms.h"

#include <gtest/gtest.h>

namespace formstests {

namespace {

using Strings = std::vector<std::string>;

bool ClassRegisteredFor(HINSTANCE module, const char* name) {
    WNDCLASSEXA info = {};
    info.cbSize = sizeof info;
    return GetClassInfoExA(module, name, &info) != FALSE;
}

template <class Fn>
Fn Export(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

class LibraryForm : public ::testing::Test {
protected:
    void SetUp() override {
        library = LoadLibraryA(kProbeLibrary);
        ASSERT_NE(nullptr, library);
        create = Export<ProbeCreateFn>(library, "ProbeCreate");
        show = Export<ProbeShowFn>(library, "ProbeShow");
        clicks = Export<ProbeClicksFn>(library, "ProbeClicks");
        title = Export<ProbeTitleFn>(library, "ProbeTitle");
        module = Export<ProbeModuleFn>(library, "ProbeModule");
        ASSERT_TRUE(create && show && clicks && title && module);
    }
    void TearDown() override {
        if (library) FreeLibrary(library);
        PumpMessages();
    }
    HMODULE library = nullptr;
    ProbeCreateFn create = nullptr;
    ProbeShowFn show = nullptr;
    ProbeClicksFn clicks = nullptr;
    ProbeTitleFn title = nullptr;
    ProbeModuleFn module = nullptr;
};

TEST_F(LibraryForm, BelongsToTheLibraryAndTakesItsTitleFromTheHostProgram) {
    EXPECT_EQ(library, module());
    EXPECT_STREQ("Formstest", title());
    HWND panel = create();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(library),
              reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(panel, GWLP_HINSTANCE)));
    EXPECT_TRUE(ClassRegisteredFor(library, kProbeClassName));
    EXPECT_FALSE(ClassRegisteredFor(GetModuleHandleA(nullptr), kProbeClassName));
}

// The host's loop here is plain; both the program's and the library's copy of
// the layer have their hook on this thread, each serving its own forms.
TEST_F(LibraryForm, TabFollowsTheLibraryFormsOrderOnTheHostsPlainLoop) {
    TestForm hostForm;
    hostForm.Show();
    HWND panel = create();
    show();
    PumpMessages();
    ASSERT_EQ(panel, GetForegroundWindow());
    ASSERT_EQ("ProbeEdit", forms::ControlName(GetFocus()));
    Strings visited;
    for (int i = 0; i < 5; ++i) {
        PostKeyPress(GetFocus(), VK_TAB);
        visited.push_back(forms::ControlName(GetFocus()));
    }
    EXPECT_EQ(Strings({"ProbeFirst", "ProbeInA", "ProbeInB", "ProbeLast", "ProbeEdit"}), visited);

    // The program's own form still follows its own order.
    SetForegroundWindow(hostForm.Handle());
    PumpMessages();
    ASSERT_EQ(hostForm.Edit1.Handle(), GetFocus());
    PostKeyPress(GetFocus(), VK_TAB);
    EXPECT_EQ(hostForm.Button1.Handle(), GetFocus());
}

TEST_F(LibraryForm, ClickInTheLibraryFormRunsItsHandler) {
    HWND panel = create();
    show();
    SendMessageA(forms::FindControl(panel, "ProbeInB"), BM_CLICK, 0, 0);
    EXPECT_EQ(1, clicks());
}

// Centred over the main form, which a library does not have: on the screen.
TEST_F(LibraryForm, OpensCentredOnTheScreen) {
    HWND panel = create();
    show();
    RECT bounds;
    GetWindowRect(panel, &bounds);
    EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (bounds.left + bounds.right) / 2, 1);
    EXPECT_NEAR(GetSystemMetrics(SM_CYSCREEN) / 2, (bounds.top + bounds.bottom) / 2, 1);
}

TEST_F(LibraryForm, UnloadTakesTheFormClassAndHookAndTheLibraryLoadsAgain) {
    HWND panel = create();
    show();
    PumpMessages();
    FreeLibrary(library);
    const HMODULE unloaded = library;
    library = nullptr;
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_FALSE(ClassRegisteredFor(unloaded, kProbeClassName));
    // A hook left behind would now run code that is gone.
    TestForm hostForm;
    hostForm.Show();
    PostKeyPress(GetFocus(), VK_TAB);
    EXPECT_EQ(hostForm.Button1.Handle(), GetFocus());

    SetUp();
    HWND again = create();
    EXPECT_NE(nullptr, again);
    EXPECT_TRUE(ClassRegisteredFor(library, kProbeClassName));
}

}  // namespace

}  // namespace formstests
