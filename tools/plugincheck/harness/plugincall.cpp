#include "plugincall.h"

#include <cstdio>

#include "plugincheck/child/groupprotocol.h"
#include "plugincheck/desktop/guiobjects.h"
#include "plugincheck/desktop/messagepump.h"
#include "plugincheck/desktop/panelcontrols.h"
#include "plugincheck/desktop/registrations.h"
#include "plugincheck/memory/sharedheaps.h"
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

CallOutcome WorkPanel(bool everyControl, ImageRange plugin) {
    return AnnouncedAndGuarded(kWorkingThePanel, plugin, [everyControl] {
        Probed(kWorkingThePanel, [everyControl] {
            PanelControls controls = FindPanelControls();
            if (!everyControl && controls.trackBars.size() > 1) controls.trackBars.resize(1);
            if (!everyControl) {
                controls.checkBoxes.clear();
                controls.pushButtons.clear();
            }
            for (HWND bar : controls.trackBars) {
                PressPanelKey(bar, VK_RIGHT);
                PressPanelKey(bar, VK_LEFT);
            }
            for (HWND box : controls.checkBoxes) {
                ::SendMessageA(box, BM_CLICK, 0, 0);
                ::SendMessageA(box, BM_CLICK, 0, 0);
            }
            // Once each, in the order of the window's children; a button that
            // the clicks before it disabled or destroyed is left alone.
            for (HWND button : controls.pushButtons)
                if (IsWindow(button) && IsWindowEnabled(button)) ::SendMessageA(button, BM_CLICK, 0, 0);
        });
        PumpMessages(0);
    });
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
}

void UnloadAnnounced(PluginLibrary& library) {
    AnnouncedCall announced("FreeLibrary");
    library.Unload();
    TakeLeftRegistrations();
}

}  // namespace plugincheck
