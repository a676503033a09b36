// Group "road": the road a host drives, step by step, with recording host
// callbacks: create and start, identify, show (or configure and about), send
// data and every message, destroy, unload, load again. The calls of the whole
// road are then judged together (argument bytes, booleans, texts).
#include <climits>

#include "callchecks.h"
#include "callimages.h"
#include "createandstart.h"
#include "groupstate.h"
#include "messagepump.h"
#include "nameblocks.h"
#include "pluginkind.h"
#include "plugintexts.h"
#include "recordinghost.h"
#include "testvalues.h"

namespace {

// One reading of the plugin's texts, labelled with the moment it was taken so that a mismatch can
// be reported as "after showing" or the like. The label is stored as a bare pointer, so it must be
// a string literal or something else that outlives the state.
struct TextRound {
    const char* when;
    TextAnswers answers;
};

// What the stages hand on to each other. A stage that was left out or failed leaves its flag at
// the default, and the later stages read these flags to decide whether they can run at all.
struct RoadState : GroupState {
    explicit RoadState(const ChildOptions& o) : GroupState(o) {}
    RecordingHost host;
    TestValues values;
    // The first element is the reference that road-identify and texts-stable compare against.
    // Readings from a second load must stay out, because the library may then sit at another
    // address.
    std::vector<TextRound> textRounds;  // within the first load only
    // Filled by road-send-message but reported by text-block-count, so a damaged text block does
    // not hide whether the messages themselves returned.
    std::vector<std::string> blockProblems;
    int textCalls = 0;
    PluginKind kind = PluginKind::None;
    bool created = false;
    bool destroyed = false;
    bool unloaded = false;
};

// With every stage run and passing there are four readings: before and after DLLCreate, after
// showing and after DLLDestroy. Once the library has been released nothing is asked or stored.
void AskTextsFor(RoadState& s, const char* when) {
    if (!s.unloaded) s.textRounds.push_back({when, AskTexts(s.library, s.log)});
}

// Calls the destroy entry the library offers and returns an empty string on success, otherwise the
// reason. Both the road-destroy and the road-reload stage use it.
std::string Destroy(RoadState& s) {
    Entry destroy = s.library.DestroyEntry();
    if (!s.library.Has(destroy)) return "neither DLLDestroy nor DLLDeactivate is exported";
    CallOutcome outcome = s.log.Call(s.library, destroy);
    // Set only after the call is over, because a callback made from inside the destroy call is
    // still allowed. It is set even if the call did not return normally.
    s.host.SetDestroyed(true);
    return outcome.returned ? std::string() : FailedCall(InfoOf(destroy).name, outcome);
}

CheckResult NeedsCreated(const char* name) {
    return MakeResult(name, CheckStatus::Skipped, "needs a plugin created by road-create");
}

CheckResult Create(RoadState& s) {
    const char* name = "road-create";
    if (!Ready(s)) return MakeResult(name, CheckStatus::Fail, s.loadError);
    // Must come before CreateAndStart: this is the only reading of the untouched library, and it
    // becomes the front of textRounds.
    AskTextsFor(s, "before DLLCreate");
    std::string problem = CreateAndStart(s.library, s.log, s.host);
    if (!problem.empty()) return MakeResult(name, CheckStatus::Fail, problem);
    // Reached only when create and start both succeeded. Otherwise the flag stays false and the
    // stages that need a created plugin report themselves as skipped instead of calling into a
    // half-started one.
    s.created = true;
    AskTextsFor(s, "after DLLCreate");
    std::string figure = std::string(InfoOf(s.library.CreateEntry()).name) +
                         (s.library.Has(Entry::DLLStart) ? ", DLLStart" : ", no DLLStart") + "; " +
                         std::to_string(s.host.calls()) + " callbacks";
    return MakeResult(name, CheckStatus::Pass, "created and started", figure);
}

// Asks DLLIdentify again after creation, derives the plugin kind for road-show and fails if the
// text differs from the one read before DLLCreate.
CheckResult Identify(RoadState& s) {
    const char* name = "road-identify";
    if (!s.created) return NeedsCreated(name);
    TextAnswer now = AskText(s.library, s.log, Entry::DLLIdentify);
    if (!now.exported) return MakeResult(name, CheckStatus::Fail, "DLLIdentify is not exported");
    if (!now.answered) return MakeResult(name, CheckStatus::Fail, "DLLIdentify " + now.problem);
    // Stored before the texts are compared, so road-show can still run when this check fails
    // because the text changed.
    s.kind = KindOf(now.text);
    // The list cannot be empty here: `created` is set only by road-create, which takes its first
    // reading before that. Slot 0 of the answers belongs to DLLIdentify. If the early reading got
    // no answer there is nothing to compare, and only the present text is judged.
    const TextAnswer& before = s.textRounds.front().answers[0];
    if (before.answered && before.text != now.text)
        return MakeResult(name, CheckStatus::Fail,
                          "\"" + before.text + "\" before DLLCreate, \"" + now.text + "\" after: a host reads the kind once",
                          "\"" + now.text + "\"");
    return MakeResult(name, s.kind == PluginKind::None ? CheckStatus::Fail : CheckStatus::Pass,
                      s.kind == PluginKind::None ? WhyNoKind(now.text) : "the same kind as before DLLCreate",
                      "\"" + now.text + "\"");
}

// Calls the entries that open the plugin's user interface: DLLShow for a program plugin,
// DLLConfigure and then DLLAbout for the other kind. The first missing export or failed call ends
// the stage, so the entries after it are not tried and no text reading is added.
CheckResult Show(RoadState& s) {
    const char* name = "road-show";
    if (!s.created) return NeedsCreated(name);
    // This is also the case when road-identify was left out, since the kind then keeps its initial
    // value.
    if (s.kind == PluginKind::None) return MakeResult(name, CheckStatus::Skipped, "DLLIdentify named no plugin kind");
    std::vector<Entry> entries = s.kind == PluginKind::Program ? std::vector<Entry>{Entry::DLLShow}
                                                               : std::vector<Entry>{Entry::DLLConfigure, Entry::DLLAbout};
    // Optional, so it joins the list only when exported; the loop below would otherwise fail the
    // check for its absence.
    if (s.library.Has(Entry::DLLIsSending)) entries.push_back(Entry::DLLIsSending);
    std::string called;
    for (Entry entry : entries) {
        if (!s.library.Has(entry)) return MakeResult(name, CheckStatus::Fail, std::string(InfoOf(entry).name) + " is not exported");
        CallOutcome outcome = s.log.Call(s.library, entry);
        if (!outcome.returned) return MakeResult(name, CheckStatus::Fail, FailedCall(InfoOf(entry).name, outcome));
        AppendItem(called, InfoOf(entry).name, ", ");
        // Lets windows and timers the entry has just set up handle their messages before the next
        // call, as they would under a host with a running message loop.
        PumpMessages(50);
    }
    AskTextsFor(s, "after showing");
    return MakeResult(name, CheckStatus::Pass, "returned normally", called);
}

// One DLLSendData call. For a raw case the text in `name` is not passed on; the bytes built in the
// loop are used instead.
struct DataCase {
    int address, start, end, fade;
    std::string name;
    bool raw;  // the name's first byte is 0, with bytes after it
};

// Drives DLLSendData through ordinary and extreme arguments and collects the problems instead of
// stopping at the first, so one bad case does not hide the others.
CheckResult SendData(RoadState& s) {
    const char* name = "road-send-data";
    if (!s.created) return NeedsCreated(name);
    if (!s.library.Has(Entry::DLLSendData)) return MakeResult(name, CheckStatus::Skipped, "DLLSendData is not exported");
    // The rows cover a fade and an immediate change, the lowest and highest address used here, an
    // empty name and one of the greatest length, a falling value (255 to 0), a name whose count
    // byte is 0 although characters follow, and start and end values at the limits of int.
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
    for (const DataCase& c : cases) {
        // A count of 0 followed by the letters of "Rest" and zeros. A plugin that honours the
        // count sees an empty name; one that looks for a terminator instead would read on into the
        // letters.
        unsigned char raw[KIT_NAME_BLOCK_SIZE] = {0, 'R', 'e', 's', 't', 0};
        const KitNameBlock* nameArg = c.raw ? block.Raw(raw) : block.Counted(c.name);
        // The same description goes to the call log and into the problem text, so a crash and an
        // ordinary failure name the call in the same words, for example "DLLSendData(1, 0, 255,
        // 5000, name of 9 characters)".
        std::string what = "DLLSendData(" + std::to_string(c.address) + ", " + std::to_string(c.start) + ", " +
                           std::to_string(c.end) + ", " + std::to_string(c.fade) + ", " +
                           (c.raw ? "name with count 0" : "name of " + std::to_string(c.name.size()) + " characters") + ")";
        CallOutcome outcome =
            s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(c.address, c.start, c.end, c.fade, nameArg), what);
        // The block is examined only after a normal return; a failed call is reported for itself
        // and not a second time for what it may have left in the block.
        if (!outcome.returned)
            AppendItem(problems, FailedCall(what, outcome));
        else if (!block.Unchanged())
            AppendItem(problems, what + " wrote into the caller's name block");
    }
    std::string figure = std::to_string(std::size(cases)) + " calls, addresses 1 and 512, names of 0 and 254 characters";
    if (!problems.empty()) return MakeResult(name, CheckStatus::Fail, problems, figure);
    return MakeResult(name, CheckStatus::Pass, "every call returned normally", figure);
}

