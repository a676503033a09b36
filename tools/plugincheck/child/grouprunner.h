// The checker's side of a check group: runs the group in a child process of
// its own (this executable in its hidden mode, childoptions.h) with a watchdog on each
// call and a limit on the whole child. When the child crashes or hangs, the
// check it was in is reported as crashed or hung and the group runs again
// without that check, so the checks after it still run.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "plugincheck/catalogue/checkresult.h"
#include "childprocess.h"
#include "groupprotocol.h"

namespace plugincheck {

struct GroupSettings {
    std::string plugin;  // full path
    DWORD timeoutMs = 30000;
    DWORD callTimeoutMs = 2000;
    bool verbose = false;
    const std::atomic<long>* boxCostMs = nullptr;  // the desktop's, as measured at the start (desktop/boxcost.h)
};

std::vector<CheckResult> RunGroupInChild(const std::string& group, const std::set<std::string>& run,
                                         const GroupSettings& settings);

// The status and reason of a child that ended without reporting its stage.
// A child whose ring header was overwritten crashed, with this reason first.
constexpr const char* kWroteOverTheChecker = "the plugin wrote over the checker's memory";
CheckStatus EndStatus(const ChildOutcome& outcome);
// The entry point (or "message loop" turn) of the outermost call that was
// open when the child ended: "DLLSendData" for "DLLSendData(1, 0, 255, ...)",
// "the message loop" for any turn of it; empty when none was.
std::string EndedIn(const ChildOutcome& outcome, const GroupReport& report);
std::string CrashReason(const ChildOutcome& outcome, DWORD timeoutMs, DWORD callTimeoutMs, const GroupReport& report);

// A check the child was to run and that has no result when the child says it
// is done: its line was lost on the way (the plugin left the child unable to
// write it, or wrote into the same stream). Reported crashed, with the first
// of the lines that were not the protocol's, never left out.
CheckResult Unreported(const std::string& name, const std::vector<std::string>& otherLines);

// The arguments of the group's child, the plugin left out, as one line.
std::string GroupRunArguments(const std::string& group, const std::set<std::string>& run, const GroupSettings& settings);

// "a,b,c"
std::string JoinNames(const std::set<std::string>& names);

}  // namespace plugincheck
