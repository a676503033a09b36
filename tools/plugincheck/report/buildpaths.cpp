#include "buildpaths.h"

#include <windows.h>

#include <cctype>
#include <cstdio>

namespace plugincheck {

namespace {

// Wine's kernel32 exports the mapping to the Linux file system; Windows has no
// such export, and there the build machine writes the path as it is.
using UnixFileNameFn = char*(CDECL*)(const WCHAR*);

std::string ForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

std::string BuildMachinePath(const std::string& fullPath) {
    static const auto unixFileName = reinterpret_cast<UnixFileNameFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixFileName == nullptr || fullPath.empty()) return fullPath;
    int length = MultiByteToWideChar(CP_ACP, 0, fullPath.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, fullPath.c_str(), -1, &wide[0], length);
    char* unixPath = unixFileName(wide.c_str());
    if (unixPath == nullptr) return fullPath;
    std::string path = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return path;
}

std::string UriPath(const std::string& path) {
    std::string uri;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':') {
            uri += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            uri += escape;
        }
    }
    return uri;
}

ReportPaths PathsOf(const std::string& plugin, const std::string& root) {
    ReportPaths paths;
    paths.plugin = BuildMachinePath(plugin);
    std::string pluginSlashes = ForwardSlashes(paths.plugin);
    std::string rootSlashes = ForwardSlashes(BuildMachinePath(root));
    if (rootSlashes.empty() || rootSlashes.back() != '/') rootSlashes += '/';
    if (pluginSlashes.compare(0, rootSlashes.size(), rootSlashes) == 0) paths.relative = pluginSlashes.substr(rootSlashes.size());
    // file:///work/kit/ from /work/kit/, file:///C:/kit/ from C:/kit/.
    auto fileUri = [](const std::string& path) { return "file://" + std::string(path[0] == '/' ? "" : "/") + UriPath(path); };
    paths.rootUri = fileUri(rootSlashes);
    paths.pluginUri = fileUri(pluginSlashes);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (GetFileAttributesExA(plugin.c_str(), GetFileExInfoStandard, &attributes))
        paths.pluginBytes = static_cast<long long>(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow;
    return paths;
}

}  // namespace plugincheck
