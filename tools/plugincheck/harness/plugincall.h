// One call into the plugin as the checker makes it: arguments pushed word by
// word by the processor-state probe (so the bytes the callee removes are
// measured, a boolean can be read from AL alone, and the registers, flags and
// chain it leaves are judged before anything puts them back), under the
// shared guard (so a platform exception, a fault included, comes back as a
// failure instead of ending the checker).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calltraces.h"
#include "callguard/guardedcall.h"
#include "plugincheck/contract/contractentries.h"
#include "faultwatch.h"
#include "plugincheck/child/groupprotocol.h"
#include "pluginlibrary.h"
#include "probes/stackprobe.h"

namespace plugincheck {

struct CallOutcome {
    bool returned = false;  // false: a platform exception left the call
    int bytesRemoved = 0;
    uint32_t eax = 0;
    probes::ProcessorState before = {}, after = {};  // the processor state the call found and left
    callguard::CallFailure failure;
};

// `what` names the call in a breach of the processor state (statewatch.h).
CallOutcome CallProbed(const void* fn, const probes::StackImage& args, const std::string& what);

// The x87's exceptions: raised in code built for masked exceptions that
// runs under a host's word that unmasks them.
bool IsFloatingPointCode(DWORD code) noexcept;
// Codes that mean the plugin crashed (a fault, a floating-point exception
// included), as opposed to an error it raised on purpose.
bool IsFaultCode(DWORD code) noexcept;
// "platform exception 0xE04B4954 \"<text>\"" for a call that did not return.
std::string DescribeCallOutcome(const CallOutcome& outcome);
// "<what> failed: " and the description.
std::string FailedCall(const std::string& what, const CallOutcome& outcome);

// "<turn> failed in the plugin's window procedure: " and the description.
std::string FailedInWindowProcedure(const std::string& turn, const CallOutcome& outcome);

// LoadLibrary and FreeLibrary of the plugin, announced like every call: its
// DllMain runs inside them. From the load to the unload the hooks and
// handlers it registers are watched (registrations.h).
bool LoadAnnounced(PluginLibrary& library, const std::string& path, std::string& error);
// Starts watching a module just loaded: the hooks and handlers it registers
// (registrations.h), the GDI and USER objects it makes (guiobjects.h), its
// calls that would end the process (processends.h), its KillTimer calls on
// the host's main window (hostwindow.h).
void WatchLoadedPlugin(HMODULE module);
void UnloadAnnounced(PluginLibrary& library);

// Runs `f`, code that reaches the plugin without calling an entry point (a
// turn of the message loop, a key on its panel), announced and guarded like
// a call: a fault in the plugin's window procedure is reported in that turn,
// also when the platform's dispatch swallowed it (faultwatch.h), and a hang
// there within the call limit.
template <class F>
CallOutcome AnnouncedAndGuarded(const std::string& what, ImageRange plugin, F&& f) noexcept {
    CallOutcome outcome;
    AnnouncedCall announced(what);
    FaultWatch watch(plugin);
    outcome.returned = callguard::Guarded(std::forward<F>(f), outcome.failure);
    if (outcome.returned && watch.seen()) {
        outcome.returned = false;
        outcome.failure = watch.failure();
    }
    return outcome;
}

// A turn of the message loop of `milliseconds`, announced and guarded;
// `timerMessages`, when given, counts the WM_TIMER messages it served.
CallOutcome TurnMessageLoop(const std::string& what, ImageRange plugin, DWORD milliseconds, int* timerMessages = nullptr);

inline constexpr const char* kWorkingThePanel = "working the plugin's panel (keys, clicks and buttons)";
// The other calls in which a user works the plugin's windows: a key or a
// click of the soak's, and a replayed session's user actions.
inline constexpr const char* kKeyOnThePanel = "a key on the plugin's panel";
inline constexpr const char* kClickOnThePanel = "a click on the plugin's panel";
inline constexpr const char* kUsersWork = "the user's work";

// What working the panel came to: the outcome of the first step that
// failed, or of the last, and that step's turn ("working the plugin's panel
// (...): track bar 2 (0..20) at position 10").
struct PanelWork {
    CallOutcome outcome;
    std::string turn;
};

// Works the controls of the plugin's windows, each control in a step of its
// own, announced and guarded like a call (a failing callback may leave a
// window procedure as a platform exception) and probed (the plugin's window
// procedures run in it): every track bar over its range (panelcontrols.h),
// every check box on and off again, every push button once. Without
// `everyControl`, only the first track bar a line either way. A failure
// ends the work, named with the control and the position.
PanelWork WorkPanel(bool everyControl, ImageRange plugin);
// The step of the panel's work in progress ("track bar 1 (0..1000) at
// position 1000"), or empty outside it: for judgements made in a callback.
const std::string& PanelStepInProgress() noexcept;

struct LoggedCall {
    Entry entry;
    std::string what;
    CallOutcome outcome;
    CallTraces traces;
};

// The calls of one check group, kept for the checks that judge them all
// (argument bytes, booleans, the stack, the thread's queue). Each call is
// announced to the checker first, so a crash is reported with the call it
// happened in.
class CallLog {
public:
    CallOutcome Call(const PluginLibrary& library, Entry entry, const probes::StackImage& args, const std::string& what);
    // The same for an entry with no arguments.
    CallOutcome Call(const PluginLibrary& library, Entry entry);
    const std::vector<LoggedCall>& calls() const noexcept { return calls_; }

private:
    std::vector<LoggedCall> calls_;
    StackDepth stack_;
};

}  // namespace plugincheck
