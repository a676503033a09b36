#include "importredirect.h"

#include <cstring>

namespace plugincheck {

namespace {

template <class T>
T* At(HMODULE module, DWORD offset) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

bool Replace(void** slot, void* replacement) {
    DWORD old;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) return false;
    *slot = replacement;
    VirtualProtect(slot, sizeof *slot, old, &old);
    return true;
}

}  // namespace

void* RedirectImport(HMODULE module, const char* name, void* replacement) {
    const IMAGE_DOS_HEADER* dos = At<IMAGE_DOS_HEADER>(module, 0);
    const IMAGE_NT_HEADERS* nt = At<IMAGE_NT_HEADERS>(module, dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    void* original = nullptr;
    for (const IMAGE_IMPORT_DESCRIPTOR* dll = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress); dll->Name != 0;
         ++dll) {
        // The names stay in the lookup table; the address table holds what the loader bound.
        if (dll->OriginalFirstThunk == 0) continue;
        const IMAGE_THUNK_DATA* names = At<IMAGE_THUNK_DATA>(module, dll->OriginalFirstThunk);
        void** addresses = At<void*>(module, dll->FirstThunk);
        for (size_t i = 0; names[i].u1.AddressOfData != 0; ++i) {
            if (IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME* byName = At<IMAGE_IMPORT_BY_NAME>(module, names[i].u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
            void* bound = addresses[i];
            if (bound != replacement && Replace(&addresses[i], replacement)) original = bound;
        }
    }
    return original;
}

}  // namespace plugincheck
