#include "sessionreplay.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>

#include <zephyra/messagevalue.h>

#include "plugincheck/desktop/boxwatch.h"
#include "sessionfile/entrytable.h"
#include "guidbinding.h"
#include "plugincheck/contract/hostmessages.h"
#include "plugincheck/harness/plugincall.h"
#include "plugincheck/harness/statewatch.h"
#include "replayargs.h"
#include "sessionfile/sessionlines.h"
#include "sessionfile/sessiontext.h"
#include "useraction.h"
#include "sessionfile/x87control.h"

namespace plugincheck {

namespace {

// A gap stands for host events a flight recording dropped: nothing is
// played there, and the plugin's lines after it are not compared.
bool IsHostEvent(const session::Event& event) {
    return event.kind == "load" || event.kind == "unload" || event.kind == "call" || event.kind == "user" ||
           event.kind == "turn" || event.kind == "gap";
}

// Raised by a host callback: the host's doing, which the replay's callbacks do not repeat.
bool IsPluginSide(const session::Event& event) {
    if (event.kind == "raised") return event.args[0].compare(0, 8, "Callback") != 0;
    return event.kind == "back" || event.kind == "broke" || event.kind == "callback" || event.kind == "box";
}

int EntryIndex(const std::string& name) {
    for (int i = 0; i < session::kEntryCount; ++i)
        if (name == session::Entry(i).name) return i;
    return -1;
}

// What the replay's callbacks write to and answer from; one replay at a time.
struct ReplayHost {
    std::vector<std::string>* lines = nullptr;
    std::deque<int> answers;  // CallbackSetDLLValue's to the host event in play, in the recorded order
    std::vector<std::string>* breaches = nullptr;
    std::string where;        // "line N (event)" of the host event in play
    bool destroyed = false;   // from DLLDestroy's return until the next DLLCreate
    DWORD thread = 0;         // the host's: the one that plays the session
};
ReplayHost g_host;

void Breach(const std::string& what) {
    if (g_host.breaches) g_host.breaches->push_back(g_host.where + ": " + what);
}

void Tell(int callback, const uint32_t* words) noexcept {
    try {
        if (g_host.lines) g_host.lines->push_back(session::CallbackLine(callback, words));
        if (g_host.destroyed) Breach(std::string(session::CallbackName(callback)) + " after DLLDestroy had returned");
        if (GetCurrentThreadId() != g_host.thread)
            Breach(std::string(session::CallbackName(callback)) + " on a thread of the plugin's (" +
                   std::to_string(GetCurrentThreadId()) + "), not the host's");
    } catch (...) {
    }
}

void KIT_CALL TellSetDLLValues(int a, int b, int c, int d, int e) {
    uint32_t words[] = {uint32_t(a), uint32_t(b), uint32_t(c), uint32_t(d), uint32_t(e)};
    Tell(0, words);
}
void KIT_CALL TellGetDLLValueEvent(int a, int b) {
    uint32_t words[] = {uint32_t(a), uint32_t(b)};
    Tell(1, words);
}
void KIT_CALL TellGetDLLNames(int a, const char* name) {
    uint32_t words[] = {uint32_t(a), reinterpret_cast<uint32_t>(name)};
    Tell(2, words);
}
int KIT_CALL TellSetDLLValue(int a) {
    uint32_t words[] = {uint32_t(a)};
    Tell(3, words);
    if (g_host.answers.empty()) return 0;
    int answer = g_host.answers.front();
    g_host.answers.pop_front();
    return answer;
}
void KIT_CALL TellSendMessageToHost(KitMsgSlot msg, KitValue data1, KitValue data2) {
    uint32_t words[9];
    words[0] = msg;
    std::memcpy(words + 1, &data1, sizeof data1);
    std::memcpy(words + 5, &data2, sizeof data2);
    Tell(4, words);
    try {
        std::string problem = JudgeMessageToHost(msg, data1, data2);
        if (!problem.empty()) Breach("CallbackSendMessage off the catalogue: " + problem);
    } catch (...) {
    }
}

const HostCallbacks kCallbacks = {&TellSetDLLValues, &TellGetDLLValueEvent, &TellGetDLLNames, &TellSetDLLValue, &TellSendMessageToHost};

// "line N (EVENT)", the event cut to a length a report can quote.
std::string Where(const session::Event& event) {
    return "line " + std::to_string(event.line) + " (" + session::Clipped(event.Body()) + ")";
}

// The host's side, played through the checker's harness: every load, call,
// user action and turn of the message loop is announced with its session
// line (the watchdog names it when the plugin hangs or ends the process
// there), guarded, and probed for the processor state it leaves.
class Player {
public:
    explicit Player(const std::string& plugin) : plugin_(plugin) {}