// Sends every message of the table and gathers two kinds of findings: calls that did not return,
// which decide this check, and damaged text blocks, which are kept for text-block-count.
CheckResult SendMessages(RoadState& s) {
    const char* name = "road-send-message";
    if (!s.created) return NeedsCreated(name);
    if (!s.library.Has(Entry::DLLSendMessage)) return MakeResult(name, CheckStatus::Skipped, "DLLSendMessage is not exported");
    std::string problems;
    for (const MessageCase& c : MessagesToPlugin()) {
        SentMessage sent = SendCase(s.library, s.log, s.values, c);
        // Counts messages, not values: one that carries text in both data1 and data2 adds 1.
        if (s.values.TextOf(c.data1) || s.values.TextOf(c.data2)) ++s.textCalls;
        s.blockProblems.insert(s.blockProblems.end(), sent.blockProblems.begin(), sent.blockProblems.end());
        if (!sent.outcome.returned)
            AppendItem(problems, FailedCall(DescribeMessage(c), sent.outcome));
    }
    std::string figure = std::to_string(MessagesToPlugin().size()) + " messages, " +
                         std::to_string(s.host.messages()) + " CallbackSendMessage in return";
    if (!problems.empty()) return MakeResult(name, CheckStatus::Fail, problems, figure);
    return MakeResult(name, CheckStatus::Pass, "every message returned normally", figure);
}

