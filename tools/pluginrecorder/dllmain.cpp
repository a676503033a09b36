// The recorder's life is the real plugin's: it loads it when it is loaded,
// takes over its export table, and unloads it when it is unloaded, each
// step a line of the session; the session ends after the plugin's own
// unload (unloadwatch.h).
#include <windows.h>

#include <zephyra/runtimeunload.hpp>

#include "exporttable.h"
#include "hosttext/systemerror.h"
#include "realplugin.h"
#include "sessionlog.h"
#include "unloadwatch.h"
#include "userwork.h"

namespace {

// A session that cannot be written is said where someone looks (the file
// beside the recorder, the debugger's output); the host runs on without it.
void SayNoSession(HMODULE self, const std::string& session, DWORD error) {
    std::string line = "pluginrecorder: the session cannot be written to \"" + session + "\" (system error " +
                       std::to_string(error);
    const std::string text = hosttext::SystemErrorText(error, session);
    line += text.empty() ? ")" : ": " + text + ")";
    line += "; the host runs on without a recording\r\n";
    OutputDebugStringA(line.c_str());
    HANDLE notice = CreateFileA(recorder::NoticePath(self).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (notice == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(notice, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(notice);
}

BOOL Attach(HMODULE self) noexcept {
    using namespace recorder;
    try {
        std::string real = RealPluginPath(self);
        const std::string session = SessionPath(self);
        if (!OpenSessionLog(session, real)) SayNoSession(self, session, GetLastError());
        StartWatchingUser();
        WriteEvent("load");
        SetPluginInLoader(true);
        DWORD error = 0;
        bool loaded = LoadRealPlugin(real, error);
        SetPluginInLoader(false);
        if (!loaded) {
            WriteEvent("notloaded " + std::to_string(error));
            StopWatchingUser();
            CloseSessionLog();
            SetLastError(error);
            return FALSE;
        }
        WriteExports(Real().exports);
        if (!TakeOverExports(self, Real().module)) WriteComment("the recorder could not take over the plugin's export table");
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

HMODULE g_self = nullptr;

// What is left once the real plugin has unloaded: the session's end.
void Finish() {
    using namespace recorder;
    SetPluginInLoader(false);
    StopWatchingUser();
    GiveBackExports(g_self);
    CloseSessionLog();
}

void Detach(HMODULE self, LPVOID reserved) noexcept {
    using namespace recorder;
    // At process end other threads are gone and no window work belongs
    // here: the session only gets its end line.
    if (reserved != nullptr || Real().module == nullptr) {
        CloseSessionLog();
        return;
    }
    ForgetPendingTurn();
    WriteEvent("unload");
    SetPluginInLoader(true);
    g_self = self;
    HMODULE real = Real().module;
    Real().module = nullptr;
    UnloadThenFinish(self, real, &Finish);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    BOOL result = TRUE;
    if (reason == DLL_PROCESS_ATTACH) result = Attach(self);
    if (reason == DLL_PROCESS_DETACH) Detach(self, reserved);
    zephyra::ReleaseRuntimeAtUnload(reason, reserved);
    return result;
}
