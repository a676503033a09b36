// What the checker reads from a DLL's file without loading it: the PE
// headers, the exported names and the imported DLLs. Every offset is checked
// against the file's size, so a damaged file gives an error, never a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeFacts {
    uint16_t machine = 0;          // 0x014C for i386
    uint16_t optionalMagic = 0;    // 0x010B for PE32
    uint16_t characteristics = 0;  // IMAGE_FILE_DLL is 0x2000
    std::vector<std::string> exportNames;
    std::vector<std::string> importedDlls;
};

// Parses the bytes of a PE file. Returns false with `error` set when the
// bytes are no PE image or a table points outside them.
bool ParsePeImage(const std::vector<uint8_t>& bytes, PeFacts& facts, std::string& error);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
