// Start-up time, launch to visible window: each program is started as a
// child process and timed until its window is shown, medians of seven rounds
// taken side by side (one of each per round), against an empty one-window
// program measured in the same run.
//   startupbench.exe [TESTER.exe ...]   (default: plugintester.exe)
// Each tester is timed twice: with fx_recorder.dll (a plugin that shows
// nothing: to the tester's window) and with demoplugin.dll (to the panel,
// its notices confirmed as soon as they show).
#include "processwatch/bestofrounds.h"
#include "sidebyside.h"

#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr DWORD kTimeoutMs = 20000;

struct Subject {
    std::string label;
    std::string commandLine;
    std::string shownCaption;  // the window whose showing ends the timing
    std::vector<double> milliseconds;
};

struct Watch {
    DWORD processId;
    const std::string* caption;
    std::set<HWND>* confirmed;
    bool shown = false;
};

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Confirms every message box of the child at once; notes the awaited window.
BOOL CALLBACK Inspect(HWND window, LPARAM context) {
    Watch& watch = *reinterpret_cast<Watch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != watch.processId || !IsWindowVisible(window)) return TRUE;
    char windowClass[16] = {};
    GetClassNameA(window, windowClass, sizeof windowClass);
    if (std::string(windowClass) == "#32770") {
        if (watch.confirmed->insert(window).second) PostMessageA(window, WM_COMMAND, IDOK, 0);
    } else if (TextOf(window) == *watch.caption) {
        watch.shown = true;
    }
    return TRUE;
}

// Milliseconds from CreateProcess to the awaited window shown; -1 on failure.
double TimeOneStart(const Subject& subject) {
    std::string commandLine = subject.commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const double start = MillisecondsNow();
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    std::set<HWND> confirmed;
    Watch watch{process.dwProcessId, &subject.shownCaption, &confirmed};
    double elapsed = -1;
    while (MillisecondsNow() - start < kTimeoutMs) {
        EnumWindows(Inspect, reinterpret_cast<LPARAM>(&watch));
        if (watch.shown) {
            elapsed = MillisecondsNow() - start;
            break;
        }
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, kTimeoutMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> testers;
    for (int i = 1; i < argc; ++i) testers.push_back(argv[i]);
    if (testers.empty()) testers.push_back("plugintester.exe");

    std::vector<Subject> subjects = {{"empty one-window program", "emptywindow.exe", "Leeres Fenster", {}}};
    for (const std::string& tester : testers) {
        subjects.push_back({tester + " fx_recorder.dll", "\"" + tester + "\" fx_recorder.dll",
                            "ZEPHYRA2012 Plugintester", {}});
        subjects.push_back({tester + " demoplugin.dll (panel)", "\"" + tester + "\" demoplugin.dll",
                            "Kontrollpanel", {}});
    }

    const bool timed = TimeInRounds(subjects, kRounds, [](const Subject& subject) {
        const double ms = TimeOneStart(subject);
        if (ms < 0) std::printf("%s: no window within %lu ms\n", subject.label.c_str(), kTimeoutMs);
        return ms;
    });
    if (!timed) return 1;

    std::printf("Start-up, launch to visible window, median of %d rounds side by side:\n", kRounds);
    PrintAgainst(subjects, subjects[0]);
    return 0;
}
