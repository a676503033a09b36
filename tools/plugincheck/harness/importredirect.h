// Points one import of a loaded module at a function of the checker's: the
// module's own calls of that function (through its import table) then come
// to the checker first. Calls the module makes through GetProcAddress do not.
#pragma once

#include <windows.h>

namespace plugincheck {

// Redirects the module's import of `name`, from whichever DLL it takes it,
// to `replacement`; the address the import had, or null when the module
// does not import it by name.
void* RedirectImport(HMODULE module, const char* name, void* replacement);

// The same with the function's type; `real` is set to the address the import
// had, and kept when the import was redirected already (or is missing).
template <class Fn>
void RedirectImportTo(HMODULE module, const char* name, Fn replacement, Fn& real) {
    if (void* bound = RedirectImport(module, name, reinterpret_cast<void*>(replacement)))
        real = reinterpret_cast<Fn>(bound);
}

}  // namespace plugincheck
