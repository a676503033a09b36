#include "poisonedblocks.h"

namespace plugincheck {

void PoisonedBlocks::Add(std::function<bool(uintptr_t)> holds, std::string lent) {
    blocks_.emplace_back(std::move(holds), std::move(lent));
}

std::string PoisonedBlocks::Touched(const CallOutcome& outcome) const {
    // An access violation's facts: 0 read, 1 write or 8 execute, then the address touched.
    const callguard::FailureFacts& facts = outcome.failure.facts;
    if (outcome.returned || facts.code != EXCEPTION_ACCESS_VIOLATION || facts.infoCount < 2) return {};
    uintptr_t address = facts.info[1];
    for (const auto& [holds, lent] : blocks_)
        if (holds(address)) return lent;
    return {};
}

std::string PoisonedBlocks::TouchedBy(const std::string& what, const CallOutcome& outcome) const {
    std::string lent = Touched(outcome);
    if (lent.empty()) return {};
    const bool wrote = outcome.failure.facts.info[0] == 1;
    return what + (wrote ? " wrote " : " read ") + lent + " after that call had returned";
}

}  // namespace plugincheck
