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
     "a count byte 0 is the empty name, and a host need not have any memory after it: reading a string from byte 1 "
     "of it faults in the host's process",
     "test byte 0 first: `if (name == nullptr || name->bytes[0] == 0)` the name is empty (the guide's `NameOf`), "
     "and read nothing after it",
     "", &CountZero},
    {"name-block-tail", "DLLSendData reads a counted name up to its NUL and not one byte further",
     "the counted name ends at its NUL in the caller's memory; the 256 bytes of `KitNameBlock` are its largest "
     "size, not its size: a copy of the whole block reads past the end and faults",
     "read from byte 1 up to the first NUL only (`memchr(chars, 0, KIT_NAME_BLOCK_SIZE - 1)`, as the guide's "
     "`NameOf` does); never `memcpy` the whole `KitNameBlock`",
     "", &BlockTail},
};

}  // namespace

const CheckGroup& NamesGroup() { return GroupOfRows<kNamesRows>("names"); }

}  // namespace plugincheck
