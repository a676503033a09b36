#include "poisonedtext.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "plugincheck/harness/callimages.h"
#include "plugincheck/harness/faultwatch.h"

namespace plugincheck {

PoisonedText::PoisonedText(const std::string& text) : text_(text) {
    size_ = (8 + text.size() + 1 + 4095) / 4096 * 4096;
    pages_ = static_cast<char*>(VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (pages_ == nullptr) throw std::bad_alloc();
    int32_t count = 1, length = static_cast<int32_t>(text.size());
    std::memcpy(pages_, &count, 4);
    std::memcpy(pages_ + 4, &length, 4);
    std::memcpy(pages_ + 8, text.data(), text.size());
}

PoisonedText::~PoisonedText() {
    ForgetPoisonedPages(pages_);
    VirtualFree(pages_, 0, MEM_RELEASE);
}

KitValue PoisonedText::Value() const noexcept { return TextImage(pages_ + 8); }

void PoisonedText::Poison() noexcept {
    DWORD old;
    if (!VirtualProtect(pages_, size_, PAGE_READWRITE, &old)) return;
    std::memset(pages_ + 8, '#', text_.size());
    VirtualProtect(pages_, size_, PAGE_NOACCESS, &old);
    WatchPoisonedPages(pages_, size_);
}

bool PoisonedText::Holds(uintptr_t address) const noexcept {
    uintptr_t start = reinterpret_cast<uintptr_t>(pages_);
    return address >= start && address < start + size_;
}

}  // namespace plugincheck
