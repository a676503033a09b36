/*
 * Takes the whole file into memory and follows its headers by hand. The constructor checks both
 * signatures and then keeps pointers into the buffer; a relative virtual address goes through the
 * section table to become a file offset before it is read. ReadPeImage walks the export directory
 * and then the import directory this way, copying what it finds into strings and numbers that
 * outlive the buffer.
 */
#include "peimage.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

class FileImage {
public:
    explicit FileImage(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // A file that cannot be opened leaves bytes_ empty, so this first read throws.
        const auto& dos = At<IMAGE_DOS_HEADER>(0);
        if (dos.e_magic != IMAGE_DOS_SIGNATURE) throw std::runtime_error(path + " is no PE image");
        nt_ = &At<IMAGE_NT_HEADERS32>(dos.e_lfanew);
        if (nt_->Signature != IMAGE_NT_SIGNATURE) throw std::runtime_error(path + " is no PE image");
        sections_ = IMAGE_FIRST_SECTION(nt_);
    }

    const IMAGE_DATA_DIRECTORY& Directory(int entry) const { return nt_->OptionalHeader.DataDirectory[entry]; }

    // The file offset of a relative virtual address.
    size_t Offset(DWORD rva) const {
        for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections_[i];
            // The larger size counts, so file padding past VirtualSize is still found. With
            // VirtualAddress 0x1000 and PointerToRawData 0x400, rva 0x1234 gives offset 0x634.
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        throw std::runtime_error("address outside every section");
    }

    template <class T>
    const T& At(size_t offset) const {
        // In a 64-byte file a DWORD may start at 60, but not at 61.
        if (offset + sizeof(T) > bytes_.size()) throw std::runtime_error("read past the end of the file");
        return *reinterpret_cast<const T*>(bytes_.data() + offset);
    }
    template <class T>
    const T& AtRva(DWORD rva) const { return At<T>(Offset(rva)); }
    std::string TextAtRva(DWORD rva) const { return &At<char>(Offset(rva)); }

private:
    // Must stay unchanged after construction: nt_, sections_ and the references At returns point
    // into it.
    std::vector<char> bytes_;
    const IMAGE_NT_HEADERS32* nt_ = nullptr;
    const IMAGE_SECTION_HEADER* sections_ = nullptr;
};

}  // namespace

PeImage ReadPeImage(const std::string& path) {
    const FileImage file(path);
    PeImage image;

    const IMAGE_DATA_DIRECTORY& exportDir = file.Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (exportDir.VirtualAddress != 0) {
        const auto& table = file.AtRva<IMAGE_EXPORT_DIRECTORY>(exportDir.VirtualAddress);
        image.exportDllName = file.TextAtRva(table.Name);
        image.ordinalBase = table.Base;
        image.functionCount = table.NumberOfFunctions;
        // A zero slot is a gap in the ordinals: base 5 with slots 0 and 2 filled gives ordinals 5
        // and 7.
        for (DWORD i = 0; i < table.NumberOfFunctions; ++i)
            if (file.AtRva<DWORD>(table.AddressOfFunctions + 4 * i) != 0)
                image.exports.push_back({table.Base + i, ""});
        for (DWORD n = 0; n < table.NumberOfNames; ++n) {
            // The name ordinal table holds 16-bit slot indexes without the base, so it is added
            // here to match the entries above.
            const unsigned ordinal = table.Base + file.AtRva<WORD>(table.AddressOfNameOrdinals + 2 * n);
            const std::string name = file.TextAtRva(file.AtRva<DWORD>(table.AddressOfNames + 4 * n));
            auto entry = std::find_if(image.exports.begin(), image.exports.end(),
                                      [&](const ExportEntry& e) { return e.ordinal == ordinal && e.name.empty(); });
            if (entry != image.exports.end())
                entry->name = name;
            else
                image.exports.push_back({ordinal, name});  // a second name for one entry
        }
    }

    const IMAGE_DATA_DIRECTORY& importDir = file.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    // Without imports the address is 0 and the loop is skipped; otherwise a descriptor without a
    // name closes the table.
    for (DWORD at = importDir.VirtualAddress; at != 0; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto& descriptor = file.AtRva<IMAGE_IMPORT_DESCRIPTOR>(at);
        if (descriptor.Name == 0) break;
        image.imports.push_back(file.TextAtRva(descriptor.Name));
    }
    return image;
}
