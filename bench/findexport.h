// An export a benchmark cannot do without: found by name, or the program
// ends with a line that names it.
#pragma once

#include <windows.h>

#include <cstdio>

template <class Fn>
Fn FindExport(HMODULE module, const char* name, const char* program) {
    Fn fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (fn == nullptr) {
        std::fprintf(stderr, "%s: %s is not exported\n", program, name);
        ExitProcess(2);
    }
    return fn;
}
