#include "sharedheaps.h"

#include <windows.h>

#include <cstdio>

#include "plugincheck/child/groupprotocol.h"

namespace plugincheck {

namespace {

// msvcrt.dll's own heap, as its _get_heap_handle tells it; null where the
// process has no msvcrt.dll.
HANDLE CrtHeap() noexcept {
    using GetHeapHandle = intptr_t(__cdecl*)();
    HMODULE crt = GetModuleHandleA("msvcrt.dll");
    auto get = crt != nullptr ? reinterpret_cast<GetHeapHandle>(GetProcAddress(crt, "_get_heap_handle")) : nullptr;
    return get != nullptr ? reinterpret_cast<HANDLE>(get()) : nullptr;
}

}  // namespace

const char* FirstBrokenSharedHeap() noexcept {
    if (!HeapValidate(GetProcessHeap(), 0, nullptr)) return "the process heap";
    static const HANDLE crtHeap = CrtHeap();
    if (crtHeap != nullptr && crtHeap != GetProcessHeap() && !HeapValidate(crtHeap, 0, nullptr)) return "msvcrt.dll's heap";
    return nullptr;
}

void EndOnBrokenSharedHeap() noexcept {
    const char* broken = FirstBrokenSharedHeap();
    if (broken == nullptr) return;
    char cure[320];
    std::snprintf(cure, sizeof cure,
                  "HeapValidate found %s broken after the call: the plugin wrote past the end of a block, before its "
                  "start or into one it had freed; size every buffer for what is written into it (a text's NUL "
                  "included) and keep no pointer to memory after freeing it",
                  broken);
    EndChild("heap corrupted", cure, 0xC0000374);
}

}  // namespace plugincheck
