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
    block_ = reinterpret_cast<KitNameBlock*>(pages_ + kPage - KIT_NAME_BLOCK_SIZE);
}

GuardedNameBlock::~GuardedNameBlock() { VirtualFree(pages_, 0, MEM_RELEASE); }

const KitNameBlock* GuardedNameBlock::Counted(const std::string& name) {
    unsigned char bytes[KIT_NAME_BLOCK_SIZE] = {};
    size_t length = name.size() < KIT_NAME_MAX_CHARS ? name.size() : KIT_NAME_MAX_CHARS;
    bytes[0] = static_cast<unsigned char>(length + 1);
    std::memcpy(bytes + 1, name.data(), length);
    return Raw(bytes);
}

const KitNameBlock* GuardedNameBlock::Raw(const unsigned char (&bytes)[KIT_NAME_BLOCK_SIZE]) {
    std::memcpy(block_->bytes, bytes, KIT_NAME_BLOCK_SIZE);
    copy_ = *block_;
    return block_;
}

bool GuardedNameBlock::Unchanged() const { return std::memcmp(block_, &copy_, sizeof copy_) == 0; }

}  // namespace plugincheck
