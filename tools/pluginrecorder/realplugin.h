// The plugin the recorder stands in for: name.real.dll beside the recorder's
// own file name.dll, loaded by its full path (never through the search path,
// which would find the recorder itself or another copy), and its entry points.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sessionfile/entrytable.h"

namespace recorder {

using session::kEntryCount;

struct RealPlugin {
    HMODULE module = nullptr;
    std::string path;
    const void* entries[kEntryCount] = {};
    std::vector<std::string> exports;  // the names it exports, in table order
};

RealPlugin& Real() noexcept;

// Paths beside `self`: its name with ".dll" replaced by ".real.dll", by
// ".session" (or the path in ZEPHYRA_SESSION), and by ".recorder.txt", where
// the recorder says what it cannot do.
std::string RealPluginPath(HMODULE self);
std::string SessionPath(HMODULE self);
std::string NoticePath(HMODULE self);

// Loads the real plugin and looks its entry points up. False, with the
// loader's error code in `error`, when it does not load.
bool LoadRealPlugin(const std::string& path, DWORD& error);

}  // namespace recorder
