#include "plugincall.h"

#include <cstdio>

#include "groupprotocol.h"
#include "statewatch.h"

namespace plugincheck {

CallOutcome CallProbed(const void* fn, const hostkit::StackImage& args, const std::string& what) {
    CallOutcome outcome;
    hostkit::StateProbe probe = {};
    hostkit::ProbeMark mark = hostkit::ProbesInProgress();
    outcome.returned = callguard::Guarded([&] { probe = args.ProbeState(fn); }, outcome.failure);
    if (!outcome.returned) {
        hostkit::ResumeProbesAt(mark);  // the failure left the probe before its end
        return outcome;
    }
    // Only a probe that ran to its end has a state to judge; a failed call keeps zero in
    // bytesRemoved and eax.
    StateWatch::Judge(what, probe);
    outcome.bytesRemoved = probe.bytesRemoved;
    outcome.eax = probe.eax;
    return outcome;
}

bool IsFloatingPointCode(DWORD code) noexcept {
    // The Windows codes for these lie side by side, 0xC000008D to 0xC0000093; integer division by
    // zero, 0xC0000094, falls just outside.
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
    // A code a program raises itself, such as 0xE04B4954, ends here and is told as a platform
    // exception.
    default:
        return false;
    }
}

std::string DescribeCallOutcome(const CallOutcome& outcome) {
    char code[48];
    std::snprintf(code, sizeof code, "%s 0x%08lX", IsFaultCode(outcome.failure.code) ? "fault" : "platform exception",
                  static_cast<unsigned long>(outcome.failure.code));
    return outcome.failure.text.empty() ? code : std::string(code) + " \"" + outcome.failure.text + "\"";
}

std::string FailedCall(const std::string& what, const CallOutcome& outcome) {
    return what + " failed: " + DescribeCallOutcome(outcome);
}

CallOutcome CallLog::Call(const PluginLibrary& library, Entry entry, const hostkit::StackImage& args, const std::string& what) {
    CallOutcome outcome;
    {
        AnnouncedCall announced(what);
        outcome = CallProbed(library.Address(entry), args, what);
    }
    calls_.push_back({entry, what, outcome});
    return outcome;
}

CallOutcome CallLog::Call(const PluginLibrary& library, Entry entry) {
    return Call(library, entry, hostkit::StackImage(), InfoOf(entry).name);
}

bool LoadAnnounced(PluginLibrary& library, const std::string& path, std::string& error) {
    AnnouncedCall announced("LoadLibrary");
    return library.Load(path, error);
}

void UnloadAnnounced(PluginLibrary& library) {
    AnnouncedCall announced("FreeLibrary");
    library.Unload();
}

}  // namespace plugincheck
