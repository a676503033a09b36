// The blocks the checker lent a plugin for one call each (texts, channel
// names, arrays) and poisoned once their calls had returned: a fault at an address
// in one of them means the plugin kept the pointer past its call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plugincheck/harness/plugincall.h"

namespace plugincheck {

class PoisonedBlocks {
public:
    // `lent`: what the block was and the call that lent it ("the name \"Kanal\"
    // of DLLSendData(1, 0, 255, 0, \"Kanal\")").
    void Add(std::function<bool(uintptr_t)> holds, std::string lent);
    size_t size() const noexcept { return blocks_.size(); }
    // What a failed call touched of them, or empty.
    std::string Touched(const CallOutcome& outcome) const;
    // "DLLSendData(...) wrote the array in Data1 of ... after that call had
    // returned" when the call `what` touched one of them, or empty.
    std::string TouchedBy(const std::string& what, const CallOutcome& outcome) const;

private:
    std::vector<std::pair<std::function<bool(uintptr_t)>, std::string>> blocks_;
};

}  // namespace plugincheck
