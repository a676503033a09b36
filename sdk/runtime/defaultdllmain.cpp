// The DllMain of a DLL that links this library and brings none of its own
// (the linker takes this one only when no object of the DLL defines DllMain).
#include <zephyra/runtimeunload.hpp>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    zephyra::ReleaseRuntimeAtUnload(reason, reserved);
    return TRUE;
}
