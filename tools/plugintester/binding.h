// The tester's twelve entry-point slots and the walk that binds them.
#pragma once

#include <zephyra/plugininterface.h>

namespace plugintester {

// One slot per entry point the tester can call; null when the loaded library
// does not export it (or nothing is loaded).
struct EntryPointSlots {
    DLLCreateFn DLLCreate = nullptr;    // or "DLLActivate"
    DLLStartFn DLLStart = nullptr;
    DLLDestroyFn DLLDestroy = nullptr;  // or "DLLDeactivate"
    DLLTextFn DLLIdentify = nullptr;
    DLLTextFn DLLGetVersion = nullptr;
    DLLTextFn DLLGetName = nullptr;
    DLLActionFn DLLConfigure = nullptr;
    DLLActionFn DLLShow = nullptr;
    DLLActionFn DLLAbout = nullptr;
    DLLSendDataFn DLLSendData = nullptr;
    DLLIsSendingFn DLLIsSending = nullptr;
    DLLSendMessageFn DLLSendMessage = nullptr;
};

// Looks every entry point up in `module` (which may be null) by its exact
// name, trying the alternative name only where the main one is not exported,
// and overwrites all twelve slots, with null where nothing was found. Calls
// nothing in the library.
void BindEntryPoints(HMODULE module, EntryPointSlots& slots);

}  // namespace plugintester
