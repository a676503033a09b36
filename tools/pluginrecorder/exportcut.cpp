#include "exportcut.h"

#include <algorithm>

namespace recorder {

namespace {

template <class T>
T* At(HMODULE module, DWORD rva) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

// Makes [start, start + bytes) writable and puts the old protection back
// when it goes.
class Writable {
public:
    Writable(void* start, size_t bytes) : start_(start), bytes_(bytes) {
        ok_ = VirtualProtect(start_, bytes_, PAGE_READWRITE, &old_) != 0;
    }
    ~Writable() {
        DWORD ignored;
        if (ok_) VirtualProtect(start_, bytes_, old_, &ignored);
    }
    bool ok() const { return ok_; }

private:
    void* start_;
    size_t bytes_;
    DWORD old_ = 0;
    bool ok_ = false;
};

}  // namespace

bool KeepOnlyExports(HMODULE module, const std::set<std::string>& keep) {
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(module);
    auto* nt = At<IMAGE_NT_HEADERS32>(module, dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (entry.VirtualAddress == 0) return keep.empty();
    auto* directory = At<IMAGE_EXPORT_DIRECTORY>(module, entry.VirtualAddress);
    DWORD* names = At<DWORD>(module, directory->AddressOfNames);
    WORD* ordinals = At<WORD>(module, directory->AddressOfNameOrdinals);
    DWORD* functions = At<DWORD>(module, directory->AddressOfFunctions);
    // The directory and its three tables lie in one section of the image;
    // one span from the lowest to the highest covers them.
    BYTE* low = reinterpret_cast<BYTE*>(directory);
    BYTE* high = low + sizeof *directory;
    auto cover = [&](void* table, size_t bytes) {
        low = std::min(low, static_cast<BYTE*>(table));
        high = std::max(high, static_cast<BYTE*>(table) + bytes);
    };
    cover(names, directory->NumberOfNames * sizeof(DWORD));
    cover(ordinals, directory->NumberOfNames * sizeof(WORD));
    cover(functions, directory->NumberOfFunctions * sizeof(DWORD));
    Writable writable(low, static_cast<size_t>(high - low));
    if (!writable.ok()) return false;
    // The names stay sorted, as the loader's binary search needs: a subset
    // of a sorted list in its order is sorted.
    DWORD kept = 0;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        if (keep.count(At<const char>(module, names[i]))) {
            names[kept] = names[i];
            ordinals[kept] = ordinals[i];
            ++kept;
        } else {
            functions[ordinals[i]] = 0;  // gone by ordinal too
        }
    }
    directory->NumberOfNames = kept;
    return true;
}

}  // namespace recorder
