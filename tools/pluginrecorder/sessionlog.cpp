#include "sessionlog.h"

#include <windows.h>

#include "sessionfile/sessionfile.h"
#include "sessionfile/sessiontext.h"
#include "sessionfile/x87control.h"

namespace recorder {

namespace {

HANDLE g_file = INVALID_HANDLE_VALUE;
CRITICAL_SECTION g_lock;
LARGE_INTEGER g_start, g_frequency;

void WriteLine(const std::string& line) noexcept {
    EnterCriticalSection(&g_lock);
    if (g_file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(g_file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    LeaveCriticalSection(&g_lock);
}

double MillisecondsSinceStart() noexcept {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - g_start.QuadPart) * 1000.0 / static_cast<double>(g_frequency.QuadPart);
}

}  // namespace

bool OpenSessionLog(const std::string& path, const std::string& plugin) {
    InitializeCriticalSection(&g_lock);
    QueryPerformanceFrequency(&g_frequency);
    QueryPerformanceCounter(&g_start);
    g_file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (g_file == INVALID_HANDLE_VALUE) return false;
    char host[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, host, MAX_PATH);
    std::string head = std::string(session::kMagic) + " " + std::to_string(session::kVersion) + "\n";
    head += "# recorded by pluginrecorder in " + session::Quoted(host) + "\n";
    head += "plugin " + session::Quoted(plugin) + "\n";
    WriteLine(head);
    return true;
}

void WriteExports(const std::vector<std::string>& exports) noexcept {
    try {
        std::string line = "exports";
        for (const std::string& name : exports) line += " " + name;
        WriteLine(line + "\n");
    } catch (...) {
    }
}

void WriteEvent(const std::string& body) noexcept {
    try {
        WriteLine(session::EventPrefix(MillisecondsSinceStart(), GetCurrentThreadId(), session::ReadControlWord()) + body +
                  "\n");
    } catch (...) {
        // No memory for the line: the host's call goes on all the same.
    }
}

void WriteComment(const std::string& text) noexcept {
    try {
        WriteLine("# " + text + "\n");
    } catch (...) {
    }
}

void CloseSessionLog() noexcept {
    if (g_file == INVALID_HANDLE_VALUE) return;
    WriteLine("end\n");
    EnterCriticalSection(&g_lock);
    CloseHandle(g_file);
    g_file = INVALID_HANDLE_VALUE;
    LeaveCriticalSection(&g_lock);
}

}  // namespace recorder
