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

}  // namespace plugincheck
