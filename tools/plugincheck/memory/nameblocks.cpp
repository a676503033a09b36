#include "nameblocks.h"

#include <cstring>
#include <new>

#include "hostcontract/nameblock.h"
#include "plugincheck/harness/faultwatch.h"

namespace plugincheck {

namespace {
constexpr size_t kPage = 4096;
}

GuardedNameBlock::GuardedNameBlock() {
    pages_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (pages_ == nullptr) throw std::bad_alloc();
    DWORD old;
    VirtualProtect(pages_ + kPage, kPage, PAGE_NOACCESS, &old);
    block_ = nullptr;
}

GuardedNameBlock::~GuardedNameBlock() {
    ForgetPoisonedPages(pages_);
    VirtualFree(pages_, 0, MEM_RELEASE);
}

const KitNameBlock* GuardedNameBlock::Counted(const std::string& name) {
    KitNameBlock block = hostcontract::MakeNameBlock(name);
    return Place(block.bytes, KIT_NAME_BLOCK_SIZE);
}

const KitNameBlock* GuardedNameBlock::Raw(const unsigned char (&bytes)[KIT_NAME_BLOCK_SIZE]) {
    return Place(bytes, KIT_NAME_BLOCK_SIZE);
}

const KitNameBlock* GuardedNameBlock::Tight(const std::string& name, bool countZero) {
    KitNameBlock block = hostcontract::MakeNameBlock(name);
    if (countZero) block.bytes[0] = 0;
    return Place(block.bytes, countZero ? 1 : block.bytes[0] + 1u);
}

const KitNameBlock* GuardedNameBlock::Place(const unsigned char* bytes, size_t length) {
    block_ = reinterpret_cast<KitNameBlock*>(pages_ + kPage - length);
    length_ = length;
    std::memcpy(block_->bytes, bytes, length);
    std::memcpy(copy_.bytes, bytes, length);
    return block_;
}

void GuardedNameBlock::Poison() noexcept {
    if (block_ != nullptr) std::memset(block_->bytes, '#', length_);
    DWORD old;
    VirtualProtect(pages_, 2 * kPage, PAGE_NOACCESS, &old);
    WatchPoisonedPages(pages_, 2 * kPage);
}

bool GuardedNameBlock::Holds(uintptr_t address) const noexcept {
    uintptr_t start = reinterpret_cast<uintptr_t>(pages_);
    return address >= start && address < start + 2 * kPage;
}

bool GuardedNameBlock::Unchanged() const { return std::memcmp(block_->bytes, copy_.bytes, length_) == 0; }

}  // namespace plugincheck
