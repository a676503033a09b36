/*
 * Builds a name block in a zeroed local buffer, or takes the caller's bytes, and copies it so that
 * it ends exactly where the inaccessible second page begins. A second copy in the object serves
 * the later comparison. Something must be placed before Unchanged is asked, and it judges only the
 * latest placement.
 */
#include "nameblocks.h"

#include <cstring>
#include <new>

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

GuardedNameBlock::~GuardedNameBlock() { VirtualFree(pages_, 0, MEM_RELEASE); }

const KitNameBlock* GuardedNameBlock::Counted(const std::string& name) {
    unsigned char bytes[KIT_NAME_BLOCK_SIZE] = {};
    // A longer name is cut to the maximum. "Kanal" gives count 6, characters in bytes 1 to 5, and
    // a NUL in byte 6 from the zeroed buffer.
    size_t length = name.size() < KIT_NAME_MAX_CHARS ? name.size() : KIT_NAME_MAX_CHARS;
    bytes[0] = static_cast<unsigned char>(length + 1);
    std::memcpy(bytes + 1, name.data(), length);
    return Raw(bytes);
}

const KitNameBlock* GuardedNameBlock::Raw(const unsigned char (&bytes)[KIT_NAME_BLOCK_SIZE]) {
    return Place(bytes, KIT_NAME_BLOCK_SIZE);
}

const KitNameBlock* GuardedNameBlock::Tight(const std::string& name, bool countZero) {
    unsigned char bytes[KIT_NAME_BLOCK_SIZE] = {};
    // The name is ignored here: the single 0 lands on the page's last byte, offset 4095.
    if (countZero) return Place(bytes, 1);
    size_t length = name.size() < KIT_NAME_MAX_CHARS ? name.size() : KIT_NAME_MAX_CHARS;
    bytes[0] = static_cast<unsigned char>(length + 1);
    std::memcpy(bytes + 1, name.data(), length);
    // Count, characters and NUL: 7 bytes for "Kanal", starting at offset 4089.
    return Place(bytes, length + 2);
}

const KitNameBlock* GuardedNameBlock::Place(const unsigned char* bytes, size_t length) {
    block_ = reinterpret_cast<KitNameBlock*>(pages_ + kPage - length);
    length_ = length;
    std::memcpy(block_->bytes, bytes, length);
    std::memcpy(copy_.bytes, bytes, length);
    return block_;
}

bool GuardedNameBlock::Unchanged() const { return std::memcmp(block_->bytes, copy_.bytes, length_) == 0; }

}  // namespace plugincheck
