// Group "failures": messages whose Data1 has no form the plugin needs. The
// plugin may fail them, but only as a platform exception: a C++ exception
// that leaves the entry point ends the host (the runtime cannot catch it
// across modules), and a fault is a crash. The plugin's release of its
// adopted values must run on the way out as well.
#include "plugincheck/harness/callimages.h"
#include "groupstate.h"
#include "plugincheck/contract/testvalues.h"

namespace plugincheck {

namespace {

struct FailuresState : HostedState {
    explicit FailuresState(const ChildOptions& o) : HostedState(o) {}
    TestValues values;
};

Verdict PlatformExceptions(FailuresState& s) {
    std::string problem = Prepare(s);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    if (!s.library.Has(Entry::DLLSendMessage)) return MakeVerdict(CheckStatus::Skipped, "DLLSendMessage is not exported");
    int raised = 0, returned = 0;
    std::string problems;
    for (const MessageCase& c : FailingMessages()) {
        MessageSendOutcome sent = SendCase(s.library, s.log, s.values, c);
        for (const std::string& p : sent.blockProblems) AppendItem(problems, p + " (the release must run on the way out too)");
        for (const std::string& p : sent.arrayProblems) AppendItem(problems, p);
        if (sent.outcome.returned)
            ++returned;
        else if (IsFaultCode(sent.outcome.failure.code))
            AppendItem(problems, DescribeMessage(c) + " crashed: " + DescribeCallOutcome(sent.outcome));
        else
            ++raised;
    }
    std::string figure = std::to_string(FailingMessages().size()) + " calls: " + std::to_string(raised) +
                         " platform exceptions, " + std::to_string(returned) + " returned";
    if (!problems.empty()) return MakeVerdict(CheckStatus::Fail, problems, figure);
    return MakeVerdict(CheckStatus::Pass, "every failure left as a platform exception", figure);
}

constexpr CheckRow<FailuresState> kFailuresRows[] = {
    {"failures-as-platform-exceptions", "a call that fails leaves the entry point as a platform exception, never as a C++ exception or a fault",
     "the contract has no error codes: a host's guard catches a platform (structured) exception; a C++ exception "
     "that leaves the DLL cannot be caught there and ends the host, and a fault is a crash",
     "run every entry point's body under `zephyra::AtBoundary`, which turns a C++ exception into the kit's "
     "platform exception; in C call `KitRaiseFailure` last, after releasing what you hold",
     "", &PlatformExceptions},
};

}  // namespace

const CheckGroup& FailuresGroup() { return GroupOfRows<kFailuresRows>("failures"); }

}  // namespace plugincheck
