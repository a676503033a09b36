// A system function imported so that its library loads at the function's
// first call instead of at program start (GCC: the import slot is defined
// under its linker name, so the import library's slot is not used).
//
// KIT_LAZY_IMPORT(library, function, argumentBytes, result, (parameters), (arguments))
// defines the slot __imp__<function>@<argumentBytes> that calls through it
// use. It starts at a resolver that loads `library`, looks the function up,
// puts its address into the slot and calls it; later calls go straight to
// the function. [ui-thread] as every caller in the tester.
#pragma once

#include <windows.h>

// The address of `function` in `library`, loaded on first use. A library or
// function the system lacks ends the program with a message: nothing could
// be called in its place.
namespace plugintester {
FARPROC ResolveLazyImport(const char* library, const char* function);
}  // namespace plugintester

#define KIT_LAZY_IMPORT(library, function, argumentBytes, result, parameters, arguments)                  \
    extern "C" result(WINAPI* lazy_##function) parameters asm("__imp__" #function "@" #argumentBytes);   \
    static result WINAPI Resolve_##function parameters {                                                  \
        lazy_##function =                                                                                 \
            reinterpret_cast<decltype(lazy_##function)>(reinterpret_cast<void*>(plugintester::ResolveLazyImport(library, #function))); \
        return lazy_##function arguments;                                                                 \
    }                                                                                                     \
    result(WINAPI* lazy_##function) parameters = Resolve_##function
