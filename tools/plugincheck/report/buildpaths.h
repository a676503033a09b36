// The plugin's path as the build machine writes it, for the reports CI reads:
// under Wine the Linux path (Z:\work\kit\x.dll is /work/kit/x.dll), and the
// same path relative to the source root, which code scanning and workflow
// annotations map to a file of the repository.
#pragma once

#include <string>

namespace plugincheck {

struct ReportPaths {
    std::string plugin;    // as the build machine writes it
    std::string relative;  // to the root, with '/'; empty when the plugin lies outside it
    std::string rootUri;   // the root as a file URI ending in '/'
    std::string pluginUri; // the plugin as a file URI
    long long pluginBytes = -1;  // the file's size; -1 when it cannot be read
};

// `plugin` and `root` are full paths of this process's file system.
ReportPaths PathsOf(const std::string& plugin, const std::string& root);
// A full path as the build machine writes it; the path itself off Wine.
std::string BuildMachinePath(const std::string& fullPath);
// A path with '/' as a URI reference: every byte but the unreserved ones, '/' and ':' percent-encoded.
std::string UriPath(const std::string& path);

}  // namespace plugincheck
