// Group "kept-pointers": the text of a message belongs to the sender and is
// valid for the call only. Each text the checker sends here lives in pages
// of its own, which it poisons once the call has returned; the calls after
// it then show whether the plugin kept the raw pointer (a C plugin that
// gives its reference back but keeps the address passes the count check).
#include <memory>

#include "callimages.h"
#include "groupstate.h"
#include "hostmessages.h"
#include "messagepump.h"
#include <zephyra/messagesystem.h>
#include "nameblocks.h"
#include "poisonedtext.h"

namespace plugincheck {

namespace {

using KeptState = HostedState;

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
};

struct Poisoned {
    std::vector<std::unique_ptr<PoisonedText>> blocks;
    std::vector<std::string> sentIn;  // the call that carried each block
};

// The earlier call whose poisoned text a failed call touched, or empty.
std::string TouchedBlock(const Poisoned& poisoned, const CallOutcome& outcome) {
    // An access violation's facts: 0 read, 1 write or 8 execute, then the address touched.
    const callguard::FailureFacts& facts = outcome.failure.facts;
    if (outcome.returned || facts.code != EXCEPTION_ACCESS_VIOLATION || facts.infoCount < 2) return {};
    uintptr_t address = facts.info[1];
    for (size_t i = 0; i < poisoned.blocks.size(); ++i)
        if (poisoned.blocks[i]->Holds(address))
            return "the text \"" + poisoned.blocks[i]->text() + "\" of " + poisoned.sentIn[i];
    return {};
}

Verdict KeptText(KeptState& s) {
    std::string problem = Prepare(s);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    if (!s.library.Has(Entry::DLLSendMessage)) return MakeVerdict(CheckStatus::Skipped, "DLLSendMessage is not exported");
    Poisoned poisoned;
    std::string touched;
    auto judge = [&](const std::string& what, const CallOutcome& outcome) {
        std::string block = TouchedBlock(poisoned, outcome);
        if (!block.empty() && touched.empty())
            touched = what + " read " + block + " after that call had returned";
    };
    for (const TextMessage& m : kTextMessages) {
        std::string what = "DLLSendMessage(" + MessageName(m.msg) + ", text \"" + m.data1 + "\"" +
                           (m.data2 ? std::string(", text \"") + m.data2 + "\")" : std::string(", one-byte 0)"));
        auto first = std::make_unique<PoisonedText>(m.data1);
        std::unique_ptr<PoisonedText> second = m.data2 ? std::make_unique<PoisonedText>(m.data2) : nullptr;
        judge(what, s.log.Call(s.library, Entry::DLLSendMessage,
                               SendMessageArgs(m.msg, first->Value(), second ? second->Value() : ByteImage(0)), what));
        for (std::unique_ptr<PoisonedText>* block : {&first, &second})
            if (*block) {
                (*block)->Poison();
                poisoned.sentIn.push_back(what);
                poisoned.blocks.push_back(std::move(*block));
            }
    }
    // What a host does next: numbers, a channel, the texts, a turn of the message loop.
    judge("DLLSendMessage(MSG_NEW, integer 1, one-byte 0)",
          s.log.Call(s.library, Entry::DLLSendMessage, SendMessageArgs(MSG_NEW, IntegerImage(1), ByteImage(0)),
                     "DLLSendMessage(MSG_NEW, integer 1, one-byte 0)"));
    GuardedNameBlock name;
    judge("DLLSendData(1, 0, 255, 0, \"Kanal\")",
          s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(1, 0, 255, 0, name.Counted("Kanal")),
                     "DLLSendData(1, 0, 255, 0, \"Kanal\")"));
    for (Entry text : {Entry::DLLIdentify, Entry::DLLGetName, Entry::DLLGetVersion})
        if (s.library.Has(text)) judge(InfoOf(text).name, s.log.Call(s.library, text));
    CallOutcome pumped;
    {
        AnnouncedCall announced("the message loop");
        pumped.returned = callguard::Guarded([] { PumpMessages(30); }, pumped.failure);
    }
    judge("the plugin's window procedure", pumped);
    std::string figure = std::to_string(poisoned.blocks.size()) + " texts poisoned after their calls";
    if (!touched.empty())
        return MakeVerdict(CheckStatus::Fail,
                           touched + ": the plugin kept the pointer; copy the characters before the call returns "
                                     "(AnsiText::OwnCopy in C++, KitNewText in C)",
                           figure);
    return MakeVerdict(CheckStatus::Pass, "no text read after its call", figure);
}

constexpr CheckRow<KeptState> kRows[] = {
    {"text-pointer-kept",
     "no text of a message is read after its call has returned (the checker poisons each one then)", "", &KeptText},
};

}  // namespace

const CheckGroup& KeptPointersGroup() { return GroupOfRows<kRows>("kept-pointers"); }

}  // namespace plugincheck