    void Do(const session::Event& event, std::vector<std::string>& lines) {
        std::vector<std::string> tokens;
        for (const std::string& arg : event.args) tokens.push_back(binding.Translated(arg));
        g_host.where = Where(event);
        if (event.kind == "turn") return Turn();
        AnnouncedCall announced(g_host.where);
        if (event.kind == "load") {
            g_host.destroyed = false;
            std::string error;
            if (!library_.loaded() && !LoadAnnounced(library_, plugin_, error)) lines.push_back("error: the plugin does not load");
        } else if (event.kind == "unload") {
            if (library_.loaded()) UnloadAnnounced(library_);
        } else if (event.kind == "gap") {
        } else if (event.kind == "call") {
            Call(EntryIndex(tokens[0]), std::vector<std::string>(tokens.begin() + 1, tokens.end()), event.controlWord,
                 lines);
        } else {
            std::string error;
            bool done = false;
            CallOutcome outcome = AnnouncedAndGuarded(kUsersWork, library_.image(), [&] {
                Probed(std::string(kUsersWork) + " at " + g_host.where, [&] { done = DoUserAction(tokens, error); });
            });
            if (!outcome.returned)
                Breach(FailedInWindowProcedure(kUsersWork, outcome));
            else if (!done)
                lines.push_back("error: " + error);
        }
    }

    // The host's message loop where the session turned it: what the plugin
    // posted runs.
    void Turn() {
        const char* const turn = "a turn of the message loop";
        CallOutcome outcome = TurnMessageLoop(g_host.where + ": " + turn, library_.image(), 0);
        if (!outcome.returned) Breach(FailedInWindowProcedure(turn, outcome));
    }

    GuidBinding binding;

private:
    void Call(int entry, const std::vector<std::string>& args, unsigned controlWord, std::vector<std::string>& lines) {
        const session::EntryInfo& info = session::Entry(entry);
        const void* fn = library_.loaded() ? reinterpret_cast<const void*>(GetProcAddress(library_.module(), info.name)) : nullptr;
        ReplayArguments arguments;
        std::string error;
        if (fn == nullptr || !arguments.Build(entry, args, kCallbacks, error)) {
            lines.push_back("error: " + (fn ? error : std::string(info.name) + " is not there to call"));
            return;
        }
        if (entry == session::kDLLCreate || entry == session::kDLLActivate) g_host.destroyed = false;
        probes::StackImage image;
        for (int i = 0; i < info.words; ++i) image.Word(arguments.words()[i]);
        unsigned own = session::ReadControlWord();
        session::LoadControlWord(controlWord);
        CallOutcome outcome = CallProbed(fn, image, g_host.where);
        session::LoadControlWord(own);
        if (outcome.returned) {
            session::Returned returned;
            returned.eax = outcome.eax;
            returned.removed = static_cast<uint32_t>(outcome.bytesRemoved);
            lines.push_back(session::EntryBackLine(entry, returned));
            for (std::string& line : session::BrokeLines(info.name, outcome.before, outcome.after))
                lines.push_back(std::move(line));
            if (returned.removed != static_cast<uint32_t>(info.words) * 4)
                Breach(std::string(info.name) + " removed " + std::to_string(returned.removed) +
                       " bytes of arguments, the contract says " + std::to_string(info.words * 4));
            if (entry == session::kDLLDestroy || entry == session::kDLLDeactivate) g_host.destroyed = true;
        } else {
            const callguard::CallFailure& failure = outcome.failure;
            bool carried = failure.code == KIT_EXCEPTION_CODE;
            lines.push_back(session::RaisedLine(info.name, failure.code, carried ? failure.text.data() : nullptr,
                                                carried ? failure.text.size() : 0));
            if (!carried) Breach(std::string(info.name) + " faulted: " + DescribeCallOutcome(outcome));
        }
        std::string counts = arguments.TextCountBreach();
        if (!counts.empty()) Breach(std::string(info.name) + ": " + counts);
    }

