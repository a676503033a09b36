// Reads a PE file as it lies on disk: its export table and the names of the
// DLLs it imports, without loading it.
#pragma once

#include <string>
#include <vector>

struct ExportEntry {
    unsigned ordinal;
    std::string name;  // empty for an entry exported by ordinal only
    bool operator==(const ExportEntry& o) const { return ordinal == o.ordinal && name == o.name; }
};

struct PeImage {
    std::string exportDllName;
    unsigned ordinalBase = 0;
    unsigned functionCount = 0;    // entries of the address table
    std::vector<ExportEntry> exports;  // by ordinal
    std::vector<std::string> imports;  // DLL names, in the order of the import table
};

// Throws std::runtime_error when the file cannot be read or is no PE image.
PeImage ReadPeImage(const std::string& path);
