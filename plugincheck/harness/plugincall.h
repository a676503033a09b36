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

#include "guardedcall.h"
#include "contractentries.h"
#include "pluginlibrary.h"
#include "stackprobe.h"

namespace plugincheck {

struct CallOutcome {
    bool returned = false;  // false: a platform exception left the call
    int bytesRemoved = 0;
    uint32_t eax = 0;
    callguard::CallFailure failure;
};

// `what` names the call in a breach of the processor state (statewatch.h).
CallOutcome CallProbed(const void* fn, const hostkit::StackImage& args, const std::string& what);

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

// LoadLibrary and FreeLibrary of the plugin, announced like every call: its
// DllMain runs inside them.
bool LoadAnnounced(PluginLibrary& library, const std::string& path, std::string& error);
void UnloadAnnounced(PluginLibrary& library);

struct LoggedCall {
    Entry entry;
    std::string what;
    CallOutcome outcome;
};

// The calls of one check group, kept for the checks that judge them all
// (argument bytes, booleans). Each call is announced to the checker first,
// so a crash is reported with the call it happened in.
class CallLog {
public:
    CallOutcome Call(const PluginLibrary& library, Entry entry, const hostkit::StackImage& args, const std::string& what);
    // The same for an entry with no arguments.
    CallOutcome Call(const PluginLibrary& library, Entry entry);
    const std::vector<LoggedCall>& calls() const noexcept { return calls_; }

private:
    std::vector<LoggedCall> calls_;
};

}  // namespace plugincheck