    std::string plugin_;
    PluginLibrary library_;
};

// Every call's arguments and every user line's shape, before anything is
// played: a session that cannot be played whole is refused whole.
bool CheckArguments(const session::Session& recorded, std::string& error) {
    for (const session::Event& event : recorded.events) {
        ReplayArguments arguments;
        bool fits = true;
        if (event.kind == "call")
            fits = arguments.Build(EntryIndex(event.args[0]), std::vector<std::string>(event.args.begin() + 1, event.args.end()),
                                   kCallbacks, error);
        if (event.kind == "user" && !UserLineShape(event.args, error)) fits = false;
        if (!fits) {
            error = "line " + std::to_string(event.line) + ": " + error;
            return false;
        }
    }
    return true;
}

// Loaded once, announced, before anything is played: a plugin that does
// not load, or lacks an entry point the session calls, cannot play it.
bool CheckEntryPoints(const session::Session& recorded, const std::string& plugin, std::string& error) {
    PluginLibrary library;
    std::string loadError;
    if (!LoadAnnounced(library, plugin, loadError)) {
        error = plugin + " does not load: " + loadError;
        return false;
    }
    std::string missing;
    for (const session::Event& event : recorded.events)
        if (event.kind == "call" && GetProcAddress(library.module(), event.args[0].c_str()) == nullptr && missing.empty())
            missing = "line " + std::to_string(event.line) + " calls " + event.args[0] + ", which " + plugin +
                      " does not export";
    UnloadAnnounced(library);
    error = missing;
    return missing.empty();
}

// The first call that broke each rule of the processor state, as a breach
// of the contract (the call names its session line), with the rule's row;
// the row's cure is in the checker's reference.
void AddStateBreaches(std::vector<std::string>& breaches) {
    for (const StateRuleInfo& info : StateRules()) {
        const StateBreach& breach = StateWatch::Breach(info.rule);
        if (breach.calls == 0) continue;
        std::string others = breach.calls > 1 ? ", " + std::to_string(breach.calls) + " calls in all" : std::string();
        breaches.push_back(breach.call + " returned with " + info.what + " " + info.seen(breach.before, breach.after) +
                           " (" + info.check + others + ")");
    }
}

// The first place where the plugin's answer to one host event differs.
bool Compare(const std::vector<std::string>& expected, const std::vector<std::string>& replayed, GuidBinding& binding,
             ReplayDifference& difference) {
    for (size_t i = 0; i < expected.size() || i < replayed.size(); ++i) {
        const std::string nothing = "nothing";
        const std::string& a = i < expected.size() ? expected[i] : nothing;
        const std::string& b = i < replayed.size() ? replayed[i] : nothing;
        if (i < expected.size() && i < replayed.size() && binding.Same(a, b)) continue;
        difference.recorded = session::Clipped(a);
        difference.replayed = session::Clipped(b);
        return false;
    }
    return true;
}

// The answers the host gave to the CallbackSetDLLValue lines in
// [from, to), each the one its callback's answer line holds (the reader
// checked it is an integer), 0 where the session ends before the answer.
std::deque<int> AnswersOf(const std::vector<session::Event>& events, size_t from, size_t to) {
    std::deque<int> answers;
    for (size_t j = from; j < to; ++j) {
        const session::Event& event = events[j];
        if (event.kind != "callback" || event.args[0] != "CallbackSetDLLValue") continue;
        const session::Event* answer = event.end >= 0 ? &events[static_cast<size_t>(event.end)] : nullptr;
        answers.push_back(answer && answer->kind == "answer" ? std::atoi(answer->args[1].c_str()) : 0);
    }
    return answers;
}

const session::Event* NotLoaded(const session::Session& recorded) {
    for (const session::Event& event : recorded.events)
        if (event.kind == "notloaded") return &event;
    return nullptr;
}

// The recorded plugin did not load: the replay's must not either.
bool ReplayFailedLoad(const session::Event& notLoaded, const std::string& plugin, SessionReplayOutcome& outcome) {
    outcome = SessionReplayOutcome();
    outcome.hostEvents = 1;
    outcome.pluginEvents = 1;
    PluginLibrary library;
    std::string loadError;
    g_host.where = Where(notLoaded);
    AnnouncedCall announced(g_host.where);
    if (!LoadAnnounced(library, plugin, loadError)) {
        outcome.notLoaded = loadError;
        return true;
    }
    UnloadAnnounced(library);
    ReplayDifference difference;
    difference.line = notLoaded.line;
    difference.hostEvent = "load";
    difference.recorded = notLoaded.Body() + " (the recorded plugin did not load)";
    difference.replayed = "the plugin loaded";
    outcome.differences.push_back(difference);
    return true;
}

}  // namespace

bool ReplaySession(const session::Session& recorded, const std::string& plugin, SessionReplayOutcome& outcome,
                   std::string& error) {
    if (!CheckArguments(recorded, error)) return false;
    if (const session::Event* notLoaded = NotLoaded(recorded)) return ReplayFailedLoad(*notLoaded, plugin, outcome);
    std::vector<std::string> replayed;
    // Before the first load: a plugin may open a box as it loads or unloads.
    BoxWatch boxes([&](const ClosedBox& box) { replayed.push_back("box " + session::Quoted(box.text)); });
    if (!CheckEntryPoints(recorded, plugin, error)) return false;
    replayed.clear();
    outcome = SessionReplayOutcome();

    g_host.lines = &replayed;
    g_host.breaches = &outcome.breaches;
    g_host.destroyed = false;
    g_host.thread = GetCurrentThreadId();
    Player player(plugin);
    const std::vector<session::Event>& events = recorded.events;
    for (size_t i = 0; i < events.size(); ++i) {
        if (!IsHostEvent(events[i])) continue;
        std::vector<std::string> expected;
        size_t next = i + 1;
        for (; next < events.size() && !IsHostEvent(events[next]); ++next)
            if (IsPluginSide(events[next])) expected.push_back(events[next].Body());
        g_host.answers = AnswersOf(events, i + 1, next);
        replayed.clear();
        player.Do(events[i], replayed);
        // The host died during this event, or a flight recording dropped
        // what followed: the rest of the plugin's answer is not in the session.
        const bool cut = next == events.size() ? !recorded.ended : events[next].kind == "gap";
        if (cut && replayed.size() > expected.size()) replayed.resize(expected.size());
        if (events[i].kind == "gap") replayed = expected;
        ++outcome.hostEvents;
        outcome.pluginEvents += static_cast<int>(expected.size());
        ReplayDifference difference;
        if (!Compare(expected, replayed, player.binding, difference)) {
            difference.line = events[i].line;
            difference.hostEvent = session::Clipped(events[i].Body());
            outcome.differences.push_back(difference);
        }
    }
    g_host.lines = nullptr;
    g_host.breaches = nullptr;
    AddStateBreaches(outcome.breaches);
    if (!recorded.ended)
        outcome.ends = "the session ends at line " + std::to_string(recorded.lastLine) +
                       " without its end line (its host died there); played up to it";
    return true;
}

}  // namespace plugincheck
