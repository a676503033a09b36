#include "pluginlibrary.h"

#include "systemerror.h"

namespace plugincheck {

bool PluginLibrary::Load(const std::string& path, std::string& error) {
    Unload();
    module_ = LoadLibraryA(path.c_str());
    if (module_ == nullptr) {
        const DWORD code = GetLastError();
        const std::string reason = hostkit::SystemErrorText(code, path);
        error = "LoadLibrary refused the file (error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason) + ")";
        return false;
    }
    image_ = ImageRange::Of(module_);
    for (const EntryInfo& info : ContractEntries())
        addresses_[static_cast<size_t>(info.entry)] = reinterpret_cast<const void*>(GetProcAddress(module_, info.name));
    return true;
}

void PluginLibrary::Unload() noexcept {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
    addresses_.fill(nullptr);
}

}  // namespace plugincheck
