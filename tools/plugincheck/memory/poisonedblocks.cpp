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

}  // namespace plugincheck
