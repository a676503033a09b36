// Group "failures": messages whose Data1 has no form the plugin needs. The
// plugin may fail them, but only as a platform exception: a C++ exception
// that leaves the entry point ends the host (the runtime cannot catch it
// across modules), and a fault is a crash. The plugin's release of its
// adopted values must run on the way out as well.
#include "callimages.h"
#include "groupchild.h"
#include "recordinghost.h"
#include "testvalues.h"

namespace {

struct FailuresState {
    explicit FailuresState(const ChildOptions& o) : options(o) {}
    const ChildOptions& options;
    PluginLibrary library;
    std::string loadError;
    CallLog log;
    RecordingHost host;
    TestValues values;
};

// Creates and starts the plugin; empty when both returned.
std::string Prepare(FailuresState& s) {
    if (!s.library.Load(s.options.plugin, s.loadError)) return s.loadError;
    Entry create = s.library.CreateEntry();
    if (!s.library.Has(create)) return "neither DLLCreate nor DLLActivate is exported";
    if (!s.log.Call(s.library, create, CreateArgs(RecordingHost::Callbacks()), InfoOf(create).name).returned)
        return std::string(InfoOf(create).name) + " failed";
    if (s.library.Has(Entry::DLLStart) && !s.log.Call(s.library, Entry::DLLStart).returned) return "DLLStart failed";
    return {};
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
