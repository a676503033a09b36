// A plugin DLL loaded into this process, with the addresses of the contract's
// entry points looked up by name (a null address for a name it does not
// export).
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "plugincheck/contract/contractentries.h"
#include "faultwatch.h"

namespace plugincheck {

// The probed calls the load and the unload are, as a breach names them.
inline constexpr const char* kLoadCall = "LoadLibrary (the plugin's DllMain)";
inline constexpr const char* kUnloadCall = "FreeLibrary (the plugin's DllMain)";

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary() { Unload(); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // LoadLibraryA; false with `error` set when the loader refuses it. Load
    // and unload are probed calls: the plugin's DllMain runs inside them,
    // under the loader's watch (loaderwatch.h).
    bool Load(const std::string& path, std::string& error);
    void Unload();
    bool loaded() const noexcept { return module_ != nullptr; }
    HMODULE module() const noexcept { return module_; }
    // The image of the library loaded last, kept after the unload: a fault
    // there afterwards is code of the plugin that something still calls.
    ImageRange image() const noexcept { return image_; }
    // How long the last LoadLibrary took, the plugin's DllMain in it.
    DWORD loadMs() const noexcept { return loadMs_; }

    const void* Address(Entry entry) const noexcept { return addresses_[static_cast<size_t>(entry)]; }
    bool Has(Entry entry) const noexcept { return Address(entry) != nullptr; }
    // What a host calls to create and destroy: the main name, else its alternative.
    Entry CreateEntry() const noexcept { return Has(Entry::DLLCreate) ? Entry::DLLCreate : Entry::DLLActivate; }
    Entry DestroyEntry() const noexcept { return Has(Entry::DLLDestroy) ? Entry::DLLDestroy : Entry::DLLDeactivate; }

private:
    HMODULE module_ = nullptr;
    ImageRange image_;
    DWORD loadMs_ = 0;
    std::array<const void*, kEntryCount> addresses_ = {};
};

}  // namespace plugincheck
