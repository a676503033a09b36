#include "loadfailure.h"

#include "pereader/peimage.h"
#include "hosttext/systemerror.h"

namespace plugintester {

namespace {

// The system says only "Bad EXE format" for a library of the other
// architecture; the file's PE header tells which one it is.
bool IsLibraryFor64Bit(const std::string& path) {
    pereader::PeFacts facts;
    std::string error;
    return pereader::ReadPeFile(path, facts, error) && facts.optionalMagic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
}

}  // namespace

const char* const kLibraryIs64Bit =
    "Die Bibliothek ist eine 64-Bit-DLL. Plugins müssen als 32-Bit-DLL (x86) erstellt werden.";

std::string LoadFailureText(const std::string& path, DWORD error) {
    std::string text = "Die Bibliothek \"" + path + "\" konnte nicht geladen werden (Fehler " + std::to_string(error) + ")";
    const std::string reason = hosttext::SystemErrorText(error, path);
    if (!reason.empty()) text += ": " + reason;
    if (error == ERROR_BAD_EXE_FORMAT && IsLibraryFor64Bit(path)) text += "\r\n\r\n" + std::string(kLibraryIs64Bit);
    return text;
}

}  // namespace plugintester
