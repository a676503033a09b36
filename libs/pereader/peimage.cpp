#include "peimage.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace pereader {

namespace {

class FileView {
public:
    explicit FileView(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    template <class T>
    bool Read(uint32_t offset, T& out) const {
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + offset, sizeof(T));
        return true;
    }
    // A NUL-terminated name at `offset`, at most 512 characters.
    bool ReadName(uint32_t offset, std::string& out) const {
        out.clear();
        for (uint32_t i = offset; i < bytes_.size() && out.size() < 512; ++i) {
            if (bytes_[i] == 0) return true;
            out.push_back(static_cast<char>(bytes_[i]));
        }
        return false;
    }

private:
    const std::vector<uint8_t>& bytes_;
};

struct Sections {
    std::vector<IMAGE_SECTION_HEADER> headers;

    bool ToOffset(uint32_t rva, uint32_t& offset) const {
        for (const IMAGE_SECTION_HEADER& s : headers) {
            uint32_t size = s.Misc.VirtualSize > s.SizeOfRawData ? s.Misc.VirtualSize : s.SizeOfRawData;
            if (rva >= s.VirtualAddress && rva - s.VirtualAddress < size) {
                offset = rva - s.VirtualAddress + s.PointerToRawData;
                return true;
            }
        }
        return false;
    }
};

bool ReadExports(const FileView& file, const Sections& sections, const IMAGE_DATA_DIRECTORY& dir, PeFacts& facts) {
    if (dir.VirtualAddress == 0) return true;  // exports nothing
    uint32_t offset;
    IMAGE_EXPORT_DIRECTORY exports;
    if (!sections.ToOffset(dir.VirtualAddress, offset) || !file.Read(offset, exports)) return false;
    uint32_t dllNameOffset;
    if (exports.Name != 0 &&
        (!sections.ToOffset(exports.Name, dllNameOffset) || !file.ReadName(dllNameOffset, facts.exportDllName)))
        return false;
    facts.ordinalBase = exports.Base;
    facts.functionCount = exports.NumberOfFunctions;
    if (exports.NumberOfFunctions > 65536 || exports.NumberOfNames > 65536) return false;
    uint32_t functionsOffset;
    if (exports.NumberOfFunctions != 0 && !sections.ToOffset(exports.AddressOfFunctions, functionsOffset))
        return false;
    for (uint32_t i = 0; i < exports.NumberOfFunctions; ++i) {
        uint32_t address;
        if (!file.Read(functionsOffset + 4 * i, address)) return false;
        if (address != 0) facts.exports.push_back({exports.Base + i, ""});
    }
    if (exports.NumberOfNames == 0) return true;
    uint32_t namesOffset, ordinalsOffset;
    if (!sections.ToOffset(exports.AddressOfNames, namesOffset) ||
        !sections.ToOffset(exports.AddressOfNameOrdinals, ordinalsOffset))
        return false;
    for (uint32_t i = 0; i < exports.NumberOfNames; ++i) {
        uint32_t nameRva, nameOffset;
        uint16_t index;
        std::string name;
        if (!file.Read(namesOffset + 4 * i, nameRva) || !file.Read(ordinalsOffset + 2 * i, index) ||
            !sections.ToOffset(nameRva, nameOffset) || !file.ReadName(nameOffset, name))
            return false;
        facts.exportNames.push_back(name);
        const unsigned ordinal = exports.Base + index;
        auto entry = std::find_if(facts.exports.begin(), facts.exports.end(),
                                  [&](const ExportEntry& e) { return e.ordinal == ordinal && e.name.empty(); });
        if (entry != facts.exports.end())
            entry->name = name;
        else
            facts.exports.push_back({ordinal, name});  // a second name for one entry
    }
    return true;
}

bool ReadImports(const FileView& file, const Sections& sections, const IMAGE_DATA_DIRECTORY& dir, PeFacts& facts) {
    if (dir.VirtualAddress == 0) return true;
    uint32_t offset;
    if (!sections.ToOffset(dir.VirtualAddress, offset)) return false;
    for (uint32_t i = 0; i < 1024; ++i) {
        IMAGE_IMPORT_DESCRIPTOR descriptor;
        if (!file.Read(offset + i * sizeof descriptor, descriptor)) return false;
        if (descriptor.Name == 0) return true;
        uint32_t nameOffset;
        std::string name;
        if (!sections.ToOffset(descriptor.Name, nameOffset) || !file.ReadName(nameOffset, name)) return false;
        facts.importedDlls.push_back(name);
    }
    return false;
}

}  // namespace

bool ParsePeImage(const std::vector<uint8_t>& bytes, PeFacts& facts, std::string& error) {
    FileView file(bytes);
    IMAGE_DOS_HEADER dos;
    if (!file.Read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) {
        error = "no MZ header: not a Windows executable file";
        return false;
    }
    uint32_t ntOffset = static_cast<uint32_t>(dos.e_lfanew);
    DWORD signature;
    IMAGE_FILE_HEADER header;
    if (!file.Read(ntOffset, signature) || signature != IMAGE_NT_SIGNATURE || !file.Read(ntOffset + 4, header)) {
        error = "no PE header behind the MZ header";
        return false;
    }
    facts.machine = header.Machine;
    facts.characteristics = header.Characteristics;
    uint32_t optionalOffset = ntOffset + 4 + sizeof header;
    if (!file.Read(optionalOffset, facts.optionalMagic)) {
        error = "the optional header is cut off";
        return false;
    }
    Sections sections;
    uint32_t sectionOffset = optionalOffset + header.SizeOfOptionalHeader;
    for (uint16_t i = 0; i < header.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section;
        if (!file.Read(sectionOffset + i * sizeof section, section)) {
            error = "the section table is cut off";
            return false;
        }
        sections.headers.push_back(section);
    }
    // Only a PE32 image has its data directories where IMAGE_OPTIONAL_HEADER32 says.
    if (facts.optionalMagic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) return true;
    IMAGE_OPTIONAL_HEADER32 optional;
    if (!file.Read(optionalOffset, optional)) {
        error = "the optional header is cut off";
        return false;
    }
    const IMAGE_DATA_DIRECTORY* dirs = optional.DataDirectory;
    if (optional.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_EXPORT &&
        !ReadExports(file, sections, dirs[IMAGE_DIRECTORY_ENTRY_EXPORT], facts)) {
        error = "the export table points outside the file";
        return false;
    }
    if (optional.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_IMPORT &&
        !ReadImports(file, sections, dirs[IMAGE_DIRECTORY_ENTRY_IMPORT], facts)) {
        error = "the import table points outside the file";
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    // In one read of the file's size: a byte at a time through the stream
    // costs more than the rest of the checker's look at the image.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot read " + path;
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool ReadPeFile(const std::string& path, PeFacts& facts, std::string& error) {
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes, error) && ParsePeImage(bytes, facts, error);
}

}  // namespace pereader