// Makes no calls of its own; it judges what road-send-message left behind and must therefore run
// after it.
CheckResult TextBlockCount(RoadState& s) {
    const char* name = "text-block-count";
    // Without this a run in which road-send-message was skipped or left out would pass with no
    // block ever examined.
    if (s.textCalls == 0) return MakeResult(name, CheckStatus::Skipped, "no message with a text value was sent");
    std::string figure = std::to_string(s.textCalls) + " calls with the checker's text blocks";
    if (s.blockProblems.empty()) return MakeResult(name, CheckStatus::Pass, "count 1, characters unchanged, nothing freed", figure);
    return MakeResult(name, CheckStatus::Fail, FirstOfMany(s.blockProblems), figure + ", " + std::to_string(s.blockProblems.size()) + " wrong");
}

CheckResult DestroyStage(RoadState& s) {
    const char* name = "road-destroy";
    if (!s.created) return NeedsCreated(name);
    std::string problem = Destroy(s);
    // Set even when the call failed, so that no-callback-after-destroy still runs and releases the
    // library.
    s.destroyed = true;
    AskTextsFor(s, "after DLLDestroy");
    if (!problem.empty()) return MakeResult(name, CheckStatus::Fail, problem);
    return MakeResult(name, CheckStatus::Pass, "returned normally", InfoOf(s.library.DestroyEntry()).name);
}

