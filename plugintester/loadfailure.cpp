#include "loadfailure.h"

namespace plugintester {

namespace {

// The system's text for `error`, without its final line break; a "%1" in it
// (as in "%1 is not a valid Win32 application") names the file.
std::string SystemText(DWORD error, const std::string& path) {
    char* buffer = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text(buffer ? buffer : "", buffer ? length : 0);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const size_t insert = text.find("%1");
    if (insert != std::string::npos) text.replace(insert, 2, path);
    return text;
}

}  // namespace

std::string LoadFailureText(const std::string& path, DWORD error) {
    std::string text = "Die Bibliothek \"" + path + "\" konnte nicht geladen werden (Fehler " + std::to_string(error) + ")";
    const std::string reason = SystemText(error, path);
    return reason.empty() ? text : text + ": " + reason;
}

}  // namespace plugintester
