#include "plugincall.h"

#include <commctrl.h>

#include <cstdio>

#include "plugincheck/child/groupprotocol.h"
#include "plugincheck/desktop/guiobjects.h"
#include "plugincheck/desktop/messagepump.h"
#include "plugincheck/desktop/panelcontrols.h"
#include "plugincheck/desktop/registrations.h"
#include "plugincheck/memory/sharedheaps.h"
#include "hostwindow.h"
#include "processends.h"
#include "statewatch.h"

namespace plugincheck {

CallOutcome CallProbed(const void* fn, const probes::StackImage& args, const std::string& what) {
    CallOutcome outcome;
    probes::StateProbe probe = {};
    probes::ProbeMark mark = probes::ProbesInProgress();
    HostWatch::Begin();
    outcome.returned = callguard::Guarded([&] { probe = args.ProbeState(fn); }, outcome.failure);
    EndOnBrokenSharedHeap();  // first: the looks below allocate
    HostWatch::Judge(what);  // a failed call's leftovers are its own too
    if (!outcome.returned) {
        probes::ResumeProbesAt(mark);  // the failure left the probe before its end
        return outcome;
    }
    StateWatch::Judge(what, probe);
    outcome.bytesRemoved = probe.bytesRemoved;
    outcome.eax = probe.eax;
    outcome.before = probe.before;
    outcome.after = probe.after;
    return outcome;
}

bool IsFloatingPointCode(DWORD code) noexcept {
    return code >= EXCEPTION_FLT_DENORMAL_OPERAND && code <= EXCEPTION_FLT_UNDERFLOW;
}

bool IsFaultCode(DWORD code) noexcept {
    if (IsFloatingPointCode(code)) return true;
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_GUARD_PAGE:
    case 0xC0000374:  // heap corruption
    case 0xC0000409:  // stack buffer overrun
        return true;
    default:
        return false;
    }
}

std::string DescribeCallOutcome(const CallOutcome& outcome) {
    char code[48];
    std::snprintf(code, sizeof code, "%s 0x%08lX", IsFaultCode(outcome.failure.code) ? "fault" : "platform exception",
                  static_cast<unsigned long>(outcome.failure.code));
    // The kit's exceptions carry the plugin's own text; for every other one
    // the platform's facts are told in English (the German text is the host's).
    std::string text = outcome.failure.facts.carriesText ? outcome.failure.text
                                                         : callguard::DescribePlatformFailureInEnglish(outcome.failure.facts);
    return text.empty() ? code : std::string(code) + " \"" + text + "\"";
}

std::string FailedCall(const std::string& what, const CallOutcome& outcome) {
    return what + " failed: " + DescribeCallOutcome(outcome);
}

std::string FailedInWindowProcedure(const std::string& turn, const CallOutcome& outcome) {
    return turn + " failed in the plugin's window procedure: " + DescribeCallOutcome(outcome) +
           "; a window procedure catches what it raises, and never touches what is gone";
}

CallOutcome CallLog::Call(const PluginLibrary& library, Entry entry, const probes::StackImage& args, const std::string& what) {
    CallOutcome outcome;
    CallTraces traces;
    {
        AnnouncedCall announced(what);
        volatile char frame = 0;
        stack_.Arm(const_cast<const char*>(&frame));
        outcome = CallProbed(library.Address(entry), args, what);
        traces.stackUsed = stack_.Used();
    }
    traces.threadMessages = TakeThreadMessages();
    calls_.push_back({entry, what, outcome, traces});
    return outcome;
}

CallOutcome CallLog::Call(const PluginLibrary& library, Entry entry) {
    return Call(library, entry, probes::StackImage(), InfoOf(entry).name);
}

CallOutcome TurnMessageLoop(const std::string& what, ImageRange plugin, DWORD milliseconds, int* timerMessages) {
    return AnnouncedAndGuarded(what, plugin, [&] { PumpMessages(milliseconds, timerMessages); });
}

