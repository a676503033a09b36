// What a DLL's file says without loading it: the PE headers, the export
// table and the imported DLLs. Every offset is checked against the file's
// size, so a damaged file gives an error, never a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pereader {

// One entry of the export address table: its ordinal and the name it is
// exported under (empty for an entry exported by ordinal only).
struct ExportEntry {
    unsigned ordinal;
    std::string name;
    bool operator==(const ExportEntry& o) const { return ordinal == o.ordinal && name == o.name; }
};

struct PeFacts {
    uint16_t machine = 0;          // 0x014C for i386
    uint16_t optionalMagic = 0;    // 0x010B for PE32
    uint16_t characteristics = 0;  // IMAGE_FILE_DLL is 0x2000
    std::vector<std::string> exportNames;   // the name table, in its (sorted) order
    std::vector<std::string> importedDlls;  // in the order of the import table
    std::string exportDllName;              // the name the export table gives the library
    unsigned ordinalBase = 0;
    unsigned functionCount = 0;             // entries of the export address table
    std::vector<ExportEntry> exports;       // by ordinal; a second name of an entry follows it
};

// Parses the bytes of a PE file. Returns false with `error` set when the
// bytes are no PE image or a table points outside them.
bool ParsePeImage(const std::vector<uint8_t>& bytes, PeFacts& facts, std::string& error);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
// Both in one: reads the file at `path` and parses it.
bool ReadPeFile(const std::string& path, PeFacts& facts, std::string& error);

}  // namespace pereader
