// The fourteen entry points a session names, by index: the rows of the
// contract's table with their alternatives.
#pragma once

#include <zephyra/plugininterface.h>

namespace session {

enum class Result { NONE, BOOLEAN, TEXT };

struct EntryInfo {
    const char* name;
    int words;  // argument words: the bytes removed, in slots of 4
    Result result;
};

#define RECORDER_ENTRY_INDEX(name, alternative, bytes, result, program, output) k##name,
enum EntryIndex {
    ZEPHYRA_ENTRY_POINTS(RECORDER_ENTRY_INDEX)
    kDLLActivate,
    kDLLDeactivate,
    kEntryCount
};
#undef RECORDER_ENTRY_INDEX

const EntryInfo& Entry(int index) noexcept;

}  // namespace session
