// What of the host's process and thread a call into the plugin must leave as
// the host had it (hostprocessstate.h), one rule a row: each compares the
// look before the call with the look after it, says what it saw, and carries
// the cure. A change made and put back within the call breaks none. The
// rows of group "hostprocess" and every probed call read this one table.
#pragma once

#include <string>
#include <vector>

#include "hostprocessstate.h"

namespace plugincheck {

enum class HostRule {
    ExceptionFilter,
    ComApartment,
    CurrentFolder,
    DllFolder,
    Environment,
    ThreadLocale,
    CrtLocale,
    ErrorMode,
    ThreadPriority,
    ThreadAffinity,
    Console,
    Clipboard
};

struct HostRuleInfo {
    HostRule rule;
    const char* check;  // its row in group "hostprocess"
    const char* what;   // "the current folder"
    const char* kept;   // the row's reason when every call kept it
    bool (*broken)(const HostProcessState& before, const HostProcessState& after);
    // what follows `what`: "\"C:\\\", the host had \"C:\\work\""
    std::string (*seen)(const HostProcessState& before, const HostProcessState& after);
    const char* cure;
};

const std::vector<HostRuleInfo>& HostRules();
const HostRuleInfo& RuleInfo(HostRule rule);

}  // namespace plugincheck
