// Group "names": the counted channel name of DLLSendData with nothing
// readable after its last byte. A receiver reads from byte 1 up to the NUL
// and nothing after it, and when byte 0 is 0 the name is empty and nothing
// after byte 0 is read. A receiver that copies the whole 256-byte block, or
// reads a string from byte 1 of an empty name, faults here. Each name has
// pages of its own, poisoned after its call, so that a receiver that kept an
// earlier name's pointer is told so, not taken for one that read too far.
#include <memory>

#include "plugincheck/harness/callimages.h"
#include "groupstate.h"
#include "plugincheck/memory/nameblocks.h"
#include "plugincheck/memory/poisonedblocks.h"

namespace plugincheck {

namespace {

struct NamesState : HostedState {
    explicit NamesState(const ChildOptions& o) : HostedState(o) {}
    // Every name sent so far, poisoned, kept reserved for the group's life.
    std::vector<std::unique_ptr<GuardedNameBlock>> blocks;
    PoisonedBlocks earlier;
};

// Sends each name placed tight against the inaccessible page; the first call
// that does not return names the problem.
Verdict SendTight(NamesState& s, const std::vector<std::string>& names, bool countZero, const char* cure) {
    std::string problem = Prepare(s);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    if (!s.library.Has(Entry::DLLSendData)) return MakeVerdict(CheckStatus::Skipped, "DLLSendData is not exported");
    for (const std::string& name : names) {
        s.blocks.push_back(std::make_unique<GuardedNameBlock>());
        GuardedNameBlock* block = s.blocks.back().get();
        const KitNameBlock* tight = block->Tight(name, countZero);
        std::string what = "DLLSendData(7, 0, 255, 0, " +
                           (countZero ? std::string("name with count 0 and nothing after it")
                                      : "name of " + std::to_string(name.size()) + " characters ending at its NUL") +
                           ")";
        CallOutcome outcome = s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(7, 0, 255, 0, tight), what);
        std::string kept = s.earlier.Touched(outcome);
        if (!kept.empty())
            return MakeVerdict(CheckStatus::Fail, what + " read " + kept + " after that call had returned: the plugin "
                                                                          "kept the pointer; " + kKeptNameCure);
        if (!outcome.returned) return MakeVerdict(CheckStatus::Fail, FailedCall(what, outcome) + ": " + cure);
        block->Poison();
        s.earlier.Add([block](uintptr_t at) { return block->Holds(at); }, "the name of " + what);
    }
    return MakeVerdict(CheckStatus::Pass, "read no byte past the block", std::to_string(names.size()) + " calls");
}

Verdict CountZero(NamesState& s) {
    return SendTight(s, {""}, true,
                     "the plugin went past the count byte of an empty name; when byte 0 is 0 the name is empty, "
                     "touch nothing after it");
}

Verdict BlockTail(NamesState& s) {
    return SendTight(s, {"", "Kanal", std::string(100, 'B'), std::string(KIT_NAME_MAX_CHARS - 1, 'C')}, false,
                     "the plugin read past the NUL (a copy of all 256 bytes?); read from byte 1 up to the first NUL "
                     "only");
}

constexpr CheckRow<NamesState> kNamesRows[] = {
    {"name-count-zero", "DLLSendData reads a name whose count byte is 0 as empty, without touching the byte after it",
     "", &CountZero},
    {"name-block-tail", "DLLSendData reads a counted name up to its NUL and not one byte further", "", &BlockTail},
};

}  // namespace

const CheckGroup& NamesGroup() { return GroupOfRows<kNamesRows>("names"); }

}  // namespace plugincheck
