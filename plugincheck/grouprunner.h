// The checker's side of a check group: runs the group in a child process of
// its own (this executable, hidden argument --group), with a time limit. When
// the child crashes or hangs, the check it was in is reported as crashed and
// the group runs again without that check, so the checks after it still run.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "checkresult.h"

struct GroupSettings {
    std::string plugin;  // full path
    DWORD timeoutMs = 30000;
    std::vector<std::string> extraArguments;  // passed on to the child
};

std::vector<CheckResult> RunGroupInChild(const std::string& group, const GroupSettings& settings);

// The reason given for a child that ended without reporting its stage.
std::string CrashReason(bool timedOut, DWORD exitCode, DWORD timeoutMs, const std::string& lastCall,
                        const std::vector<std::string>& otherLines);
