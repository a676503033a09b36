// Group "leftovers": after a whole road (create, show, destroy) and the
// unload, nothing of the plugin may be left in the host's process: no
// window, no window class, no timer, no thread, no message hook, vectored
// handler or timer procedure that still points into the unloaded library.
#include <algorithm>
#include <iterator>

#include "plugincheck/harness/createandstart.h"
#include "groupstate.h"
#include "plugincheck/desktop/processfacts.h"
#include "plugincheck/harness/recordinghost.h"
#include "plugincheck/desktop/registrations.h"

namespace plugincheck {

namespace {

constexpr DWORD kAfterUnloadMs = 60;

struct LeftoversState : GroupState {
    explicit LeftoversState(const ChildOptions& o) : GroupState(o) {}
    RecordingHost host;
};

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
CallOutcome ServeAfterUnload(ImageRange plugin, int& timerMessages) {
    return TurnMessageLoop(std::to_string(kAfterUnloadMs) + " ms of the message loop after FreeLibrary", plugin, kAfterUnloadMs,
                           &timerMessages);
}

template <class Set>
Set Added(const Set& now, const Set& before) {
    Set added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    return added;
}

Verdict NothingLeft(LeftoversState& s) {
    std::set<DWORD> threadsBefore = ThreadsOfProcess();
    std::set<HWND> windowsBefore = WindowsOfProcess();
    if (!Ready(s)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    HMODULE module = s.library.module();
    std::string problem = CreateAndStart(s.library, s.log, s.host);
    if (problem.empty() && s.library.Has(Entry::DLLShow)) {
        CallOutcome shown = s.log.Call(s.library, Entry::DLLShow);
        if (!shown.returned) problem = FailedCall(InfoOf(Entry::DLLShow).name, shown);
    }
    if (problem.empty()) {
        const char* turn = "20 ms of the message loop after DLLShow";
        CallOutcome turned = TurnMessageLoop(turn, s.library.image(), 20);
        if (!turned.returned) problem = FailedInWindowProcedure(turn, turned);
    }
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, "the road before the unload failed: " + problem);
    std::vector<std::string> classes = PluginClasses(Added(WindowsOfProcess(), windowsBefore), module);
    Entry destroy = s.library.DestroyEntry();
    if (s.library.Has(destroy)) s.log.Call(s.library, destroy);
    s.host.SetDestroyed(true);
    UnloadAnnounced(s.library);
    int timerMessages = 0;
    CallOutcome after = ServeAfterUnload(s.library.image(), timerMessages);

    std::vector<std::string> left;
    std::set<HWND> windows = Added(WindowsOfProcess(), windowsBefore);
    if (!windows.empty()) {
        std::string named;
        for (HWND window : windows) AppendItem(named, "\"" + ClassNameOf(window) + "\"");
        left.push_back(std::to_string(windows.size()) + " window(s) (" + named +
                       "): destroy them at the unload (DLL_PROCESS_DETACH from FreeLibrary)");
    }
    for (const std::string& name : classes) {
        WNDCLASSEXA info = {};
        info.cbSize = sizeof info;
        if (GetClassInfoExA(module, name.c_str(), &info))
            left.push_back("window class \"" + name + "\": UnregisterClass it at DLL_PROCESS_DETACH");
    }
    if (timerMessages)
        left.push_back("a timer (" + std::to_string(timerMessages) + " WM_TIMER in " +
                       std::to_string(kAfterUnloadMs) + " ms): KillTimer it at DLLDestroy");
    left.insert(left.end(), LeftAtLastUnload().begin(), LeftAtLastUnload().end());
    size_t threads = Added(ThreadsOfProcess(), threadsBefore).size();
    if (threads) left.push_back(std::to_string(threads) + " thread(s) still running: end and wait for them at DLLDestroy");
    if (!after.returned)
        left.push_back("a message ran into the unloaded library (" + DescribeCallOutcome(after) +
                       "): a hook or timer procedure of the plugin is still installed");
    std::string figure = std::to_string(classes.size()) + " window classes of the plugin looked up, " +
                         std::to_string(kAfterUnloadMs) + " ms of messages after the unload";
    if (!left.empty()) {
        std::string list;
        for (const std::string& item : left) AppendItem(list, item);
        return MakeVerdict(CheckStatus::Fail, "after DLLDestroy and FreeLibrary the plugin left " + list, figure);
    }
    return MakeVerdict(CheckStatus::Pass, "no window, window class, timer, thread, message hook or vectored handler left", figure);
}

constexpr CheckRow<LeftoversState> kLeftoversRows[] = {
    {"nothing-left-after-unload",
     "after DLLCreate, DLLShow, DLLDestroy and FreeLibrary no window, window class, timer, thread, message hook or "
     "vectored handler of the plugin is left",
     "after `FreeLibrary` the plugin's code is gone: a window, timer, hook, thread or vectored handler left behind "
     "runs code that is no longer there at its next message and ends the host; a class left makes the next load's "
     "`RegisterClass` fail",
     "at `DLLDestroy`: hide the window, `KillTimer`, `UnhookWindowsHookEx`, `RemoveVectoredExceptionHandler`, and "
     "end and wait for every thread; at `DLL_PROCESS_DETACH` with `reserved` null (a `FreeLibrary`): "
     "`DestroyWindow`, then `UnregisterClass`",
     "", &NothingLeft, Resource::Desktop},
};

}  // namespace

const CheckGroup& LeftoversGroup() { return GroupOfRows<kLeftoversRows>("leftovers"); }

}  // namespace plugincheck
