// The checks that read the DLL's file only: its headers, its export names
// and its imports. They run in the checker itself, before anything is loaded.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "plugincheck/catalogue/checkresult.h"
#include "pereader/peimage.h"

namespace plugincheck {

// What the file says, read once for the group's checks.
struct FileFacts {
    bool read = false;
    std::string error;  // why it could not be read as a PE image
    pereader::PeFacts facts;
};

FileFacts ReadFileFacts(const std::string& path);
// Empty when the file can be loaded into this 32-bit process; else why not
// (the groups that load the plugin are then skipped).
std::string WhyNotLoadable(const FileFacts& file);

// Runs the file group's chosen checks in this process.
std::vector<CheckResult> RunFileGroup(const FileFacts& file, const std::set<std::string>& run);

// One check each, on facts already read (for the tests).
Verdict CheckX86Dll(const pereader::PeFacts& facts);
Verdict CheckExportsFound(const pereader::PeFacts& facts);
Verdict CheckNearMisses(const pereader::PeFacts& facts);
Verdict CheckRuntimeImports(const pereader::PeFacts& facts);

}  // namespace plugincheck
