// Group "road": the road a host drives, step by step, with recording host
// callbacks: create and start, identify, show (or configure and about), send
// data and every message, destroy, unload. The calls of the whole
// road are then judged together (argument bytes, booleans, texts, the stack,
// the thread's queue, the thread of every callback, every message the plugin
// sent on the way).
#include <algorithm>
#include <climits>
#include <cstdint>

#include "callchecks.h"
#include "plugincheck/contract/hostmessages.h"
#include "plugincheck/harness/callimages.h"
#include "plugincheck/harness/createandstart.h"
#include "groupstate.h"
#include "plugincheck/memory/nameblocks.h"
#include "plugincheck/contract/pluginkind.h"
#include "plugincheck/harness/plugintexts.h"
#include "plugincheck/harness/recordinghost.h"
#include "senddatatime.h"
#include "plugincheck/contract/testvalues.h"

namespace plugincheck {

namespace {

// Long enough for a timer the plugin forgot (a few of its periods), short
// enough for a check that runs on every build.
constexpr DWORD kQuietAfterDestroyMs = 60;

struct TextRound {
    const char* when;
    TextAnswers answers;
};

struct RoadState : GroupState {
    explicit RoadState(const ChildOptions& o) : GroupState(o) {
        host.onMessage = [this](KitMsgSlot msg, const KitValue& data1, const KitValue& data2) {
            std::string problem = JudgeMessageToHost(msg, data1, data2);
            const std::string& call = CallInProgress();
            if (!problem.empty()) messageProblems.push_back(call.empty() ? problem : "during " + call + ": " + problem);
        };
    }
    RecordingHost host;
    TestValues values;
    std::vector<TextRound> textRounds;
    std::vector<std::string> blockProblems;
    std::vector<std::string> arrayProblems;
    std::vector<std::string> messageProblems;  // of the messages the plugin sent
    int textCalls = 0;
    size_t arraysLent = 0;
    PluginKind kind = PluginKind::None;
};

void AskTextsFor(RoadState& s, const char* when) {
    s.textRounds.push_back({when, AskTexts(s.library, s.log)});
}

Verdict Create(RoadState& s) {
    if (!Ready(s)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    AskTextsFor(s, "before DLLCreate");
    std::string problem = CreateAndStart(s.library, s.log, s.host);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Fail, problem);
    AskTextsFor(s, "after DLLCreate");
    std::string figure = std::string(InfoOf(s.library.CreateEntry()).name) +
                         (s.library.Has(Entry::DLLStart) ? ", DLLStart" : ", no DLLStart") + "; " +
                         std::to_string(s.host.calls()) + " callbacks";
    return MakeVerdict(CheckStatus::Pass, "created and started", figure);
}

Verdict Identify(RoadState& s) {
    TextAnswer now = AskText(s.library, s.log, Entry::DLLIdentify);
    if (!now.answered) return JudgeKindAnswer(now, {});
    s.kind = KindOf(now.text);
    const TextAnswer& before = s.textRounds.front().answers[0];
    if (before.answered && before.text != now.text)
        return MakeVerdict(CheckStatus::Fail,
                          "\"" + before.text + "\" before DLLCreate, \"" + now.text + "\" after: a host reads the kind once",
                          "\"" + now.text + "\"");
    return JudgeKindAnswer(now, "the same kind as before DLLCreate");
}

Verdict Show(RoadState& s) {
    if (s.kind == PluginKind::None) return MakeVerdict(CheckStatus::Skipped, "DLLIdentify named no plugin kind");
    std::vector<Entry> entries = s.kind == PluginKind::Program ? std::vector<Entry>{Entry::DLLShow}
                                                               : std::vector<Entry>{Entry::DLLConfigure, Entry::DLLAbout};
    if (s.library.Has(Entry::DLLIsSending)) entries.push_back(Entry::DLLIsSending);
    std::string called;
    for (Entry entry : entries) {
        if (!s.library.Has(entry)) return MakeVerdict(CheckStatus::Fail, std::string(InfoOf(entry).name) + " is not exported");
        CallOutcome outcome = s.log.Call(s.library, entry);
        if (!outcome.returned) return MakeVerdict(CheckStatus::Fail, FailedCall(InfoOf(entry).name, outcome));
        AppendItem(called, InfoOf(entry).name, ", ");
        std::string turn = std::string("20 ms of the message loop after ") + InfoOf(entry).name;
        CallOutcome turned = TurnMessageLoop(turn, s.library.image(), 20);
        if (!turned.returned) return MakeVerdict(CheckStatus::Fail, FailedInWindowProcedure(turn, turned), called);
    }
    AskTextsFor(s, "after showing");
    return MakeVerdict(CheckStatus::Pass, "returned normally", called);
}

struct DataCase {
    int address, start, end, fade;
    std::string name;
    bool raw;  // the name's first byte is 0, with bytes after it
};

Verdict SendData(RoadState& s) {
    if (!s.library.Has(Entry::DLLSendData)) return MakeVerdict(CheckStatus::Skipped, "DLLSendData is not exported");
    const DataCase cases[] = {
        {1, 0, 255, 5000, "Kanalname", false},
        {1, 100, 255, 0, "Kanalname", false},
        {512, 0, 0, 0, "", false},
        {2, 255, 0, 0, std::string(KIT_NAME_MAX_CHARS, 'A'), false},
        {3, 0, 128, 0, "Rest", true},
        {KIT_CHANNEL_COUNT, INT_MIN, INT_MAX, 0, "Grenzwerte", false},
    };
    GuardedNameBlock block;
    std::string problems;
    int lowAddress = INT_MAX, highAddress = INT_MIN;
    size_t shortest = SIZE_MAX, longest = 0;
    for (const DataCase& c : cases) {
        size_t length = c.raw ? 0 : c.name.size();  // a count of 0 is the empty name
        lowAddress = std::min(lowAddress, c.address);
        highAddress = std::max(highAddress, c.address);
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
        unsigned char raw[KIT_NAME_BLOCK_SIZE] = {0, 'R', 'e', 's', 't', 0};
        const KitNameBlock* nameArg = c.raw ? block.Raw(raw) : block.Counted(c.name);
        std::string what = "DLLSendData(" + std::to_string(c.address) + ", " + std::to_string(c.start) + ", " +
                           std::to_string(c.end) + ", " + std::to_string(c.fade) + ", " +
                           (c.raw ? "name with count 0" : "name of " + std::to_string(c.name.size()) + " characters") + ")";
        CallOutcome outcome =
            s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(c.address, c.start, c.end, c.fade, nameArg), what);
        if (!outcome.returned)
            AppendItem(problems, FailedCall(what, outcome));
        else if (!block.Unchanged())
            AppendItem(problems, what + " wrote into the caller's name block");
    }
    std::string figure = std::to_string(std::size(cases)) + " calls, addresses " + std::to_string(lowAddress) + " to " +
                         std::to_string(highAddress) + ", names of " + std::to_string(shortest) + " to " +
                         std::to_string(longest) + " characters";
    if (!problems.empty()) return MakeVerdict(CheckStatus::Fail, problems, figure);
    return MakeVerdict(CheckStatus::Pass, "every call returned normally", figure);
}

Verdict SendDataTime(RoadState& s) {
    if (!s.library.Has(Entry::DLLSendData)) return MakeVerdict(CheckStatus::Skipped, "DLLSendData is not exported");
    return JudgeSendDataTime(s.library);
}

Verdict SendMessages(RoadState& s) {
    if (!s.library.Has(Entry::DLLSendMessage)) return MakeVerdict(CheckStatus::Skipped, "DLLSendMessage is not exported");
    std::vector<std::string> problems;
    for (const MessageCase& c : MessagesToPlugin()) {
        MessageSendOutcome sent = SendCase(s.library, s.log, s.values, c);
        if (s.values.TextOf(c.data1) || s.values.TextOf(c.data2)) ++s.textCalls;
        s.blockProblems.insert(s.blockProblems.end(), sent.blockProblems.begin(), sent.blockProblems.end());
        s.arrayProblems.insert(s.arrayProblems.end(), sent.arrayProblems.begin(), sent.arrayProblems.end());
        s.arraysLent += sent.arraysLent;
        std::string kept = s.values.lentArrays().TouchedBy(DescribeMessage(c), sent.outcome);
        if (!kept.empty()) s.arrayProblems.push_back(kept + ": the plugin kept the pointer; adopt a copy and keep that");
        // A fault after what the call did to a block is told with it: that is the cause.
        if (!sent.outcome.returned)
            problems.push_back(FailedCall(DescribeMessage(c), sent.outcome) +
                               (sent.blockProblems.empty() ? "" : ", " + sent.blockProblems.front()));
    }
    std::string figure = std::to_string(MessagesToPlugin().size()) + " messages, " +
                         std::to_string(s.host.messages()) + " CallbackSendMessage in return";
    if (!problems.empty()) return MakeVerdict(CheckStatus::Fail, FirstOfMany(problems), figure);
    return MakeVerdict(CheckStatus::Pass, "every message returned normally", figure);
}

Verdict TextBlockCount(RoadState& s) {
    if (s.textCalls == 0) return MakeVerdict(CheckStatus::Skipped, "no message with a text value was sent");
    std::string figure = std::to_string(s.textCalls) + " calls with the checker's text blocks";
    if (s.blockProblems.empty()) return MakeVerdict(CheckStatus::Pass, "count 1, characters unchanged, nothing freed", figure);
    return MakeVerdict(CheckStatus::Fail, FirstOfMany(s.blockProblems), figure + ", " + std::to_string(s.blockProblems.size()) + " wrong");
}

Verdict LentArrays(RoadState& s) {
    if (s.arraysLent == 0) return MakeVerdict(CheckStatus::Skipped, "no message with an array value was sent");
    std::string figure = std::to_string(s.arraysLent) + " of the checker's arrays lent";
    if (s.arrayProblems.empty()) return MakeVerdict(CheckStatus::Pass, "every array unchanged and alive after its call", figure);
    return MakeVerdict(CheckStatus::Fail, FirstOfMany(s.arrayProblems), figure + ", " + std::to_string(s.arrayProblems.size()) + " touched");
}

Verdict DestroyStage(RoadState& s) {
    std::string problem = DestroyAndForget(s.library, s.log, s.host);
    AskTextsFor(s, "after DLLDestroy");
    if (!problem.empty()) return MakeVerdict(CheckStatus::Fail, problem);
    return MakeVerdict(CheckStatus::Pass, "returned normally", InfoOf(s.library.DestroyEntry()).name);
}

Verdict NoCallbackAfterDestroy(RoadState& s) {
    int before = s.host.calls();
    std::string turn = std::to_string(kQuietAfterDestroyMs) + " ms of the message loop after DLLDestroy";
    CallOutcome turned = TurnMessageLoop(turn, s.library.image(), kQuietAfterDestroyMs);
    UnloadAnnounced(s.library);
    if (!turned.returned) return MakeVerdict(CheckStatus::Fail, FailedInWindowProcedure(turn, turned));
    std::string figure = std::to_string(before) + " callbacks before, " +
                         std::to_string(s.host.callsAfterDestroy()) + " after DLLDestroy";
    if (s.host.callsAfterDestroy() == 0)
        return MakeVerdict(CheckStatus::Pass, "silent after DLLDestroy, through " + std::to_string(kQuietAfterDestroyMs) + " ms of messages and the unload", figure);
    return MakeVerdict(CheckStatus::Fail,
                      "the plugin called " + s.host.afterDestroy().front() +
                          " after DLLDestroy had returned: forget the callbacks in DLLDestroy and stop timers there",
                      figure);
}

Verdict TextsStable(RoadState& s) {
    if (s.textRounds.size() < 2) return MakeVerdict(CheckStatus::Skipped, "the texts were read fewer than two times");
    const TextRound& first = s.textRounds.front();
    std::string problems;
    for (const TextRound& round : s.textRounds)
        for (size_t i = 0; i < kTextEntries.size(); ++i) {
            const TextAnswer &a = round.answers[i], &b = first.answers[i];
            if (!a.exported) continue;
            std::string entry = InfoOf(kTextEntries[i]).name;
            if (!a.answered)
                AppendItem(problems, entry + " " + round.when + " " + a.problem);
            else if (b.answered && (a.address != b.address || a.text != b.text))
                AppendItem(problems, entry + " " + round.when + " gave \"" + a.text +
                            "\" at another " + (a.address != b.address ? "address" : "content") + " than " + first.when);
        }
    std::string figure = std::to_string(s.textRounds.size()) + " readings: " + DescribeTexts(first.answers);
    if (!problems.empty())
        return MakeVerdict(CheckStatus::Fail, problems + ": a host may keep the address while the library is loaded", figure);
    return MakeVerdict(CheckStatus::Pass, "same addresses, same characters", figure);
}

Verdict CallbacksOnHostThread(RoadState& s) {
    std::vector<std::string> off = s.host.offThread();
    std::string figure = std::to_string(s.host.calls()) + " callbacks, " + std::to_string(off.size()) + " off the host's thread";
    if (off.empty()) return MakeVerdict(CheckStatus::Pass, "every callback on the host's thread", figure);
    return MakeVerdict(CheckStatus::Fail,
                       "the plugin called " + off.front() +
                           ": a host is not locked for other threads; call back only from the thread that called "
                           "DLLCreate (from a worker, post to the plugin's window and call back from its window procedure)",
                       figure);
}

Verdict MessagesOnTheRoad(RoadState& s) {
    std::string figure = std::to_string(s.host.messages()) + " CallbackSendMessage";
    if (!s.messageProblems.empty()) return MakeVerdict(CheckStatus::Fail, FirstOfMany(s.messageProblems), figure);
    return MakeVerdict(CheckStatus::Pass, "no message off the catalogue (number, value kinds, Data1's range, reserved words)",
                       figure);
}

Verdict StackBytes(RoadState& s) { return JudgeStackBytes(s.log.calls()); }
Verdict StackDepth(RoadState& s) { return JudgeStackDepth(s.log.calls()); }
Verdict ThreadQueue(RoadState& s) { return JudgeThreadQueue(s.log.calls()); }
Verdict Booleans(RoadState& s) { return JudgeBooleans(s.log.calls()); }

constexpr CheckRow<RoadState> kRoadRows[] = {
    {"road-create", "DLLCreate (or DLLActivate) with five recording host callbacks, then DLLStart, return normally",
     "`DLLCreate` and `DLLStart` are the first calls of every host: a plugin that fails there is never used, and a "
     "fault there is a crash of the host",
     "keep the five callbacks and create the window hidden, nothing more; run the body under `zephyra::AtBoundary` "
     "(in C, `KitRaiseFailure` last) so that an error leaves as a platform exception; the reason names the failure",
     "", &Create},
    {"road-identify", "DLLIdentify after DLLCreate names the same kind as before",
     "a host reads the kind once and from then on calls the entry points of that kind only",
     "return the same constant text before and after `DLLCreate` (`return KIT_KIND_PROGRAM_PLUGIN;`)",
     "road-create", &Identify},
    {"road-show", "DLLShow (Input) or DLLConfigure and DLLAbout (Output) return normally",
     "the host calls these when its user opens the plugin; a fault there, or in the window procedure in the turns "
     "of the message loop after them, ends the host",
     "create the window in `DLLCreate`, show it in `DLLShow` (`ShowWindow`) and return; run the body under "
     "`zephyra::AtBoundary` and the window procedures under the kit's form layer or a `zephyra::PluginCode` scope",
     "road-identify", &Show, Resource::Desktop},
    {"road-send-data", "DLLSendData with edge values returns normally and leaves the caller's name block alone",
     "a host sends channel data many times a second, for any address and value; a fault is a crash of the host, "
     "and the name block is the host's memory",
     "ignore an address outside 1 to 512 (`if (address < 1 || address > 512) return;`), read the name from byte 1 "
     "up to its NUL (the guide's `NameOf`) and never write into it",
     "road-create", &SendData},
    {"send-data-time", "DLLSendData for all 512 channels fits into one frame at 44 frames a second (22.7 ms); beyond a tenth of it is a warning",
     "a host sends every channel each frame: 512 calls at 44 frames a second share 22.7 ms with the host's own work "
     "of the frame, and a plugin that takes longer makes the host drop frames and its light lag",
     "in `DLLSendData` store the value (an array of 512) and return; draw, write files or talk to a device from a "
     "timer or a thread of the plugin's own",
     "road-send-data", &SendDataTime},
    {"road-send-message", "DLLSendMessage with every message to the plugin, in the value kinds of the catalogue, returns normally",
     "a host sends any message of the catalogue, in any order, also ones the plugin has no use for; a fault is a "
     "crash of the host",
     "adopt both values first (`zephyra::AdoptedValue`), switch on the low byte of the message number (`msg & "
     "0xFF`) with `default: break;` for the rest, and run the body under `zephyra::AtBoundary`",
     "road-create", &SendMessages},
    {"text-block-count", "after every DLLSendMessage with the checker's text block its count is 1 again and nothing was freed or changed",
     "the block behind a text value belongs to the sender's module: a reference kept leaks it and leaves the "
     "plugin reading it after the host frees it; a double release or a free damages the host's heap while the host "
     "still uses the block",
     "release each adopted value exactly once on every way out (`zephyra::AdoptedValue` in C++; in C "
     "`KitAdoptValue`, then `KitReleaseValue` before every return and before `KitRaiseFailure`), never hand the "
     "block to `HeapFree` or `free`, and keep a text beyond the call as a copy (`AnsiText::OwnCopy`, `KitNewText`)",
     "road-send-message", &TextBlockCount},
    {"lent-array-intact", "after every DLLSendMessage with the checker's arrays each array is alive and unchanged, and no array was destroyed twice",
     "an array value's `SAFEARRAY` stays the caller's, which reads and destroys it after the call: one destroyed "
     "or changed by the plugin is freed or wrong memory for the host, and a second destruction damages the heap "
     "both share",
     "adopt a copy (`zephyra::AdoptValue`, `VariantCopy`) and change only that; destroy only the copy, once, by "
     "clearing the value that holds it (`zephyra::ReleaseValue`, `VariantClear`)",
     "road-send-message", &LentArrays},
    {"road-destroy", "DLLDestroy (or DLLDeactivate) returns normally",
     "`DLLDestroy` is the host's last call before `FreeLibrary`: a plugin that fails there leaves its window and "
     "its use of the callbacks behind in a library about to go",
     "hide or destroy the window, forget the five callbacks and return 1, under `zephyra::AtBoundary`",
     "road-create", &DestroyStage},
    {"no-callback-after-destroy", "no host callback is called after DLLDestroy has returned, unload included",
     "after `DLLDestroy` the host's callbacks may be gone: a call from a timer, a late window message or the "
     "unload jumps into code the host no longer has",
     "in `DLLDestroy` set the stored callbacks to null (and test them before each call) and `KillTimer` every "
     "timer; call no callback from `DllMain`",
     "road-destroy", &NoCallbackAfterDestroy},
    {"texts-stable", "the three texts keep their address and content while the library is loaded",
     "a host may keep the address `DLLIdentify`, `DLLGetName` or `DLLGetVersion` gave it and read the text again "
     "later",
     "return a string literal or a static array (`static const char kName[] = \"...\"; return kName;`), never a "
     "buffer on the stack or a temporary `std::string`'s `c_str()`",
     "road-create", &TextsStable},
    {"stack-bytes", "every entry point removes exactly the contract's argument bytes (measured by ESP)",
     "an entry point is stdcall: it removes its arguments itself; a cdecl one leaves 20 or 36 bytes on the host's "
     "stack at each call, and the host goes on with its stack shifted until it crashes",
     "define each entry point as `<zephyra/plugininterface.h>` declares it, with `KIT_CALL` (`void KIT_CALL "
     "DLLSendData(...)`), and link with `-Wl,--disable-stdcall-fixup`, so that a cdecl definition fails to link",
     "road-create", &StackBytes},
    {"bool-in-al", "DLLDestroy and DLLIsSending return their boolean in AL: 1 or 0",
     "a host reads the one byte AL of a boolean result: a true in another byte of EAX reads as false, and a byte "
     "other than 1 is a true that a host need not take as one (a warning)",
     "declare the result `KitBool`, as the header does, and return 1 or 0",
     "road-destroy", &Booleans},
    {"callbacks-on-host-thread", "every host callback comes on the host's thread, none from a thread of the plugin's",
     "a host is not locked for other threads: a callback from a thread of the plugin's runs alongside the host's "
     "own work on the same data",
     "call back only from the thread that called `DLLCreate`; from a worker, `PostMessage` to the plugin's own "
     "window and make the callback in its window procedure",
     "road-destroy", &CallbacksOnHostThread},
    {"road-messages-to-host",
     "every message the plugin sends on the road (from an entry point, a timer or its window) has a known number, "
     "the catalogue's value kinds and Data1 in the catalogue's range",
     "a host reads `Data1` and `Data2` of each message in the kinds of the catalogue and a level in its range, "
     "whichever call or turn of the plugin's it comes from: a grand master of 1000 is no level a host has",
     "send only the catalogue's numbers that go to the host, with its kinds, and scale or clamp each level into "
     "the catalogue's range (`std::clamp(level, 0, 255)` for `MSG_GRAND_MASTER`) before you build the value",
     "road-send-data,road-send-message,road-destroy", &MessagesOnTheRoad},
    {"host-queue-clean", "no call, DLLDestroy included, leaves WM_QUIT or another message in the host thread's queue",
     "the host's message loop ends at `WM_QUIT` and takes every message posted to its thread as its own: a "
     "plugin's `PostQuitMessage` ends the host",
     "post only to the plugin's own window (`PostMessage(hwnd, ...)` with its handle), never `PostQuitMessage`, "
     "`PostThreadMessage` or `PostMessage(NULL, ...)`",
     "road-destroy", &ThreadQueue},
    {"stack-within-reserve", "no call overflows a host's 1 MB stack; one that uses more than a quarter of it is a warning",
     "a host's thread has a 1 MB stack reserve (a MinGW program gets 2 MB), and the host's own frames need their "
     "share: an overflow ends the host",
     "put large buffers on the heap (`std::vector`, `new`) instead of in local variables, and bound any recursion",
     "road-create", &StackDepth},
};

}  // namespace

const CheckGroup& RoadGroup() { return GroupOfRows<kRoadRows>("road"); }

}  // namespace plugincheck
