// The recorder's life is the real plugin's: it loads it when it is loaded,
// cuts its own exports to the plugin's, and unloads it when it is unloaded,
// each step a line of the session.
#include <windows.h>

#include <set>

#include <zephyra/runtimeunload.hpp>

#include "exportcut.h"
#include "realplugin.h"
#include "sessionlog.h"
#include "userwork.h"

namespace {

BOOL Attach(HMODULE self) noexcept {
    using namespace recorder;
    try {
        std::string real = RealPluginPath(self);
        OpenSessionLog(SessionPath(self), real);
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
        const std::set<std::string> keep(Real().exports.begin(), Real().exports.end());
        if (!KeepOnlyExports(self, keep)) WriteComment("the recorder's export table could not be cut to the plugin's");
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

void Detach(LPVOID reserved) noexcept {
    using namespace recorder;
    // At process end other threads are gone and no window work belongs
    // here: the session only gets its end line.
    if (reserved == nullptr) {
        WriteEvent("unload");
        SetPluginInLoader(true);
        UnloadRealPlugin();
        SetPluginInLoader(false);
        StopWatchingUser();
    }
    CloseSessionLog();
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    BOOL result = TRUE;
    if (reason == DLL_PROCESS_ATTACH) result = Attach(self);
    if (reason == DLL_PROCESS_DETACH) Detach(reserved);
    zephyra::ReleaseRuntimeAtUnload(reason, reserved);
    return result;
}
