#include "systemerror.h"

namespace hosttext {

std::string SystemErrorText(DWORD error, const std::string& file, LANGID language) {
    char* buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageA(flags, nullptr, error, language, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    if (length == 0 && language != 0)
        length = FormatMessageA(flags, nullptr, error, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text(buffer ? buffer : "", buffer ? length : 0);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const size_t insert = text.find("%1");
    if (insert != std::string::npos) text.replace(insert, 2, file);
    return text;
}

}  // namespace hosttext
