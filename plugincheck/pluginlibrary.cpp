/*
 * Loads a plugin DLL and looks up the address of each contract entry by name. At most one module
 * is held: loading again first releases the previous one.
 */
#include "pluginlibrary.h"

namespace plugincheck {

bool PluginLibrary::Load(const std::string& path, std::string& error) {
    Unload();
    module_ = LoadLibraryA(path.c_str());
    if (module_ == nullptr) {
        // Read at once, before another call can replace it.
        DWORD code = GetLastError();
        char text[512] = {};
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                      sizeof text, nullptr);
        while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) text[--length] = 0;
        error = "LoadLibrary refused the file (error " + std::to_string(code) + (length ? ": " + std::string(text) : "") + ")";
        return false;
    }
    // An entry the DLL does not export stays null, and Load still succeeds.
    for (const EntryInfo& info : ContractEntries())
        addresses_[static_cast<size_t>(info.entry)] = reinterpret_cast<const void*>(GetProcAddress(module_, info.name));
    return true;
}

void PluginLibrary::Unload() noexcept {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
    // The old addresses point into the released module and must not outlive it.
    addresses_.fill(nullptr);
}

}  // namespace plugincheck
