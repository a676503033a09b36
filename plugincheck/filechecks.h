// The checks that read the DLL's file only: its headers, its export names
// and its imports. They run in the checker itself, before anything is loaded.
#pragma once

#include <string>
#include <vector>

#include "checkresult.h"
#include "peimage.h"

// Whether the file can be loaded into this 32-bit process at all; the groups
// that load the plugin are skipped when it cannot.
struct FileVerdict {
    std::vector<CheckResult> results;
    bool loadable = false;
};

FileVerdict RunFileChecks(const std::string& path);

// One check each, on facts already read (for the tests).
CheckResult CheckX86Dll(const hostkit::PeFacts& facts);
CheckResult CheckExportsFound(const hostkit::PeFacts& facts);
CheckResult CheckNearMisses(const hostkit::PeFacts& facts);
CheckResult CheckRuntimeImports(const hostkit::PeFacts& facts);
