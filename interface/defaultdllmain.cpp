// The DllMain of a DLL that links this library and brings none of its own
// (the linker takes this one only when no object of the DLL defines DllMain).
#include "runtimeunload.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    ReleaseRuntimeAtUnload(reason, reserved);
    return TRUE;
}
