/*
 * Keeps the checks in one static table and answers lookups by name and by group from it. The
 * table's order carries meaning: CheckGroups lists the groups by first appearance, and
 * ChecksOfGroup keeps the rows of a group in table order. The pointers handed out point into that
 * table, which is built on the first call and not changed afterwards, so callers may keep them but
 * must not free them.
 */
#include "checkcatalogue.h"

#include <algorithm>

const std::vector<CheckInfo>& CheckCatalogue() {
    // Moving a row can change the order of the groups as well as the order within its own group.
    static const std::vector<CheckInfo> catalogue = {
        {"file-is-x86-dll", "file", "the file is a 32-bit x86 DLL (PE32, machine i386, DLL flag)"},
        {"exports-found", "file", "which of the fourteen contract names the DLL exports"},
        {"export-near-misses", "file", "no export a host would miss: leading underscore, @N suffix, other letter case"},
        {"runtime-imports", "file", "imports system DLLs only (runtime linked statically)"},
        {"texts-before-create", "texts", "DLLIdentify, DLLGetName, DLLGetVersion answer non-null texts before DLLCreate"},
        {"plugin-kind", "texts", "DLLIdentify names a plugin kind: \"Input\" or \"Output\", exactly"},
        {"kind-export-set", "texts", "the exports are those the plugin kind implies"},
        {"road-create", "road", "DLLCreate (or DLLActivate) with five recording host callbacks, then DLLStart, return normally"},
        {"road-identify", "road", "DLLIdentify after DLLCreate names the same kind as before"},
        {"road-show", "road", "DLLShow (Input) or DLLConfigure and DLLAbout (Output) return normally"},
        {"road-send-data", "road", "DLLSendData with edge values returns normally and leaves the caller's name block alone"},
        {"road-send-message", "road", "DLLSendMessage with every message to the plugin, in the value kinds of the catalogue, returns normally"},
        {"text-block-count", "road", "after every DLLSendMessage with the checker's text block its count is 1 again and nothing was freed or changed"},
        {"road-destroy", "road", "DLLDestroy (or DLLDeactivate) returns normally"},
        {"no-callback-after-destroy", "road", "no host callback is called after DLLDestroy has returned, unload included"},
        {"road-reload", "road", "the library unloads, loads again and goes through create and destroy again"},
        {"texts-stable", "road", "the three texts keep their address and content while the library is loaded"},
        {"stack-bytes", "road", "every entry point removes exactly the contract's argument bytes (measured by ESP)"},
        {"bool-in-al", "road", "DLLDestroy and DLLIsSending return their boolean in AL: 1 or 0"},
        {"failures-as-platform-exceptions", "failures", "a call that fails leaves the entry point as a platform exception, never as a C++ exception or a fault"},
    };
    return catalogue;
}

// Compares the text with letter case, and gives null for an unknown name, so the caller must test
// the result.
const CheckInfo* FindCheck(const std::string& name) {
    for (const CheckInfo& info : CheckCatalogue())
        if (name == info.name) return &info;
    return nullptr;
}

std::vector<std::string> CheckGroups() {
    std::vector<std::string> groups;
    // The first row of a group adds its name and later rows find it there, so the table gives
    // file, texts, road, failures.
    for (const CheckInfo& info : CheckCatalogue())
        if (std::find(groups.begin(), groups.end(), info.group) == groups.end()) groups.push_back(info.group);
    return groups;
}

// An unknown group gives an empty list, not an error.
std::vector<const CheckInfo*> ChecksOfGroup(const std::string& group) {
    std::vector<const CheckInfo*> checks;
    for (const CheckInfo& info : CheckCatalogue())
        if (group == info.group) checks.push_back(&info);
    return checks;
}
