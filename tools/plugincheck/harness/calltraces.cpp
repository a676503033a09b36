#include "calltraces.h"

#include <cstdint>
#include <cstdio>

namespace plugincheck {

namespace {

constexpr uint32_t kPaint = 0x5AFEC0DE;
constexpr size_t kStackPage = 4096;
// Room between the caller's frame and the painted stack for the frames of
// the measuring itself and of the call's own entry (guard, probe).
constexpr size_t kMargin = 1024;
// A call is over once this much stack below its deepest write is untouched:
// a buffer it reserved and never wrote is not stack it used.
constexpr size_t kUntouchedEnd = 16 * kStackPage;

// The lowest writable stack of this thread, above the inaccessible and
// guard pages at the end of its reserve: the reservation that holds
// `inside` walked up from its base.
const char* LowestPaintable(const char* inside) {
    MEMORY_BASIC_INFORMATION region = {};
    VirtualQuery(inside, &region, sizeof region);
    const char* at = static_cast<const char*>(region.AllocationBase);
    while (at < inside && VirtualQuery(at, &region, sizeof region) == sizeof region &&
           (region.State != MEM_COMMIT || region.Protect != PAGE_READWRITE))
        at = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    return at + kStackPage;
}

uint32_t* Words(const char* address) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(address) & ~uintptr_t(3));
}

void Paint(const char* low, const char* high) {
    for (volatile uint32_t* word = Words(low); word < Words(high); ++word) *word = kPaint;
}

bool PageUntouched(const uint32_t* page) {
    for (size_t i = 0; i < kStackPage / 4; ++i)
        if (page[i] != kPaint) return false;
    return true;
}

}  // namespace

std::vector<UINT> TakeThreadMessages() {
    std::vector<UINT> taken;
    MSG msg;
    // A window of -1 selects the messages that have none.
    while (taken.size() < 64 && PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE))
        taken.push_back(msg.message);
    return taken;
}

void StackDepth::Arm(const char* top) noexcept {
    top_ = top - kMargin;
    if (bottom_ == nullptr) bottom_ = LowestPaintable(top);
    const char* bottom = bottom_;
    // The first time all of it; then what the last call and the checker's own
    // code since then may have written.
    const char* from = bottom;
    if (dirtyLow_ != nullptr) {
        const char* low = dirtyLow_ < top_ ? dirtyLow_ : top_;
        if (low - bottom > static_cast<ptrdiff_t>(kUntouchedEnd)) from = low - kUntouchedEnd;
    }
    if (from < top_) Paint(from, top_);
    dirtyLow_ = top_;
}

size_t StackDepth::Used() noexcept {
    const char* bottom = bottom_;
    const uint32_t* lowest = Words(top_);
    size_t untouched = 0;
    for (const char* page = reinterpret_cast<const char*>(
             reinterpret_cast<uintptr_t>(top_ - 1) & ~uintptr_t(kStackPage - 1));
         page >= bottom && untouched < kUntouchedEnd; page -= kStackPage) {
        const uint32_t* words = reinterpret_cast<const uint32_t*>(page);
        if (PageUntouched(words)) {
            untouched += kStackPage;
            continue;
        }
        untouched = 0;
        for (size_t i = 0; i < kStackPage / 4; ++i)
            if (words[i] != kPaint) {
                if (words + i < lowest) lowest = words + i;
                break;
            }
    }
    dirtyLow_ = reinterpret_cast<const char*>(lowest);
    return static_cast<size_t>(top_ - dirtyLow_);
}

const char* ThreadMessageName(UINT message, char (&buffer)[24]) {
    if (message == WM_QUIT) return "WM_QUIT";
    if (message >= WM_USER && message < WM_APP)
        std::snprintf(buffer, sizeof buffer, "WM_USER+%u", message - WM_USER);
    else if (message >= WM_APP && message < 0xC000)
        std::snprintf(buffer, sizeof buffer, "WM_APP+%u", message - WM_APP);
    else
        std::snprintf(buffer, sizeof buffer, "0x%04X", message);
    return buffer;
}

}  // namespace plugincheck
