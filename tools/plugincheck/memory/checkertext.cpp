#include "checkertext.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "plugincheck/harness/callimages.h"

namespace plugincheck {

namespace {

// One heap for all of the checker's blocks: a block the plugin frees (through
// its own allocator or the process heap) shows up as no longer allocated here.
HANDLE CheckerHeap() {
    static HANDLE heap = HeapCreate(0, 0, 0);
    return heap;
}

}  // namespace

CheckerText::CheckerText(const std::string& text) : text_(text), size_(8 + text.size() + 1) {
    if (text.empty()) throw std::invalid_argument("the empty text has no block");
    block_ = static_cast<char*>(HeapAlloc(CheckerHeap(), HEAP_ZERO_MEMORY, size_));
    if (block_ == nullptr) throw std::bad_alloc();
    SetCountToOne();
    int32_t length = static_cast<int32_t>(text.size());
    std::memcpy(block_ + 4, &length, 4);
    std::memcpy(block_ + 8, text.data(), text.size());
}

CheckerText::~CheckerText() { HeapFree(CheckerHeap(), 0, block_); }

KitValue CheckerText::Value() const noexcept { return TextImage(block_ + 8); }

BlockCheck CheckerText::Inspect(const ReleasedBlock* given) const {
    if (!HeapValidate(CheckerHeap(), 0, block_) || HeapSize(CheckerHeap(), 0, block_) != size_)
        return {BlockFault::Freed, "the block was freed or its heap damaged: the plugin freed a block it does not own "
                                   "(a double release, or a release of the caller's value); release only what it "
                                   "adopted, once"};
    int32_t count, length;
    std::memcpy(&count, block_, 4);
    std::memcpy(&length, block_ + 4, 4);
    std::string givenTo = given ? std::string("the plugin gave the block to ") + given->function : std::string();
    if (count < 1 && given)
        return {BlockFault::Count,
                "its count is " + std::to_string(count) + " instead of 1 and " + givenTo +
                    ": released twice by hand, then freed, though only its maker frees it. Release each adopted "
                    "value once, free nothing of the caller's (KitReleaseValue in C, zephyra::ScopedValue in C++)"};
    if (count != 1)
        return {BlockFault::Count,
                "its count is " + std::to_string(count) + " instead of 1" +
                    (count > 1 ? ": a reference the plugin took was not given back; release every value it adopts, and "
                                 "keep a text beyond the call in a copy of its own (AnsiText::OwnCopy in C++, KitNewText in C)"
                               : ": a double release, the plugin gave back a reference it never took (it released a "
                                 "value twice, or the caller's value instead of one it adopted); release each adopted "
                                 "value exactly once (zephyra::ScopedValue in C++)")};
    if (given)
        return {BlockFault::Freed, givenTo + ": the block is the caller's, freed only by the module that made it, "
                                             "so lower its count and free nothing (zephyra::ReleaseValue in C++, "
                                             "KitReleaseValue in C)"};
    if (length != static_cast<int32_t>(text_.size()) || std::memcmp(block_ + 8, text_.data(), text_.size()) != 0 ||
        block_[8 + text_.size()] != 0)
        return {BlockFault::Characters, "its length or characters were changed"};
    return {};
}

// The platform's allocators refuse a block of another heap without a word,
// so a plugin's own free of the checker's block leaves it as it was: only the
// call it made tells.
BlockCheck CheckerText::Check(const ReleaseWatch* releases) {
    BlockCheck check = Inspect(releases ? releases->ReleasedWithin(block_, block_ + size_) : nullptr);
    if (check.fault == BlockFault::Count) SetCountToOne();
    return check;
}

void CheckerText::SetCountToOne() noexcept {
    int32_t one = 1;
    std::memcpy(block_, &one, 4);
}

}  // namespace plugincheck
