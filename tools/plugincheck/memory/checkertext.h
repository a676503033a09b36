// A counted text block that belongs to the checker: count 1, length, the
// characters and a NUL, in a heap of the checker's own. It travels in text
// values to the plugin; afterwards Check tells whether the plugin gave back
// the reference it took, left the characters alone and freed nothing.
#pragma once

#include <string>

#include <zephyra/plugininterface.h>

#include "releasewatch.h"

namespace plugincheck {

// What a plugin did to one of the checker's blocks.
enum class BlockFault { None, Freed, Count, Characters };

struct BlockCheck {
    BlockFault fault = BlockFault::None;
    std::string problem;  // what is wrong, with the fix; empty for None
};

class CheckerText {
public:
    explicit CheckerText(const std::string& text);
    ~CheckerText();
    CheckerText(const CheckerText&) = delete;
    CheckerText& operator=(const CheckerText&) = delete;

    // A text value pointing at this block, as a sender pushes it (no count raised).
    KitValue Value() const noexcept;
    // Whether the block is as it was built, and (given what the plugin
    // released during the call) that the plugin did not free it. A count the
    // plugin changed is put back to 1, so that a later call is judged on its own.
    BlockCheck Check(const ReleaseWatch* releases = nullptr);
    const std::string& text() const noexcept { return text_; }

private:
    // `given`: the plugin's release of the block during the call, or null.
    BlockCheck Inspect(const ReleasedBlock* given) const;
    void SetCountToOne() noexcept;

    std::string text_;
    char* block_;  // count at +0, length at +4, characters at +8
    size_t size_;
};

}  // namespace plugincheck
