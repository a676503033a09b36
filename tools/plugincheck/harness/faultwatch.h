// A fault in the plugin that the platform swallows. Under Wine (as on 64-bit
// Windows for a 32-bit program) the message dispatch runs a window procedure
// under a handler of its own that ignores every exception, so a fault there
// never reaches the guard around the turn of the message loop. A vectored
// handler sees every exception before any frame does: while a FaultWatch
// lives it notes the first fault raised at an address in the plugin's image,
// or one that touched pages the checker poisoned (memory/: a block lent for
// a call that had returned, read through the platform's strlen or
// SafeArrayGetElement on a pointer the plugin kept), and lets the search go
// on as before.
#pragma once

#include <windows.h>

#include <cstdint>

#include "callguard/guardedcall.h"

namespace plugincheck {

// The addresses a loaded module's image spans.
struct ImageRange {
    uintptr_t begin = 0, end = 0;
    bool Holds(uintptr_t address) const noexcept { return address >= begin && address < end; }
    static ImageRange Of(HMODULE module) noexcept;
};

// Pages the checker poisoned, from `begin` for `size` bytes, until forgotten:
// no code of the checker's touches them, so a fault there is the plugin's.
void WatchPoisonedPages(const void* begin, size_t size) noexcept;
void ForgetPoisonedPages(const void* begin) noexcept;

class FaultWatch {
public:
    explicit FaultWatch(ImageRange plugin) noexcept;
    ~FaultWatch();
    FaultWatch(const FaultWatch&) = delete;
    FaultWatch& operator=(const FaultWatch&) = delete;

    bool seen() const noexcept { return seen_; }
    // The fault, described as the guard describes one it caught.
    const callguard::CallFailure& failure() const noexcept { return failure_; }

private:
    static LONG CALLBACK Note(EXCEPTION_POINTERS* pointers);
    ImageRange plugin_;
    FaultWatch* outer_;
    void* handler_;
    bool seen_ = false;
    callguard::CallFailure failure_;
};

}  // namespace plugincheck
