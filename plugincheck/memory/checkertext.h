// A counted text block that belongs to the checker: count 1, length, the
// characters and a NUL, in a heap of the checker's own. It travels in text
// values to the plugin; afterwards Verify tells whether the plugin gave back
// the reference it took, left the characters alone and freed nothing.
#pragma once

#include <string>

#include <zephyra/plugininterface.h>

namespace plugincheck {

class CheckerText {
public:
    explicit CheckerText(const std::string& text);
    ~CheckerText();
    CheckerText(const CheckerText&) = delete;
    CheckerText& operator=(const CheckerText&) = delete;

    // A text value pointing at this block, as a sender pushes it (no count raised).
    KitValue Value() const noexcept;
    // Empty when the block is as it was built; else what is wrong with it.
    std::string Verify() const;
    // Puts the count back to 1 after a plugin changed it, so a later call is judged on its own.
    void Repair() noexcept;
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
    char* block_;  // count at +0, length at +4, characters at +8
    size_t size_;
};

}  // namespace plugincheck
