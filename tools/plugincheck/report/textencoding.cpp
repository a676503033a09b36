#include "textencoding.h"

#include <windows.h>

#include <algorithm>

namespace plugincheck {

namespace {

std::wstring Wide1252(const std::string& ansi) {
    if (ansi.empty()) return {};
    int length = MultiByteToWideChar(1252, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(1252, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], length);
    return wide;
}

// The console behind `out`, or null when it is none.
HANDLE ConsoleOf(std::FILE* out) {
    if (out != stdout) return nullptr;
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

std::string AsciiText(const std::string& ansi) {
    std::string ascii;
    for (wchar_t c : Wide1252(ansi)) {
        if (c < 0x80) {
            ascii += static_cast<char>(c);
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
        ascii += escaped;
    }
    return ascii;
}

void WriteText(std::FILE* out, const std::string& ansi) {
    HANDLE console = ConsoleOf(out);
    if (console == nullptr) {
        std::fputs(AsciiText(ansi).c_str(), out);
        return;
    }
    std::fflush(out);  // what went before through the C runtime comes first
    std::wstring wide = Wide1252(ansi);
    for (size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 1 << 14));
        if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0) break;
        done += written;
    }
}

}  // namespace plugincheck
