#include "entrytable.h"

namespace session {

namespace {

#define RECORDER_ENTRY_ROW(name, alternative, bytes, result, program, output) {#name, bytes / 4, Result::result},
const EntryInfo kEntries[kEntryCount] = {
    ZEPHYRA_ENTRY_POINTS(RECORDER_ENTRY_ROW)
    {"DLLActivate", KIT_ARG_BYTES_DLLActivate / 4, Result::NONE},
    {"DLLDeactivate", KIT_ARG_BYTES_DLLDeactivate / 4, Result::BOOLEAN},
};
#undef RECORDER_ENTRY_ROW

}  // namespace

const EntryInfo& Entry(int index) noexcept { return kEntries[index]; }

}  // namespace session
