// Group "kept-pointers": what a plugin is lent for one call (the text or the
// array of a message, the channel name of DLLSendData) belongs to the caller and is
// valid for that call only. Each such block lives in pages of its own, which
// the checker poisons once the call has returned; the calls after it (every
// entry point a host calls next, a turn of the message loop, and the shown
// panel painted) then show
// whether the plugin kept the raw pointer (a C plugin that gives its
// reference back but keeps the address passes the count check).
#include <functional>
#include <memory>

#include "plugincheck/desktop/messagepump.h"
#include "plugincheck/harness/callimages.h"
#include "plugincheck/harness/statewatch.h"
#include "groupstate.h"
#include "plugincheck/contract/hostmessages.h"
#include "plugincheck/contract/testvalues.h"
#include <zephyra/messagesystem.h>
#include "plugincheck/memory/nameblocks.h"
#include "plugincheck/memory/poisonedblocks.h"
#include "plugincheck/memory/poisonedtext.h"

namespace plugincheck {

namespace {

struct KeptState : HostedState {
    explicit KeptState(const ChildOptions& o) : HostedState(o) {}
    bool shown = false;
    // Every block lent so far, poisoned, kept reserved for the group's life;
    // each row judges the blocks of its kind.
    std::vector<std::unique_ptr<PoisonedText>> texts;
    std::vector<std::unique_ptr<GuardedNameBlock>> names;
    PoisonedBlocks poisonedTexts, poisonedNames;
    // Its arrays, each poisoned once its call has returned.
    TestValues values;
};

struct TextMessage {
    KitMsg msg;
    const char* data1;
    const char* data2;  // null: the one-byte value 0
};

constexpr TextMessage kTextMessages[] = {
    {MSG_NEW, "Neue Show", nullptr},
    {MSG_OPEN, "Show 2", nullptr},
    {MSG_AUDIO_TIMECODE, "42", nullptr},
    {MSG_PLUGINSCENE_RENAME, "{86F714CE-B376-45FB-847F-DCF81A4DB132}", "Szene 1"},
    {MSG_SAVE, "Show 3", nullptr},
    {MSG_PLUGINSCENE_STARTED, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", nullptr},
    {MSG_PLUGINSCENE_STOPPED, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", nullptr},
    {MSG_PLUGINSCENE_EDIT, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", nullptr},
    {MSG_PLUGINSCENE_DELETE, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", nullptr},
};

constexpr const char* kChannelNames[] = {"Kanal 1", "Kanal 2"};

// Judges every call of a row: the first that touched a poisoned block names it.
struct KeptJudge {
    const PoisonedBlocks& poisoned;
    std::string touched;
    void operator()(const std::string& what, const CallOutcome& outcome) {
        if (touched.empty()) touched = poisoned.TouchedBy(what, outcome);
    }
};

// DLLSendData with a name block of its own, poisoned once the call has returned.
void SendName(KeptState& s, KeptJudge& judge, int address, const char* channel) {
    auto block = std::make_unique<GuardedNameBlock>();
    std::string what = "DLLSendData(" + std::to_string(address) + ", 0, 255, 0, \"" + channel + "\")";
    judge(what, s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(address, 0, 255, 0, block->Counted(channel)), what));
    GuardedNameBlock* name = block.get();
    name->Poison();
    s.poisonedNames.Add([name](uintptr_t at) { return name->Holds(at); }, std::string("the name \"") + channel + "\" of " + what);
    s.names.push_back(std::move(block));
}

// What a host does next: whether the plugin is sending, the texts, numbers,
// a channel, a turn of the message loop.
void CallsAfter(KeptState& s, KeptJudge& judge) {
    for (Entry entry : {Entry::DLLIsSending, Entry::DLLIdentify, Entry::DLLGetName, Entry::DLLGetVersion})
        if (s.library.Has(entry)) judge(InfoOf(entry).name, s.log.Call(s.library, entry));
    if (s.library.Has(Entry::DLLSendMessage)) {
        const char* what = "DLLSendMessage(MSG_NEW, integer 1, one-byte 0)";
        judge(what, s.log.Call(s.library, Entry::DLLSendMessage, SendMessageArgs(MSG_NEW, IntegerImage(1), ByteImage(0)), what));
    }
    if (s.library.Has(Entry::DLLSendData)) SendName(s, judge, 1, "Kanal");
    judge("the plugin's window procedure", TurnMessageLoop("30 ms of the message loop", s.library.image(), 30));
    judge("the plugin's window procedure painting",
          AnnouncedAndGuarded("painting the plugin's windows", s.library.image(),
                              [] { Probed("painting the plugin's windows", [] { RepaintThreadWindows(); }); }));
}

Verdict JudgeKept(const KeptJudge& judge, const std::string& figure, const char* cure, const char* none) {
    if (!judge.touched.empty())
        return MakeVerdict(CheckStatus::Fail, judge.touched + ": the plugin kept the pointer; " + cure, figure);
    return MakeVerdict(CheckStatus::Pass, none, figure);
}

// Why a row cannot lend its blocks: the plugin not ready, or the entry point
// it lends them to not exported; empty when it can.
std::string CannotLend(KeptState& s, Entry entry) {
    std::string problem = Prepare(s);
    if (problem.empty() && !s.library.Has(entry)) problem = std::string(InfoOf(entry).name) + " is not exported";
    // The panel shown, as a host's user has it, so that its painting reads
    // what it keeps; a DLLShow that fails (no display) is road-show's row.
    if (problem.empty() && !s.shown && s.library.Has(Entry::DLLShow)) {
        s.shown = true;
        s.log.Call(s.library, Entry::DLLShow);
    }
    return problem;
}

Verdict KeptText(KeptState& s) {
    std::string problem = CannotLend(s, Entry::DLLSendMessage);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    KeptJudge judge{s.poisonedTexts, {}};
    int lent = 0;
    for (const TextMessage& m : kTextMessages) {
        std::string what = "DLLSendMessage(" + MessageName(m.msg) + ", text \"" + m.data1 + "\"" +
                           (m.data2 ? std::string(", text \"") + m.data2 + "\")" : std::string(", one-byte 0)"));
        auto first = std::make_unique<PoisonedText>(m.data1);
        std::unique_ptr<PoisonedText> second = m.data2 ? std::make_unique<PoisonedText>(m.data2) : nullptr;
        judge(what, s.log.Call(s.library, Entry::DLLSendMessage,
                               SendMessageArgs(m.msg, first->Value(), second ? second->Value() : ByteImage(0)), what));
        for (std::unique_ptr<PoisonedText>* block : {&first, &second})
            if (*block) {
                PoisonedText* text = block->get();
                text->Poison();
                s.poisonedTexts.Add([text](uintptr_t at) { return text->Holds(at); }, "the text \"" + text->text() + "\" of " + what);
                s.texts.push_back(std::move(*block));
                ++lent;
            }
    }
    CallsAfter(s, judge);
    return JudgeKept(judge, std::to_string(lent) + " texts poisoned after their calls",
                     "copy the characters before the call returns (AnsiText::OwnCopy in C++, KitNewText in C)",
                     "no text read after its call");
}

Verdict KeptName(KeptState& s) {
    std::string problem = CannotLend(s, Entry::DLLSendData);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    KeptJudge judge{s.poisonedNames, {}};
    int address = 1;
    for (const char* channel : kChannelNames) SendName(s, judge, address++, channel);
    CallsAfter(s, judge);
    return JudgeKept(judge, std::to_string(std::size(kChannelNames)) + " channel names poisoned after their calls",
                     kKeptNameCure,
                     "no channel name read after its call");
}

Verdict KeptArray(KeptState& s) {
    std::string problem = CannotLend(s, Entry::DLLSendMessage);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    KeptJudge judge{s.values.lentArrays(), {}};
    for (const MessageCase& c : MessagesToPlugin())
        if (c.data1 == TestValue::Array || c.data2 == TestValue::Array) {
            std::string what = DescribeMessage(c);
            // What the call did to the arrays during it is lent-array-intact's.
            judge(what, SendCase(s.library, s.log, s.values, c).outcome);
        }
    CallsAfter(s, judge);
    return JudgeKept(judge, std::to_string(s.values.lentArrays().size()) + " arrays poisoned after their calls",
                     "adopt a copy (zephyra::AdoptValue, VariantCopy) and keep that, or copy the elements out",
                     "no array read or written after its call");
}

constexpr CheckRow<KeptState> kKeptPointersRows[] = {
    {"text-pointer-kept",
     "no text of a message is read after its call has returned (the checker poisons each one then)",
     "the block behind a message's text is the sender's, which frees it after the call: a pointer kept reads freed "
     "memory later, garbage or a fault in the host",
     "copy the characters before the call returns: `zephyra::ValueToText(data1).str()` into a `std::string` of "
     "yours, `AnsiText::OwnCopy`, or `KitNewText` in C; never keep the `AnsiText` or its characters' address",
     "", &KeptText},
    {"name-pointer-kept",
     "no channel name of DLLSendData is read after its call has returned, in any later entry point or window turn",
     "the channel name lives in the caller's memory for the call only: read later, from a window procedure or the "
     "next call, it is whatever the host keeps there by then, or nothing",
     "copy the characters from byte 1 up to the NUL into memory of yours (`std::string channel = NameOf(name);`) "
     "before `DLLSendData` returns",
     "", &KeptName},
    {"array-pointer-kept",
     "no array of a message is read or written after its call has returned, in any later entry point or window turn",
     "an array value's `SAFEARRAY` stays the sender's, which destroys it after the call: a descriptor or element "
     "pointer kept reads or writes freed memory of the allocator the host shares, garbage for the plugin and a "
     "damaged heap for the host",
     "adopt a copy first (`zephyra::AdoptedValue`, `VariantCopy`) and keep that copy, or copy the elements you "
     "need into memory of yours (`SafeArrayGetElement`) before the call returns; never keep `parray` or `pvData` "
     "of the value you were given",
     "", &KeptArray},
};

}  // namespace

const CheckGroup& KeptPointersGroup() { return GroupOfRows<kKeptPointersRows>("kept-pointers"); }

}  // namespace plugincheck
