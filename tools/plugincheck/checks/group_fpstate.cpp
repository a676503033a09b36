// Group "fpstate": the host's floating-point state. A host built with a VCL
// toolchain runs under the x87 control word 0x1372, which unmasks invalid
// operation, division by zero and overflow; a plugin built for masked
// exceptions that meets a NaN, an infinity or a zero divisor raises a
// floating-point exception in the host's process, and one that changes a
// word and leaves it changes the host's own arithmetic. The whole road runs
// under that word, with floating-point, currency and date values in every
// message a plugin reads; every call and every turn of the message loop is
// probed, so the words it left are judged before anything puts them back.
#include "hostcontract/floatingvalues.h"
#include "hosttext/hextext.h"
#include "hostcontract/hostwords.h"
#include "hostcontract/messagecatalogue.h"
#include "probedroad.h"
#include "plugincheck/harness/callimages.h"
#include "plugincheck/harness/statewatch.h"

#include <map>

namespace plugincheck {

namespace {

// Short enough that the call, the exception and the cure fit in one reason.
constexpr const char* kMaskCure =
    "take the runtime's floating-point step: zephyra::AtBoundary around each entry point (in C "
    "KitEnterPluginCode/KitLeavePluginCode), the kit's forms around window procedures";

struct FloatingFailure {
    std::string call;
    callguard::CallFailure failure;
};

struct FpGroupState : HostedState {
    explicit FpGroupState(const ChildOptions& o) : HostedState(o) {}
    bool driven = false;
    std::vector<FloatingFailure> exceptions;  // floating-point exceptions out of calls, turns and the panel
};

void SendFloatingValues(FpGroupState& s) {
    const KitValue byte0 = ByteImage(0);
    for (const hostcontract::MessageRow& row : hostcontract::kMessageCatalogue) {
        if (!row.ToPlugin()) continue;
        for (const hostcontract::FloatingValue& value : hostcontract::FloatingValues()) {
            const std::string name = std::string(row.name) + ", " + value.name;
            s.log.Call(s.library, Entry::DLLSendMessage, SendMessageArgs(row.msg, value.image, byte0),
                       "DLLSendMessage(" + name + ", byte 0)");
            s.log.Call(s.library, Entry::DLLSendMessage, SendMessageArgs(row.msg, byte0, value.image),
                       "DLLSendMessage(" + std::string(row.name) + ", byte 0, " + value.name + ")");
        }
    }
}

void DriveRoad(FpGroupState& s) {
    if (s.driven) return;
    s.driven = true;
    const hostcontract::UnderHostFloatingWords host;
    ProbedRoad road;
    road.sendMessages = [&s] { SendFloatingValues(s); };
    if (!DriveProbedRoad(s, road)) return;
    for (const auto& [what, outcome] : road.turns)
        if (!outcome.returned && IsFloatingPointCode(outcome.failure.code)) s.exceptions.push_back({what, outcome.failure});
    for (const LoggedCall& call : s.log.calls())
        if (!call.outcome.returned && IsFloatingPointCode(call.outcome.failure.code))
            s.exceptions.push_back({call.what, call.outcome.failure});
}

Verdict JudgeFloatingState(FpGroupState& s) {
    DriveRoad(s);
    const std::string figure = std::to_string(StateWatch::probed()) + " calls probed under the x87 control word " +
                               hosttext::Hex(hostcontract::kHostX87ControlWord, 4);
    if (!s.library.loaded() && s.log.calls().empty())
        return MakeVerdict(CheckStatus::Skipped, "the plugin did not load: " + s.loadError, figure);
    std::vector<std::string> problems;
    if (!s.exceptions.empty()) {
        const FloatingFailure& first = s.exceptions.front();
        std::string others =
            s.exceptions.size() > 1 ? " (" + std::to_string(s.exceptions.size()) + " calls in all)" : std::string();
        problems.push_back(first.call + " raised a floating-point exception, \"" + first.failure.text + "\"" + others +
                           ": " + kMaskCure);
    }
    for (StateRule rule : {StateRule::X87ControlWord, StateRule::Mxcsr}) {
        std::string breach = DescribeBreach(rule);
        if (!breach.empty()) problems.push_back(breach);
    }
    if (problems.empty())
        return MakeVerdict(CheckStatus::Pass,
                           "no floating-point exception, and the x87 control word and MXCSR as the host had them "
                           "after every call",
                           figure);
    std::string reason;
    for (const std::string& problem : problems) AppendItem(reason, problem, "; ");
    return MakeVerdict(CheckStatus::Fail, reason, figure);
}

constexpr CheckRow<FpGroupState> kFpStateRows[] = {
    {"host-floating-point-state",
     "every entry point and every panel turn of the road under the host's x87 control word 0x1372, with NaN, "
     "infinities, +-1e300, denormals, a single and the currency and date extremes in every message a plugin "
     "reads: no floating-point exception, and the x87 control word and MXCSR as the host had them after every call",
     "a host built with a VCL toolchain runs under the x87 control word 0x1372, with invalid operation, division "
     "by zero and overflow unmasked: code built for masked exceptions raises a floating-point exception in the "
     "host's process, and a plugin that changes the word or MXCSR and leaves it changes the host's arithmetic",
     "take the runtime's floating-point step: each entry point's body under `zephyra::AtBoundary` and each "
     "callback under `zephyra::AtHost` (in C `KitEnterPluginCode`/`KitLeavePluginCode` and "
     "`KitEnterHostCode`/`KitLeaveHostCode`), window procedures under the kit's form layer or a "
     "`zephyra::PluginCode` scope; code that changes MXCSR loads it back (`ldmxcsr`) before returning",
     "", &JudgeFloatingState},
};

}  // namespace

const CheckGroup& FpStateGroup() { return GroupOfRows<kFpStateRows>("fpstate"); }

}  // namespace plugincheck
