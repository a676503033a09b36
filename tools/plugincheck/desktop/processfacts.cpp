#include "processfacts.h"

#include <tlhelp32.h>

#include "plugincheck/harness/hostwindow.h"

namespace plugincheck {

std::set<DWORD> ThreadsOfProcess() {
    std::set<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return threads;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) threads.insert(entry.th32ThreadID);
    CloseHandle(snapshot);
    return threads;
}

namespace {

// Windows the system makes for the host's thread itself, whenever it first
// needs them: the input method's ("Default IME", class "IME"; "MSCTFIME
// UI" and "CicMarshalWndClass" with text services) on its first focus, and
// the message window of its COM apartment ("OleMainThreadWndClass"); and
// the host's main window (hostwindow.h). No plugin makes them, and none may
// destroy them.
bool IsSystemsThreadWindow(HWND window) {
    if (window == HostMainWindow()) return true;
    std::string name = ClassNameOf(window);
    return name == "IME" || name == "MSCTFIME UI" || name == "CicMarshalWndClass" || name == "OleMainThreadWndClass";
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    if (!IsSystemsThreadWindow(window)) reinterpret_cast<std::set<HWND>*>(param)->insert(window);
    return TRUE;
}

BOOL CALLBACK CollectOwn(HWND window, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        CollectChild(window, param);
        EnumChildWindows(window, &CollectChild, param);
    }
    return TRUE;
}

}  // namespace

std::set<HWND> WindowsOfProcess() {
    std::set<HWND> windows;
    EnumWindows(&CollectOwn, reinterpret_cast<LPARAM>(&windows));
    // Message-only windows are not top-level windows: look for them by parent.
    for (HWND window = nullptr; (window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;)
        CollectOwn(window, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string ClassNameOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace plugincheck
