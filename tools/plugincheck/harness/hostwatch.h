// Judges what every probed call into the plugin left of the host's process
// and thread (hostrules.h), as the calls come, and keeps per rule the first
// call that broke it and how many did. The state before a call is the one
// the last look found (after the call before it, or when the watch began):
// between two calls only the checker runs, and it changes none of it, so
// one look a call serves as the after of one call and the before of the next.
// A rule that DLLDestroy may give back (HostRuleScope) is judged against the
// first look instead, at DLLDestroy and the unload, and names the call that
// made the change it still sees.
#pragma once

#include <functional>
#include <string>

#include "plugincheck/catalogue/checkresult.h"
#include "hostrules.h"

namespace plugincheck {

struct HostBreach {
    std::string call;  // the first call that broke the rule
    HostProcessState before, after;
    long long calls = 0;  // how many did
    std::string stillAfter;  // a rule given back by DLLDestroy: the call after which it still was not
};

class HostWatch {
public:
    // Takes the first look, the host's state as it set it up, unless one was
    // taken; every probed call does this before it runs.
    static void Begin();
    // Looks again after `call` and judges the change against the last look.
    static void Judge(const std::string& call);
    // Told the first breach of each rule as it happens, as StateWatch's is.
    static void SetFirstBreachSink(std::function<void(const StateNote&)> sink);
    static const HostBreach& Breach(HostRule rule);
    static long long judged() noexcept;
};

// The verdict of one rule's row over every call judged so far.
Verdict JudgeHostRule(HostRule rule);

}  // namespace plugincheck
