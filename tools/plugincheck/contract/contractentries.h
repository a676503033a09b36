// The fourteen entry point names a host looks up, with the argument bytes
// each must remove, the kind of result it returns and what each plugin kind
// does with it, all from the table of <zephyra/entrypoints.h>.
#pragma once

#include <string>
#include <vector>

#include <zephyra/entrypoints.h>

namespace plugincheck {

enum class Entry {
    DLLCreate,
    DLLStart,
    DLLDestroy,
    DLLIdentify,
    DLLGetVersion,
    DLLGetName,
    DLLShow,
    DLLSendData,
    DLLSendMessage,
    DLLConfigure,
    DLLAbout,
    DLLIsSending,
    DLLActivate,
    DLLDeactivate,
};
constexpr int kEntryCount = ZEPHYRA_ENTRY_POINT_NAMES;

enum class EntryResult { None, Boolean, Text };

struct EntryInfo {
    Entry entry;
    const char* name;
    int argBytes;
    EntryResult result;
    KitExportRule program, output;  // an alternative has its main name's
    const EntryInfo* alternative;   // of a row's main name, or null
};

const EntryInfo& InfoOf(Entry entry);
// What a program plugin (true) or an output plugin does with the entry point.
KitExportRule RuleFor(const EntryInfo& entry, bool programPlugin);
const EntryInfo* FindEntryByName(const std::string& name);
const std::vector<EntryInfo>& ContractEntries();

// An export that matches a contract name only after dropping a leading
// underscore, an "@N" suffix or letter case: a host's look-up misses it.
struct NearMiss {
    std::string exported;
    const EntryInfo* entry;
    bool harmless;    // the exact name is exported as well
    std::string fix;  // what to change, in one sentence
};

std::vector<NearMiss> FindNearMisses(const std::vector<std::string>& exportNames);

}  // namespace plugincheck
