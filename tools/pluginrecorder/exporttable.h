// The recorder is linked with all fourteen entry points, and a host must see
// the export table of the plugin it stands in for: its names, its ordinals,
// nothing more and nothing less (a host looks the alternatives DLLActivate
// and DLLDeactivate up only when the others are missing, offers DLLConfigure
// or DLLShow by what it finds, and may call anything else the plugin
// exports). The loader answers GetProcAddress from the export directory the
// loaded image's header points to, so before the host's first look-up the
// recorder points its header at a directory of its own making: the plugin's
// with the recorder's thunk for each entry point of the contract, and the
// plugin's own address for every other export.
#pragma once

#include <windows.h>

namespace recorder {

// Gives `self` the export table of `real`. False when the header cannot be
// made writable or there is no memory for the table.
bool TakeOverExports(HMODULE self, HMODULE real);
// Points the header back at the linked table and frees the one made: at the
// recorder's unload, which must leave nothing behind.
void GiveBackExports(HMODULE self);

}  // namespace recorder
