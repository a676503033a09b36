// Group "failures": messages whose Data1 has no form the plugin needs. The
// plugin may fail them, but only as a platform exception: a C++ exception
// that leaves the entry point ends the host (the runtime cannot catch it
// across modules), and a fault is a crash. The plugin's release of its
// adopted values must run on the way out as well.
#include "callimages.h"
#include "createandstart.h"
#include "groupstate.h"
#include "recordinghost.h"
#include "testvalues.h"

namespace {

struct FailuresState : GroupState {
    explicit FailuresState(const ChildOptions& o) : GroupState(o) {}
    RecordingHost host;
    TestValues values;
};

// Loads, creates and starts the plugin; empty when all of it went through.
std::string Prepare(FailuresState& s) {
    if (!Ready(s)) return s.loadError;
    return CreateAndStart(s.library, s.log, s.host);
}

CheckResult PlatformExceptions(FailuresState& s) {
    const char* name = "failures-as-platform-exceptions";
    std::string problem = Prepare(s);
    if (!problem.empty()) return MakeResult(name, CheckStatus::Skipped, problem);
    if (!s.library.Has(Entry::DLLSendMessage)) return MakeResult(name, CheckStatus::Skipped, "DLLSendMessage is not exported");
    int raised = 0, returned = 0;
    std::string problems;
    for (const MessageCase& c : FailingMessages()) {
        SentMessage sent = SendCase(s.library, s.log, s.values, c);
        for (const std::string& p : sent.blockProblems) AppendItem(problems, p + " (the release must run on the way out too)");
        if (sent.outcome.returned)
            ++returned;
        else if (IsFaultCode(sent.outcome.failure.code))
            AppendItem(problems, DescribeMessage(c) + " crashed: " + DescribeFailure(sent.outcome));
        else
            ++raised;
    }
    std::string figure = std::to_string(FailingMessages().size()) + " calls: " + std::to_string(raised) +
                         " platform exceptions, " + std::to_string(returned) + " returned";
    if (!problems.empty()) return MakeResult(name, CheckStatus::Fail, problems, figure);
    return MakeResult(name, CheckStatus::Pass, "every failure left as a platform exception", figure);
}

constexpr Stage<FailuresState> kStages[] = {
    {"failures-as-platform-exceptions", &PlatformExceptions},
};

}  // namespace

void RunFailuresGroup(const ChildOptions& options) {
    FailuresState state(options);
    RunStages(kStages, state, options);
}