// Gives the plugin two chances to call back late, while messages are pumped and while the library
// is unloaded, and fails if the host recorded such a call.
CheckResult NoCallbackAfterDestroy(RoadState& s) {
    const char* name = "no-callback-after-destroy";
    if (!s.destroyed) return MakeResult(name, CheckStatus::Skipped, "needs road-destroy");
    int before = s.host.calls();
    // A timer or posted message left over from before the destroy fires only while messages are
    // dispatched; without the wait it would go unnoticed.
    PumpMessages(300);
    // Announced before the unload, so that if the process dies in it the checker can name
    // FreeLibrary as the last call.
    EmitCall("FreeLibrary");
    s.library.Unload();
    s.unloaded = true;
    std::string figure = std::to_string(before) + " callbacks before, " +
                         std::to_string(s.host.callsAfterDestroy()) + " after DLLDestroy";
    // Judged after the unload on purpose, so callbacks made while the library detaches count too.
    // The failure branch may take the front of the list because the count is then not zero.
    if (s.host.callsAfterDestroy() == 0)
        return MakeResult(name, CheckStatus::Pass, "silent after DLLDestroy, through 300 ms of messages and the unload", figure);
    return MakeResult(name, CheckStatus::Fail,
                      "the plugin called " + s.host.afterDestroy().front() +
                          " after DLLDestroy had returned: forget the callbacks in DLLDestroy and stop timers there",
                      figure);
}

// Runs a second, shorter life of the plugin to find state that survives an unload or is not set up
// again by a fresh load.
CheckResult Reload(RoadState& s) {
    const char* name = "road-reload";
    // Normally the stage before has done this already; it is repeated because that stage may have
    // been left out or skipped, and the load below has to be a new one.
    s.library.Unload();
    s.unloaded = true;
    if (!s.library.Load(s.options.plugin, s.loadError)) return MakeResult(name, CheckStatus::Fail, "loading again: " + s.loadError);
    // The answers are dropped: the texts only have to be asked for once more, and their new
    // addresses must not be compared with those of the first load.
    AskTexts(s.library, s.log);
    std::string problem = CreateAndStart(s.library, s.log, s.host);
    if (problem.empty()) problem = Destroy(s);
    EmitCall("FreeLibrary");
    // Unloads before the problem is judged, so the library is released on the failure path as
    // well.
    s.library.Unload();
    if (!problem.empty()) return MakeResult(name, CheckStatus::Fail, "after loading again: " + problem);
    return MakeResult(name, CheckStatus::Pass, "unloaded, loaded, created, destroyed, unloaded", "2 loads");
}

// Compares every reading with the first one, by address and by characters. The same text at a new
// address also fails, since a host that kept the old pointer would no longer be reading the
// current one.
CheckResult TextsStable(RoadState& s) {
    const char* name = "texts-stable";
    if (s.textRounds.size() < 2) return MakeResult(name, CheckStatus::Skipped, "the texts were read fewer than two times");
    const TextRound& first = s.textRounds.front();
    std::string problems;
    for (const TextRound& round : s.textRounds)
        for (size_t i = 0; i < kTextEntries.size(); ++i) {
            // A text that is not exported is passed over. One that gave no answer is a problem in
            // any round, the first included. If only the first round lacked an answer, there is no
            // reference and later answers are not compared.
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
        return MakeResult(name, CheckStatus::Fail, problems + ": a host may keep the address while the library is loaded", figure);
    return MakeResult(name, CheckStatus::Pass, "same addresses, same characters", figure);
}

// The last two stages call nothing in the plugin; they judge the log of the whole road, the second
// load included, and so have to stay at the end.
CheckResult StackBytes(RoadState& s) { return JudgeStackBytes(s.log.calls()); }
CheckResult Booleans(RoadState& s) { return JudgeBooleans(s.log.calls()); }

// The order is part of the checks: each stage relies on flags, readings or log entries left by
// those above it. A stage moved ahead of its supplier would be skipped or would judge an
// incomplete record.
constexpr Stage<RoadState> kStages[] = {
    {"road-create", &Create},
    {"road-identify", &Identify},
    {"road-show", &Show},
    {"road-send-data", &SendData},
    {"road-send-message", &SendMessages},
    {"text-block-count", &TextBlockCount},
    {"road-destroy", &DestroyStage},
    {"no-callback-after-destroy", &NoCallbackAfterDestroy},
    {"road-reload", &Reload},
    {"texts-stable", &TextsStable},
    {"stack-bytes", &StackBytes},
    {"bool-in-al", &Booleans},
};

}  // namespace

// The state keeps a reference to `options`, not a copy, so the caller's object must live until the
// stages are done.
void RunRoadGroup(const ChildOptions& options) {
    RoadState state(options);
    RunStages(kStages, state, options);
}
