// The open dialog, answered by a timer that fires inside the dialog's own
// message loop: it reads the file type list, may type a name, and closes.
#include "forms/forms.h"
#include "hosttext/programpath.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>

namespace formstests {

namespace {

// Shared by the tests and Answer, because a timer callback gets no pointer of its own. Each test
// resets it before starting the timer, so file types from an earlier run don't pile up.
struct DialogScript {
    std::string typeName;  // typed into the file name box, then OK; empty: Cancel
    std::vector<std::string> fileTypes;
    bool answered = false;
} script;

// Stores the thread's first visible dialog in `found`; returning FALSE ends the enumeration there.
// `#32770` is the system's window class for dialog boxes.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    char windowClass[16] = {};
    GetClassNameA(window, windowClass, sizeof windowClass);
    if (std::string(windowClass) != "#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // Not on screen yet: the timer stays alive and tries again at its next tick.
    if (!dialog) return;
    KillTimer(nullptr, timer);
    script.answered = true;
    char text[256] = {};
    HWND types = GetDlgItem(dialog, cmb1);
    for (LRESULT i = 0, n = SendMessageA(types, CB_GETCOUNT, 0, 0); i < n; ++i) {
        SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        script.fileTypes.push_back(text);
    }
    if (script.typeName.empty()) {
        // Posted, not sent, so this callback returns before the dialog handles the button.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The name box is a combo box in some dialog styles and a plain edit in others.
    HWND nameBox = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
    SetWindowTextA(nameBox, script.typeName.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

forms::OpenDialog PluginDialog() {
    forms::OpenDialog dialog;
    dialog.filter = "Plugins (*.dll)|*.dll|Alle Dateien (*.*)|*.*";
    dialog.defaultExt = "*.dll";
    dialog.initialDir = hosttext::ProgramFolder();
    dialog.options = OFN_ENABLESIZING;
    return dialog;
}

TEST(OpenDialog, ListsTheFilterPairsAndCancelChangesNothing) {
    script = DialogScript();
    forms::OpenDialog dialog = PluginDialog();
    // Without a window the id 0 is ignored; the system picks one and hands it to Answer, which
    // stops the timer with it.
    SetTimer(nullptr, 0, 20, Answer);
    EXPECT_FALSE(dialog.Execute(nullptr));
    ASSERT_TRUE(script.answered);
    EXPECT_EQ(std::vector<std::string>({"Plugins (*.dll)", "Alle Dateien (*.*)"}), script.fileTypes);
    EXPECT_EQ("", dialog.fileName);
}

TEST(OpenDialog, ReturnsTheChosenFileInTheInitialFolder) {
    script = DialogScript();
    script.typeName = "formsprobe.dll";
    forms::OpenDialog dialog = PluginDialog();
    SetTimer(nullptr, 0, 20, Answer);
    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(0, lstrcmpiA((hosttext::ProgramFolder() + "formsprobe.dll").c_str(), dialog.fileName.c_str())) << dialog.fileName;
}

}  // namespace

}  // namespace formstests
