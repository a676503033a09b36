// The recorder is linked with all fourteen entry points, and a host must see
// exactly those of the plugin it stands in for: a name the plugin lacks must
// be missing to GetProcAddress (a host looks the alternatives DLLActivate and
// DLLDeactivate up only then, and offers DLLConfigure or DLLShow by what it
// finds). The loader answers GetProcAddress from the export directory of the
// loaded image, so before the host's first look-up the recorder cuts its own
// directory in memory down to the plugin's names.
#pragma once

#include <windows.h>

#include <set>
#include <string>

namespace recorder {

// Keeps the names in `keep` in the export directory of `module` and removes
// every other one, by name and by ordinal. False when the directory cannot
// be made writable.
bool KeepOnlyExports(HMODULE module, const std::set<std::string>& keep);

}  // namespace recorder
