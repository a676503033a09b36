#include "realplugin.h"

namespace recorder {

using namespace session;

namespace {

std::string OwnPathWithout(HMODULE self, const char* extension) {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    std::string own(path, length);
    size_t dot = own.find_last_of('.');
    size_t slash = own.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) own.resize(dot);
    return own + extension;
}

}  // namespace

RealPlugin& Real() noexcept {
    static RealPlugin real;
    return real;
}

std::string RealPluginPath(HMODULE self) { return OwnPathWithout(self, ".real.dll"); }

// The process's own environment, not the runtime's copy of it: a host that
// sets the variable just before it loads the plugin is heard too.
std::string SessionPath(HMODULE self) {
    char chosen[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("ZEPHYRA_SESSION", chosen, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(chosen, length) : OwnPathWithout(self, ".session");
}

std::string NoticePath(HMODULE self) { return OwnPathWithout(self, ".recorder.txt"); }

bool LoadRealPlugin(const std::string& path, DWORD& error) {
    RealPlugin& real = Real();
    real.path = path;
    // A full path, and the plugin's own folder first for what it imports.
    real.module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (real.module == nullptr) {
        error = GetLastError();
        return false;
    }
    for (int i = 0; i < kEntryCount; ++i) {
        real.entries[i] = reinterpret_cast<const void*>(GetProcAddress(real.module, Entry(i).name));
        if (real.entries[i]) real.exports.push_back(Entry(i).name);
    }
    return true;
}

}  // namespace recorder
