// plugintester.exe itself, started as a user starts it: its own command line,
// its title, the automatic load and what closing the window calls.
#include "pereader/peimage.h"
#include "hosttext/programpath.h"
#include "testerwindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testertests {

namespace {

// A started plugintester.exe, whose fixture plugins log their calls to a file.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& arguments) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        log_ = std::string(temp) + "plugintester_program_test.log";
        DeleteFileA(log_.c_str());
        SetEnvironmentVariableA("FIXTURE_LOG_FILE", log_.c_str());
        std::string commandLine = "\"" + BinPath("plugintester.exe") + "\" " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, hosttext::ProgramFolder().c_str(),
                            &startup, &process_))
            throw std::runtime_error("cannot start plugintester.exe");
        SetEnvironmentVariableA("FIXTURE_LOG_FILE", nullptr);
    }
    ~RunningProgram() {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        DeleteFileA(log_.c_str());
    }

    // The program's top-level window of `className`, waiting up to 60 s for
    // it (a start takes a quarter of a second, many times that on a machine
    // busy with other tests: the limit only ends a program that never shows).
    HWND WaitForWindow(const char* className) const {
        // 6000 rounds of 10 ms make the 60 s. Null means that no such window showed in that time,
        // so callers assert on the result before using it.
        for (int i = 0; i < 6000; ++i) {
            Search search{process_.dwProcessId, className, nullptr};
            EnumWindows(&Search::Visit, reinterpret_cast<LPARAM>(&search));
            if (search.found) return search.found;
            Sleep(10);
        }
        return nullptr;
    }
    // Waits up to 60 s for the end and gives the exit code (-1: still running).
    int WaitForExit() const {
        // A program that hangs gives -1, which fails the tests' comparison with 0.
        if (WaitForSingleObject(process_.hProcess, 60000) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<int>(code);
    }
    // Meant to be read after WaitForExit, when the program can add no more lines. A log that was
    // never written gives an empty list.
    std::vector<std::string> LoggedCalls() const {
        std::ifstream in(log_);
        std::vector<std::string> calls;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            calls.push_back(line);
        }
        return calls;
    }

private:
    // Carries the question into the EnumWindows callback and the answer back out. It can live on
    // WaitForWindow's stack because EnumWindows returns only after its last callback.
    struct Search {
        DWORD process;
        const char* className;
        HWND found;
        static BOOL CALLBACK Visit(HWND window, LPARAM p) {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            // TRUE goes on to the next window, FALSE ends the enumeration. A window that exists
            // but is not yet visible is passed over, so a later round finds it once it is shown.
            if (owner != s->process || std::string(name) != s->className || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        }
    };
    std::string log_;
    PROCESS_INFORMATION process_{};
};

// Item 0 stands for the window's own title, any other number for that dialog item's text.
// GetDlgItemTextA asks the control by message, which also works for a box in another process. Text
// beyond 511 characters is cut off.
std::string Text(HWND window, int item = 0) {
    char text[512] = {};
    if (item)
        GetDlgItemTextA(window, item, text, sizeof text);
    else
        GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

TEST(Program, LoadsThePluginFromItsCommandLineAndDestroysItWhenClosed) {
    // The first argument is empty and the plugin's name comes second, so the plugin must load
    // although it is not the first argument.
    RunningProgram program("\"\" fx_recorder.dll");
    const HWND window = program.WaitForWindow("TForm1");
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("ZEPHYRA2012 Plugintester", Text(window));
    // Posted rather than sent, so the test does not wait inside the other process while it closes;
    // WaitForExit does the waiting, with a limit.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_EQ((std::vector<std::string>{"DLLCreate", "DLLStart", "DLLIdentify", "DLLIdentify", "DLLShow",
                                        "DLLDestroy"}),
              program.LoggedCalls());
}

TEST(Program, ReportsAnUnloadableLibraryInItsErrorBoxAndGoesOn) {
    RunningProgram program("no_such_plugin.dll");
    const HWND box = program.WaitForWindow("#32770");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("ZEPHYRA2012 Plugintester", Text(box));
    // Item 0xFFFF of a system message box is its message text.
    const std::string text = Text(box, 0xFFFF);
    // LoadFailed ends in "(Fehler ", so the expected start ends in "(Fehler 126): ", 126 being the
    // system's code for a module not found. The reason after it is in the system's language and is
    // therefore not compared.
    const std::string start = LoadFailed("no_such_plugin.dll") + "126): ";
    EXPECT_EQ(start, text.substr(0, start.size())) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    const HWND window = program.WaitForWindow("TForm1");
    ASSERT_NE(nullptr, window);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
}

TEST(Program, LoggingOffDestroysAndReleasesThePluginAsClosingDoes) {
    RunningProgram program("fx_recorder.dll");
    const HWND window = program.WaitForWindow("TForm1");
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(TRUE, SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
    SendMessageA(window, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_EQ((std::vector<std::string>{"DLLCreate", "DLLStart", "DLLIdentify", "DLLIdentify", "DLLShow",
                                        "DLLDestroy"}),
              program.LoggedCalls());
}

// The open dialog's library and the message values' library load only when
// first used in the program: both still work there.
TEST(Program, TheOpenDialogAndTheMessageValuesWorkWhenFirstUsed) {
    pereader::PeFacts file;
    std::string error;
    ASSERT_TRUE(pereader::ReadPeFile(BinPath("plugintester.exe"), file, error)) << error;
    for (const std::string& dll : file.importedDlls)
        for (const char* later : {"oleaut32.dll", "comdlg32.dll"})
            EXPECT_NE(0, lstrcmpiA(dll.c_str(), later)) << dll << " is loaded at start";
    RunningProgram program("fx_recorder.dll");
    const HWND window = program.WaitForWindow("TForm1");
    ASSERT_NE(nullptr, window);
    PostMessageA(forms::FindControl(window, "Button2"), BM_CLICK, 0, 0);  // "DLLSendMessage"
    PostMessageA(forms::FindControl(window, "Button4"), BM_CLICK, 0, 0);  // "Plugin laden"
    const HWND dialog = program.WaitForWindow("#32770");
    ASSERT_NE(nullptr, dialog);
    EXPECT_NE(nullptr, GetDlgItem(dialog, 0x470)) << "the open dialog's file type list";
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_EQ((std::vector<std::string>{"DLLCreate", "DLLStart", "DLLIdentify", "DLLIdentify", "DLLShow",
                                        "DLLSendMessage", "DLLDestroy"}),
              program.LoggedCalls());
}

}  // namespace testertests