namespace {

std::string panelStep;

// One step of the panel's work: a control, announced, guarded and probed as
// one call; `act` notes the position it is at in `panelStep`.
template <class Act>
void WorkStep(PanelWork& work, ImageRange plugin, const std::string& control, Act&& act) {
    if (!work.outcome.returned) return;
    std::string turn = std::string(kWorkingThePanel) + ": " + control;
    work.outcome = AnnouncedAndGuarded(turn, plugin, [&] { Probed(turn, [&] { act(); }); });
    if (!work.outcome.returned) work.turn = "working the plugin's panel: " + panelStep;
    panelStep.clear();
}

}  // namespace

const std::string& PanelStepInProgress() noexcept { return panelStep; }

PanelWork WorkPanel(bool everyControl, ImageRange plugin) {
    PanelWork work{{}, kWorkingThePanel};
    work.outcome.returned = true;
    PanelControls controls = FindPanelControls();
    if (!everyControl) {
        if (!controls.trackBars.empty()) {
            HWND bar = controls.trackBars.front();
            WorkStep(work, plugin, TrackBarName(bar, 0), [&] {
                panelStep = TrackBarName(bar, 0) + " a line either way";
                PressPanelKey(bar, VK_RIGHT);
                PressPanelKey(bar, VK_LEFT);
            });
        }
    } else {
        for (size_t i = 0; i < controls.trackBars.size(); ++i) {
            HWND bar = controls.trackBars[i];
            if (!IsWindow(bar)) continue;
            const std::string name = TrackBarName(bar, i);
            const int low = static_cast<int>(::SendMessageA(bar, TBM_GETRANGEMIN, 0, 0));
            const int high = static_cast<int>(::SendMessageA(bar, TBM_GETRANGEMAX, 0, 0));
            WorkStep(work, plugin, name, [&] {
                for (int position : TrackBarPositions(low, high)) {
                    if (!IsWindow(bar)) break;
                    panelStep = name + " moved to position " + std::to_string(position);
                    MoveTrackBarTo(bar, position);
                }
            });
        }
        for (size_t i = 0; i < controls.checkBoxes.size(); ++i) {
            HWND box = controls.checkBoxes[i];
            if (!IsWindow(box)) continue;
            const std::string name = ButtonName("check box", box, i);
            WorkStep(work, plugin, name, [&] {
                for (const char* way : {"clicked once", "clicked back"}) {
                    panelStep = name + " " + way;
                    ::SendMessageA(box, BM_CLICK, 0, 0);
                }
            });
        }
        // Once each, in the order of the window's children; a button that
        // the clicks before it disabled or destroyed is left alone.
        for (size_t i = 0; i < controls.pushButtons.size(); ++i) {
            HWND button = controls.pushButtons[i];
            if (!IsWindow(button) || !IsWindowEnabled(button)) continue;
            const std::string name = ButtonName("push button", button, i);
            WorkStep(work, plugin, name, [&] {
                panelStep = name + " clicked";
                ::SendMessageA(button, BM_CLICK, 0, 0);
            });
        }
    }
    if (work.outcome.returned) work.outcome = AnnouncedAndGuarded(kWorkingThePanel, plugin, [] { PumpMessages(0); });
    return work;
}

bool LoadAnnounced(PluginLibrary& library, const std::string& path, std::string& error) {
    AnnouncedCall announced("LoadLibrary");
    if (!library.Load(path, error)) return false;
    WatchLoadedPlugin(library.module());
    return true;
}

void WatchLoadedPlugin(HMODULE module) {
    WatchRegistrations(module);
    WatchProcessEnds(module);
    WatchGuiObjects(module);
    WatchHostTimerKills(module);
}

void UnloadAnnounced(PluginLibrary& library) {
    AnnouncedCall announced("FreeLibrary");
    library.Unload();
    TakeLeftRegistrations();
}

}  // namespace plugincheck
