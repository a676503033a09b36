// A counted text block of the checker's alone in pages of its own. After the
// call that carried it the checker poisons it: the characters overwritten,
// the pages made inaccessible. A plugin that kept the raw pointer instead of
// its own copy then faults at its next look, inside a guarded call, and the
// address the access violation touched names the block.
#pragma once

#include <string>

#include <zephyra/plugininterface.h>

namespace plugincheck {

class PoisonedText {
public:
    explicit PoisonedText(const std::string& text);
    ~PoisonedText();
    PoisonedText(const PoisonedText&) = delete;
    PoisonedText& operator=(const PoisonedText&) = delete;

    // A text value pointing at the block, as a sender pushes it.
    KitValue Value() const noexcept;
    void Poison() noexcept;
    bool Holds(uintptr_t address) const noexcept;
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
    char* pages_;
    size_t size_;
};

}  // namespace plugincheck
