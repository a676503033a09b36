// The hooks into MinGW-w64 GCC's static runtimes that the release at unload
// needs: a thread-local-storage callback that the loader runs before the
// thread runtime's own, a static object constructed before all others (and so
// destroyed after all others), and the C++ runtime's routine that frees its
// emergency exception pool.
#pragma once

#if !defined(__GNUC__) || !defined(__MINGW32__)
#error "runtimeunload_gcc.h is the MinGW-w64 GCC form of the runtime release"
#endif

#include <windows.h>

// The loader calls the callbacks of .CRT$XL* in name order: B comes before
// the C runtime's (C, D) and the thread runtime's (F).
#define KIT_EARLY_TLS_CALLBACK(name, function) \
    extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK name = function

#define KIT_CONSTRUCTED_FIRST __attribute__((init_priority(101)))

namespace __gnu_cxx {
// Frees the pool that libstdc++ allocates at start-up for throwing when the
// heap is exhausted; nothing else would ever free it.
void __freeres() noexcept;
}

namespace zephyra {
inline void FreeCppRuntimePool() noexcept { __gnu_cxx::__freeres(); }
}  // namespace zephyra
