// The plugin's DllMain runs under the loader lock, inside LoadLibrary and
// FreeLibrary. A DllMain that waits there for anything that needs the lock
// itself (a thread it started, which cannot begin without it; a thread it
// ends, which cannot end; a window of another thread) waits forever. While a
// LoaderCall lasts, a thread of the checker's own looks at the host's
// thread: when it has had no processor time for kLoaderWaitMs, it is waiting,
// not working, and the child ends with the wait named instead of a bare hang.
#pragma once

#include <windows.h>

namespace plugincheck {

inline constexpr DWORD kLoaderWaitMs = 500;

// Starts the watching thread, before the first load: a thread started later
// would be one more of the process than the plugin found.
void StartLoaderWatch();

// A load or unload of the plugin as the watch sees it.
class LoaderCall {
public:
    LoaderCall() noexcept;
    ~LoaderCall();
    LoaderCall(const LoaderCall&) = delete;
    LoaderCall& operator=(const LoaderCall&) = delete;
    // Milliseconds since the call began: DllMain's time, with the loader's.
    DWORD elapsedMs() const noexcept { return GetTickCount() - start_; }

private:
    DWORD start_;
};

}  // namespace plugincheck
