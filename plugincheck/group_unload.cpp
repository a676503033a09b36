// Group "unload": what a plugin leaves in the host's process once it is
// gone. Loading and releasing the same library many times (a host that
// scans its plugin folder, a user who loads and closes all day) must leave
// the process as it was: no memory, and after a whole road no window,
// window class, timer or thread of the plugin.
#include <algorithm>

#include "boundary.h"
#include "createandstart.h"
#include "groupstate.h"
#include "messagepump.h"
#include "processfacts.h"
#include "recordinghost.h"

namespace plugincheck {

namespace {

constexpr int kWarmUpCycles = 1;
constexpr int kMeasuredCycles = 20;
constexpr long long kAllowedGrowth = 16 * 1024;  // page-granular noise of the loader, well below one leaked block a load
constexpr DWORD kAfterUnloadMs = 120;

struct UnloadState : GroupState {
    explicit UnloadState(const ChildOptions& o) : GroupState(o) {}
    RecordingHost host;
};

bool LoadUnloadCycles(UnloadState& s, int cycles) {
    for (int i = 0; i < cycles; ++i) {
        if (!LoadAnnounced(s.library, s.options.plugin, s.loadError)) return false;
        UnloadAnnounced(s.library);
    }
    return true;
}

Verdict LoadUnloadFlat(UnloadState& s) {
    if (!LoadUnloadCycles(s, kWarmUpCycles)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    long long before = static_cast<long long>(CommittedPrivateBytes());
    if (!LoadUnloadCycles(s, kMeasuredCycles)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    long long growth = static_cast<long long>(CommittedPrivateBytes()) - before;
    std::string figure = std::to_string(growth) + " bytes over " + std::to_string(kMeasuredCycles) +
                         " load/unload cycles after " + std::to_string(kWarmUpCycles) + " warm-up, " +
                         std::to_string(growth / kMeasuredCycles) + " per cycle";
    if (growth > kAllowedGrowth)
        return MakeVerdict(CheckStatus::Fail,
                           "each LoadLibrary/FreeLibrary leaves about " + std::to_string(growth / kMeasuredCycles) +
                               " bytes of private memory behind: release at DLL_PROCESS_DETACH (lpReserved null) "
                               "what loading allocates (static objects, a private heap, runtime state)",
                           figure);
    return MakeVerdict(CheckStatus::Pass, "private memory flat within " + std::to_string(kAllowedGrowth / 1024) + " KB",
                       figure);
}

// The classes of the plugin's windows while it is loaded: those registered
// with the plugin's module.
std::vector<std::string> PluginClasses(const std::set<HWND>& windows, HMODULE module) {
    std::vector<std::string> classes;
    for (HWND window : windows) {
        std::string name = ClassNameOf(window);
        if (reinterpret_cast<HMODULE>(GetClassLongPtrA(window, GCLP_HMODULE)) == module &&
            std::find(classes.begin(), classes.end(), name) == classes.end())
            classes.push_back(name);
    }
    return classes;
}

// After the unload: serves the thread's messages for a while, counting the
// timer messages (the checker sets no timer) and catching a fault of code
// that is no longer there (a hook or a timer procedure of the plugin).
struct AfterUnload {
    int timerMessages = 0;
    bool faulted = false;
    CallFailure failure;
};

AfterUnload ServeAfterUnload() {
    AfterUnload after;
    DWORD start = GetTickCount();
    after.faulted = !Guarded(
        [&] {
            do {
                MSG msg;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    if (msg.message == WM_TIMER) ++after.timerMessages;
                    DispatchMessageA(&msg);
                }
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            } while (GetTickCount() - start < kAfterUnloadMs);
        },
        after.failure);
    return after;
}

template <class Set>
Set Added(const Set& now, const Set& before) {
    Set added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    return added;
}

Verdict NothingLeft(UnloadState& s) {
    std::set<DWORD> threadsBefore = ThreadsOfProcess();
    std::set<HWND> windowsBefore = WindowsOfProcess();
    if (!Ready(s)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    HMODULE module = s.library.module();
    std::string problem = CreateAndStart(s.library, s.log, s.host);
    if (problem.empty() && s.library.Has(Entry::DLLShow)) {
        CallOutcome shown = s.log.Call(s.library, Entry::DLLShow);
        if (!shown.returned) problem = FailedCall("DLLShow", shown);
    }
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, "the road before the unload failed: " + problem);
    PumpMessages(20);
    std::vector<std::string> classes = PluginClasses(Added(WindowsOfProcess(), windowsBefore), module);
    Entry destroy = s.library.DestroyEntry();
    if (s.library.Has(destroy)) s.log.Call(s.library, destroy);
    s.host.SetDestroyed(true);
    UnloadAnnounced(s.library);
    AfterUnload after = ServeAfterUnload();

    std::vector<std::string> left;
    size_t windows = Added(WindowsOfProcess(), windowsBefore).size();
    if (windows) left.push_back(std::to_string(windows) + " window(s): destroy them at DLLDestroy or at the unload");
    for (const std::string& name : classes) {
        WNDCLASSEXA info = {};
        info.cbSize = sizeof info;
        if (GetClassInfoExA(module, name.c_str(), &info))
            left.push_back("window class \"" + name + "\": UnregisterClass it at DLL_PROCESS_DETACH");
    }
    if (after.timerMessages)
        left.push_back("a timer (" + std::to_string(after.timerMessages) + " WM_TIMER in " +
                       std::to_string(kAfterUnloadMs) + " ms): KillTimer it at DLLDestroy");
    size_t threads = Added(ThreadsOfProcess(), threadsBefore).size();
    if (threads) left.push_back(std::to_string(threads) + " thread(s) still running: end and wait for them at DLLDestroy");
    if (after.faulted)
        left.push_back("a message ran into the unloaded library (" + after.failure.text +
                       "): a hook or timer procedure of the plugin is still installed");
    std::string figure = std::to_string(classes.size()) + " window classes of the plugin looked up, " +
                         std::to_string(kAfterUnloadMs) + " ms of messages after the unload";
    if (!left.empty()) {
        std::string list;
        for (const std::string& item : left) AppendItem(list, item);
        return MakeVerdict(CheckStatus::Fail, "after DLLDestroy and FreeLibrary the plugin left " + list, figure);
    }
    return MakeVerdict(CheckStatus::Pass, "no window, window class, timer or thread left", figure);
}

constexpr CheckRow<UnloadState> kRows[] = {
    {"load-unload-flat", "private memory stays flat over repeated LoadLibrary/FreeLibrary cycles of the plugin", "",
     &LoadUnloadFlat},
    {"nothing-left-after-unload",
     "after DLLCreate, DLLShow, DLLDestroy and FreeLibrary no window, window class, timer or thread of the plugin is left",
     "", &NothingLeft},
};

void RunUnloadGroup(const ChildOptions& options) {
    UnloadState state(options);
    RunRowsInChild(kRows, state, options);
}

}  // namespace

const CheckGroup& UnloadGroup() {
    static const CheckGroup group = MakeGroup("unload", kRows, &RunUnloadGroup);
    return group;
}

}  // namespace plugincheck
