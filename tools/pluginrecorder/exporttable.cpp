#include "exporttable.h"

#include <cstring>
#include <string>
#include <vector>

namespace recorder {

namespace {

// The table made, and the header's entry it replaced.
BYTE* g_made = nullptr;
IMAGE_DATA_DIRECTORY g_linked = {};

const BYTE* At(HMODULE module, DWORD rva) { return reinterpret_cast<const BYTE*>(module) + rva; }

IMAGE_NT_HEADERS32* Headers(HMODULE module) {
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(module);
    return reinterpret_cast<IMAGE_NT_HEADERS32*>(reinterpret_cast<BYTE*>(module) + dos->e_lfanew);
}

const IMAGE_EXPORT_DIRECTORY* Directory(HMODULE module) {
    const IMAGE_DATA_DIRECTORY& entry = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    return entry.VirtualAddress ? reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(At(module, entry.VirtualAddress))
                                : nullptr;
}

// An address as an RVA of `module`: the loader adds the base back modulo
// 2^32, so memory below the image is reached too.
DWORD RvaOf(HMODULE module, const void* address) {
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(module));
}

// The export directory of a module as a list: each slot's name (empty for an
// export by ordinal only).
struct Exports {
    DWORD base = 1;
    std::vector<std::string> names;   // in the table's order, sorted as the loader needs
    std::vector<WORD> nameSlots;      // the slot of each name
    DWORD slots = 0;
};

Exports ReadExports(HMODULE module) {
    Exports exports;
    const IMAGE_EXPORT_DIRECTORY* directory = Directory(module);
    if (directory == nullptr) return exports;
    exports.base = directory->Base;
    exports.slots = directory->NumberOfFunctions;
    const DWORD* names = reinterpret_cast<const DWORD*>(At(module, directory->AddressOfNames));
    const WORD* ordinals = reinterpret_cast<const WORD*>(At(module, directory->AddressOfNameOrdinals));
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        exports.names.emplace_back(reinterpret_cast<const char*>(At(module, names[i])));
        exports.nameSlots.push_back(ordinals[i]);
    }
    return exports;
}

bool PointHeaderAt(HMODULE self, const IMAGE_DATA_DIRECTORY& table) {
    IMAGE_DATA_DIRECTORY& entry = Headers(self)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    DWORD old = 0;
    if (!VirtualProtect(&entry, sizeof entry, PAGE_READWRITE, &old)) return false;
    entry = table;
    VirtualProtect(&entry, sizeof entry, old, &old);
    return true;
}

}  // namespace

bool TakeOverExports(HMODULE self, HMODULE real) {
    const Exports plugin = ReadExports(real);
    // The table is laid out in one block: the directory, the addresses, the
    // name pointers, the name ordinals, then the texts.
    const size_t addressesAt = sizeof(IMAGE_EXPORT_DIRECTORY);
    const size_t namesAt = addressesAt + plugin.slots * sizeof(DWORD);
    const size_t ordinalsAt = namesAt + plugin.names.size() * sizeof(DWORD);
    size_t bytes = ordinalsAt + plugin.names.size() * sizeof(WORD);
    const char* ownName = "pluginrecorder.dll";
    if (const IMAGE_EXPORT_DIRECTORY* own = Directory(self)) ownName = reinterpret_cast<const char*>(At(self, own->Name));
    bytes += std::strlen(ownName) + 1;
    for (const std::string& name : plugin.names) bytes += name.size() + 1;

    BYTE* block = static_cast<BYTE*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (block == nullptr) return false;
    auto* directory = reinterpret_cast<IMAGE_EXPORT_DIRECTORY*>(block);
    auto* addresses = reinterpret_cast<DWORD*>(block + addressesAt);
    auto* names = reinterpret_cast<DWORD*>(block + namesAt);
    auto* ordinals = reinterpret_cast<WORD*>(block + ordinalsAt);
    char* text = reinterpret_cast<char*>(block + ordinalsAt + plugin.names.size() * sizeof(WORD));
    auto place = [&](const char* chars) {
        DWORD rva = RvaOf(self, text);
        size_t length = std::strlen(chars) + 1;
        std::memcpy(text, chars, length);
        text += length;
        return rva;
    };
    directory->Name = place(ownName);
    directory->Base = plugin.base;
    directory->NumberOfFunctions = plugin.slots;
    directory->NumberOfNames = static_cast<DWORD>(plugin.names.size());
    directory->AddressOfFunctions = RvaOf(self, addresses);
    directory->AddressOfNames = RvaOf(self, names);
    directory->AddressOfNameOrdinals = RvaOf(self, ordinals);
    // Every slot at the plugin's own address (a forwarder of the plugin's
    // resolved as its loader resolves it)...
    for (DWORD slot = 0; slot < plugin.slots; ++slot) {
        FARPROC address = GetProcAddress(real, MAKEINTRESOURCEA(plugin.base + slot));
        addresses[slot] = address ? RvaOf(self, reinterpret_cast<const void*>(address)) : 0;
    }
    // ...but an entry point of the contract at the recorder's thunk.
    for (size_t i = 0; i < plugin.names.size(); ++i) {
        names[i] = place(plugin.names[i].c_str());
        ordinals[i] = plugin.nameSlots[i];
        if (FARPROC thunk = GetProcAddress(self, plugin.names[i].c_str()))
            addresses[plugin.nameSlots[i]] = RvaOf(self, reinterpret_cast<const void*>(thunk));
    }
    DWORD old = 0;
    VirtualProtect(block, bytes, PAGE_READONLY, &old);

    IMAGE_DATA_DIRECTORY made = {RvaOf(self, block), static_cast<DWORD>(bytes)};
    const IMAGE_DATA_DIRECTORY linked = Headers(self)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!PointHeaderAt(self, made)) {
        VirtualFree(block, 0, MEM_RELEASE);
        return false;
    }
    g_made = block;
    g_linked = linked;
    return true;
}

void GiveBackExports(HMODULE self) {
    if (g_made == nullptr) return;
    PointHeaderAt(self, g_linked);
    VirtualFree(g_made, 0, MEM_RELEASE);
    g_made = nullptr;
}

}  // namespace recorder
