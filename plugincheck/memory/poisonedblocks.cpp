#include "poisonedblocks.h"

#include "poisonedtext.h"

namespace plugincheck {

void PoisonedBlocks::Add(std::function<bool(uintptr_t)> holds, std::string lent) {
    blocks_.emplace_back(std::move(holds), std::move(lent));
}

std::string PoisonedBlocks::Touched(const CallOutcome& outcome) const {
    if (outcome.returned || !IsFaultCode(outcome.failure.code)) return {};
    uintptr_t address = FaultAddressOf(outcome.failure.text);
    for (const auto& [holds, lent] : blocks_)
        if (holds(address)) return lent;
    return {};
}

}  // namespace plugincheck
