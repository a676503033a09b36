#include "sessionreplay.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>

#include <zephyra/messagevalue.h>

#include "plugincheck/desktop/boxwatch.h"
#include "sessionfile/entrytable.h"
#include "callguard/guardedcall.h"
#include "guidbinding.h"
#include "plugincheck/desktop/messagepump.h"
#include "replayargs.h"
#include "sessionfile/sessionlines.h"
#include "sessionfile/sessiontext.h"
#include "probes/stackprobe.h"
#include "useraction.h"
#include "sessionfile/x87control.h"

namespace plugincheck {

namespace {

bool IsHostEvent(const session::Event& event) {
    return event.kind == "load" || event.kind == "unload" || event.kind == "call" || event.kind == "user";
}

// Raised by a host callback: the host's doing, which the replay's callbacks do not repeat.
bool IsPluginSide(const session::Event& event) {
    if (event.kind == "raised") return event.args[0].compare(0, 8, "Callback") != 0;
    return event.kind == "back" || event.kind == "callback" || event.kind == "box";
}

int EntryIndex(const std::string& name) {
    for (int i = 0; i < session::kEntryCount; ++i)
        if (name == session::Entry(i).name) return i;
    return -1;
}

// What the replay's callbacks write to and answer from; one replay at a time.
struct ReplayHost {
    std::vector<std::string>* lines = nullptr;
    std::deque<int> answers;  // CallbackSetDLLValue's, in the recorded order
    std::vector<std::string>* breaches = nullptr;
    std::string where;        // "line N (event)" of the host event in play
    bool destroyed = false;   // from DLLDestroy's return until the next DLLCreate
};
ReplayHost g_host;

void Breach(const std::string& what) {
    if (g_host.breaches) g_host.breaches->push_back(g_host.where + ": " + what);
}

void Tell(int callback, const uint32_t* words) noexcept {
    try {
        if (g_host.lines) g_host.lines->push_back(session::CallbackLine(callback, words));
        if (g_host.destroyed) Breach(std::string(session::CallbackName(callback)) + " after DLLDestroy had returned");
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
}

const HostCallbacks kCallbacks = {&TellSetDLLValues, &TellGetDLLValueEvent, &TellGetDLLNames, &TellSetDLLValue, &TellSendMessageToHost};

class Player {
public:
    Player(const std::string& plugin) : plugin_(plugin) {}
    ~Player() {
        if (module_) FreeLibrary(module_);
    }

    void Do(const session::Event& event, std::vector<std::string>& lines) {
        std::vector<std::string> tokens;
        for (const std::string& arg : event.args) tokens.push_back(binding.Translated(arg));
        g_host.where = "line " + std::to_string(event.line) + " (" + event.Body() + ")";
        if (event.kind == "load") {
            g_host.destroyed = false;
            if (module_ == nullptr) module_ = LoadLibraryA(plugin_.c_str());
            if (module_ == nullptr) lines.push_back("error: the plugin does not load");
        } else if (event.kind == "unload") {
            if (module_) FreeLibrary(module_);
            module_ = nullptr;
        } else if (event.kind == "call") {
            Call(EntryIndex(tokens[0]), std::vector<std::string>(tokens.begin() + 1, tokens.end()), event.controlWord,
                 lines);
        } else {
            std::string error;
            if (!DoUserAction(tokens, error)) lines.push_back("error: " + error);
        }
    }

    GuidBinding binding;

private:
    void Call(int entry, const std::vector<std::string>& args, unsigned controlWord, std::vector<std::string>& lines) {
        const session::EntryInfo& info = session::Entry(entry);
        const void* fn = module_ ? reinterpret_cast<const void*>(GetProcAddress(module_, info.name)) : nullptr;
        ReplayArguments arguments;
        std::string error;
        if (fn == nullptr || !arguments.Build(entry, args, kCallbacks, error)) {
            lines.push_back("error: " + (fn ? error : std::string(info.name) + " is not there to call"));
            return;
        }
        if (entry == session::kDLLCreate || entry == session::kDLLActivate) g_host.destroyed = false;
        session::Returned returned;
        unsigned own = session::ReadControlWord();
        callguard::CallFailure failure;
        bool normal = callguard::Guarded(
            [&] {
                session::LoadControlWord(controlWord);
                probes::ProbeResult probe = probes::ProbeStdcall(fn, arguments.words(), info.words);
                returned.eax = probe.eax;
                returned.removed = static_cast<uint32_t>(probe.bytesRemoved);
            },
            failure);
        session::LoadControlWord(own);
        if (normal) {
            lines.push_back(session::EntryBackLine(entry, returned));
            if (returned.removed != static_cast<uint32_t>(info.words) * 4)
                Breach(std::string(info.name) + " removed " + std::to_string(returned.removed) +
                       " bytes of arguments, the contract says " + std::to_string(info.words * 4));
            if (entry == session::kDLLDestroy || entry == session::kDLLDeactivate) g_host.destroyed = true;
        } else {
            bool carried = failure.code == KIT_EXCEPTION_CODE;
            lines.push_back(session::RaisedLine(info.name, failure.code, carried ? failure.text.data() : nullptr,
                                                carried ? failure.text.size() : 0));
            if (!carried) Breach(std::string(info.name) + " faulted: " + failure.text);
        }
        std::string counts = arguments.TextCountBreach();
        if (!counts.empty()) Breach(std::string(info.name) + ": " + counts);
    }

    std::string plugin_;
    HMODULE module_ = nullptr;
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

bool CheckEntryPoints(const session::Session& recorded, const std::string& plugin, std::string& error) {
    HMODULE module = LoadLibraryA(plugin.c_str());
    if (module == nullptr) {
        error = plugin + " does not load (system error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    std::string missing;
    for (const session::Event& event : recorded.events)
        if (event.kind == "call" && GetProcAddress(module, event.args[0].c_str()) == nullptr && missing.empty())
            missing = "line " + std::to_string(event.line) + " calls " + event.args[0] + ", which " + plugin +
                      " does not export";
    FreeLibrary(module);
    error = missing;
    return missing.empty();
}

// The first place where the plugin's answer to one host event differs.
bool Compare(const std::vector<std::string>& expected, const std::vector<std::string>& replayed, GuidBinding& binding,
             ReplayDifference& difference) {
    for (size_t i = 0; i < expected.size() || i < replayed.size(); ++i) {
        const std::string nothing = "nothing";
        const std::string& a = i < expected.size() ? expected[i] : nothing;
        const std::string& b = i < replayed.size() ? replayed[i] : nothing;
        if (i < expected.size() && i < replayed.size() && binding.Same(a, b)) continue;
        difference.recorded = a;
        difference.replayed = b;
        return false;
    }
    return true;
}

}  // namespace

bool ReplaySession(const session::Session& recorded, const std::string& plugin, SessionReplayOutcome& outcome,
                   std::string& error) {
    if (!CheckArguments(recorded, error)) return false;
    std::vector<std::string> replayed;
    // Before the first load: a plugin may open a box as it loads or unloads.
    BoxWatch boxes([&](const ClosedBox& box) { replayed.push_back("box " + session::Quoted(box.text)); });
    if (!CheckEntryPoints(recorded, plugin, error)) return false;
    replayed.clear();
    outcome = SessionReplayOutcome();
    g_host.answers.clear();
    for (const session::Event& event : recorded.events)
        if (event.kind == "answer" && event.args[0] == "CallbackSetDLLValue" && event.args.size() > 1)
            g_host.answers.push_back(std::atoi(event.args[1].c_str()));

    g_host.lines = &replayed;
    g_host.breaches = &outcome.breaches;
    g_host.destroyed = false;
    Player player(plugin);
    const std::vector<session::Event>& events = recorded.events;
    for (size_t i = 0; i < events.size(); ++i) {
        if (!IsHostEvent(events[i])) continue;
        std::vector<std::string> expected;
        for (size_t j = i + 1; j < events.size() && !IsHostEvent(events[j]); ++j)
            if (IsPluginSide(events[j])) expected.push_back(events[j].Body());
        replayed.clear();
        player.Do(events[i], replayed);
        PumpMessages(0);
        // A loader that runs the real plugin's unload after the recorder's
        // own (Wine does) leaves what the plugin does there unrecorded.
        if (events[i].kind == "unload" && expected.empty()) replayed.clear();
        ++outcome.hostEvents;
        outcome.pluginEvents += static_cast<int>(expected.size());
        ReplayDifference difference;
        if (!Compare(expected, replayed, player.binding, difference)) {
            difference.line = events[i].line;
            difference.hostEvent = events[i].Body();
            outcome.differences.push_back(difference);
        }
    }
    g_host.lines = nullptr;
    g_host.breaches = nullptr;
    return true;
}

}  // namespace plugincheck
