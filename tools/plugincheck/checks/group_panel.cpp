// Group "panel": the plugin's side of the conversation. Its panel is shown
// and worked as a user would (every track bar over its range, every check box
// both ways, every push button); every message it sends must keep to the
// catalogue, its kinds and Data1's range. Then the
// checker's callbacks fail for a while, as a host's may, and the plugin must
// go on working once they answer again.
#include "plugincheck/harness/callimages.h"
#include "groupstate.h"
#include "plugincheck/contract/hostmessages.h"
#include <zephyra/messagesystem.h>
#include "plugincheck/memory/nameblocks.h"

namespace plugincheck {

namespace {

struct PanelState : HostedState {
    explicit PanelState(const ChildOptions& o) : HostedState(o) {
        host.onMessage = [this](KitMsgSlot msg, const KitValue& data1, const KitValue& data2) {
            ++received;
            std::string problem = JudgeMessageToHost(msg, data1, data2);
            const std::string& step = PanelStepInProgress();
            if (!problem.empty()) problems.push_back(step.empty() ? problem : step + ": " + problem);
        };
    }
    int received = 0;
    std::vector<std::string> problems;
    bool shown = false;
};

// Shows the panel once; empty when it went through.
std::string Shown(PanelState& s) {
    std::string problem = Prepare(s);
    if (!problem.empty() || s.shown) return problem;
    s.shown = true;
    if (!s.library.Has(Entry::DLLShow)) return {};
    CallOutcome outcome = s.log.Call(s.library, Entry::DLLShow);
    return outcome.returned ? std::string() : FailedCall(InfoOf(Entry::DLLShow).name, outcome);
}

Verdict MessagesToHost(PanelState& s) {
    std::string problem = Shown(s);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    PanelWork worked = WorkPanel(true, s.library.image());
    if (!worked.outcome.returned) return MakeVerdict(CheckStatus::Fail, FailedInWindowProcedure(worked.turn, worked.outcome));
    std::string figure = std::to_string(s.received) + " CallbackSendMessage";
    if (s.received == 0) return MakeVerdict(CheckStatus::Skipped, "the plugin sent no message", figure);
    if (!s.problems.empty()) return MakeVerdict(CheckStatus::Fail, FirstOfMany(s.problems), figure);
    return MakeVerdict(CheckStatus::Pass, "every message known, in the catalogue's value kinds and ranges, reserved words 0",
                       figure);
}

// Each failure may cost the plugin an error box: a few prove the point.
constexpr int kFailingCallbacks = 2;

// What makes a plugin call back: its panel, a message and a channel.
struct Round {
    int callbacks = 0;
    std::string failedCall;  // a call that did not return (allowed while the callbacks fail)
};

Round Provoke(PanelState& s) {
    int before = s.host.calls();
    Round round;
    auto note = [&](const std::string& what, const CallOutcome& outcome) {
        if (!outcome.returned && round.failedCall.empty()) round.failedCall = FailedCall(what, outcome);
    };
    PanelWork worked = WorkPanel(false, s.library.image());
    if (!worked.outcome.returned && round.failedCall.empty())
        round.failedCall = FailedInWindowProcedure(worked.turn, worked.outcome);
    if (s.library.Has(Entry::DLLSendMessage)) {
        const char* what = "DLLSendMessage(MSG_NEW, integer 1, one-byte 0)";
        note(what, s.log.Call(s.library, Entry::DLLSendMessage, SendMessageArgs(MSG_NEW, IntegerImage(1), ByteImage(0)), what));
    }
    if (s.library.Has(Entry::DLLSendData)) {
        GuardedNameBlock name;
        const char* what = "DLLSendData(1, 0, 255, 0, \"Kanal\")";
        note(what, s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(1, 0, 255, 0, name.Counted("Kanal")), what));
    }
    round.callbacks = s.host.calls() - before;
    return round;
}

Verdict CallbackFails(PanelState& s) {
    std::string problem = Shown(s);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    s.host.FailNext(kFailingCallbacks);
    Provoke(s);
    s.host.FailNext(0);
    Round after = Provoke(s);
    std::string figure = std::to_string(s.host.failedCallbacks()) + " callbacks failed on purpose, " +
                         std::to_string(after.callbacks) + " made afterwards";
    if (s.host.failedCallbacks() == 0)
        return MakeVerdict(CheckStatus::Skipped, "the plugin made no callback that could fail", figure);
    if (!after.failedCall.empty())
        return MakeVerdict(CheckStatus::Fail, "after a callback had failed, " + after.failedCall, figure);
    if (after.callbacks == 0)
        return MakeVerdict(CheckStatus::Fail,
                           "after a callback had failed the plugin calls back no more: a state set around the "
                           "callback (a busy flag, a lock) was not put back on the way out; set it back in every path",
                           figure);
    return MakeVerdict(CheckStatus::Pass, "the plugin works on after its callbacks failed", figure);
}

constexpr CheckRow<PanelState> kPanelRows[] = {
    {"messages-to-host",
     "every message the plugin sends (its panel worked as a user would: track bars, check boxes, push buttons) has a "
     "known number, the catalogue's value "
     "kinds and zero reserved words",
     "a host reads `Data1` and `Data2` of each message in the kinds of the catalogue "
     "(`<zephyra/messagesystem.h>`): an unknown number, a number that only goes to a plugin or another kind is "
     "misread or refused",
     "send only the catalogue's numbers that go to the host, with its kinds, and build every value from 16 zero "
     "bytes with the builders (`zephyra::ScopedValue` and `zephyra::MakeIntegerValue`; in C `KitMakeIntegerValue` "
     "on a zeroed `KitValue`)",
     "", &MessagesToHost, Resource::Desktop},
    {"host-callback-fails", "a host callback that fails (a platform exception) while the plugin calls it leaves the "
                            "plugin working",
     "a host's callback may fail, and its failure comes back into the plugin as a platform exception: a busy flag "
     "or a lock set around the call and never put back leaves the plugin deaf for the rest of the session",
     "set nothing around a callback that only its normal return puts back: the host's platform exception passes "
     "the plugin's frames without running their C++ destructors, so a flag or lock reset after the call or in a "
     "destructor stays set; keep such state out of the call, or set it afresh at the next entry",
     "", &CallbackFails, Resource::Desktop},
};

}  // namespace

const CheckGroup& PanelGroup() { return GroupOfRows<kPanelRows>("panel"); }

}  // namespace plugincheck
