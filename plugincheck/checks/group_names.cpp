// Group "names": the counted channel name of DLLSendData with nothing
// readable after its last byte. A receiver reads from byte 1 up to the NUL
// and nothing after it, and when byte 0 is 0 the name is empty and nothing
// after byte 0 is read. A receiver that copies the whole 256-byte block, or
// reads a string from byte 1 of an empty name, faults here.
#include "callimages.h"
#include "groupstate.h"
#include "nameblocks.h"

namespace plugincheck {

namespace {

using NamesState = HostedState;

// Sends each name placed tight against the inaccessible page; the first call
// that does not return names the problem.
Verdict SendTight(NamesState& s, const std::vector<std::string>& names, bool countZero, const char* cure) {
    std::string problem = Prepare(s);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, problem);
    if (!s.library.Has(Entry::DLLSendData)) return MakeVerdict(CheckStatus::Skipped, "DLLSendData is not exported");
    GuardedNameBlock block;
    for (const std::string& name : names) {
        const KitNameBlock* tight = block.Tight(name, countZero);
        std::string what = "DLLSendData(7, 0, 255, 0, " +
                           (countZero ? std::string("name with count 0 and nothing after it")
                                      : "name of " + std::to_string(name.size()) + " characters ending at its NUL") +
                           ")";
        CallOutcome outcome = s.log.Call(s.library, Entry::DLLSendData, SendDataArgs(7, 0, 255, 0, tight), what);
        if (!outcome.returned) return MakeVerdict(CheckStatus::Fail, FailedCall(what, outcome) + ": " + cure);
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

constexpr CheckRow<NamesState> kRows[] = {
    {"name-count-zero", "DLLSendData reads a name whose count byte is 0 as empty, without touching the byte after it",
     "", &CountZero},
    {"name-block-tail", "DLLSendData reads a counted name up to its NUL and not one byte further", "", &BlockTail},
};

}  // namespace

const CheckGroup& NamesGroup() { return GroupOfRows<kRows>("names"); }

}  // namespace plugincheck
