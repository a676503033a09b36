// The fourteen entry point names a host looks up, with the argument bytes
// each must remove and the kind of result it returns.
#pragma once

#include <string>
#include <vector>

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
constexpr int kEntryCount = 14;

enum class EntryResult { None, Boolean, Text };

struct EntryInfo {
    Entry entry;
    const char* name;
    int argBytes;
    EntryResult result;
};

const EntryInfo& InfoOf(Entry entry);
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
