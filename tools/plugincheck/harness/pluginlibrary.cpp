#include "pluginlibrary.h"

#include "loaderwatch.h"
#include "statewatch.h"
#include "hosttext/systemerror.h"

namespace plugincheck {

bool PluginLibrary::Load(const std::string& path, std::string& error) {
    Unload();
    DWORD code = 0;
    Probed(kLoadCall, [&] {
        LoaderCall loader;
        module_ = LoadLibraryA(path.c_str());
        code = GetLastError();  // before the probe's own work can change it
        loadMs_ = loader.elapsedMs();
    });
    if (module_ == nullptr) {
        // The report is English, whatever the user's language.
        const std::string reason = hosttext::SystemErrorText(code, path, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        error = "LoadLibrary refused the file (error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason) + ")";
        return false;
    }
    image_ = ImageRange::Of(module_);
    for (const EntryInfo& info : ContractEntries())
        addresses_[static_cast<size_t>(info.entry)] = reinterpret_cast<const void*>(GetProcAddress(module_, info.name));
    return true;
}

void PluginLibrary::Unload() {
    if (module_ != nullptr) Probed(kUnloadCall, [this] {
        LoaderCall loader;
        FreeLibrary(module_);
    });
    module_ = nullptr;
    addresses_.fill(nullptr);
}

}  // namespace plugincheck
