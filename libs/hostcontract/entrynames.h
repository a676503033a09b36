// The entry points' names as texts, from the one table of
// <zephyra/entrypoints.h>: EntryName::DLLCreate is "DLLCreate", and
// EntryName::DLLCreateAlternative "DLLActivate" ("" where a row has none).
// A host that names an entry point in a message or a look-up takes it from
// here, so a misspelt name does not compile.
#pragma once

#include <zephyra/entrypoints.h>

namespace hostcontract {

struct EntryName {
#define HOSTCONTRACT_ENTRY_NAME(name, alternative, bytes, result, program, output) \
    static constexpr const char* name = #name;                               \
    static constexpr const char* name##Alternative = #alternative;
    ZEPHYRA_ENTRY_POINTS(HOSTCONTRACT_ENTRY_NAME)
#undef HOSTCONTRACT_ENTRY_NAME
};

}  // namespace hostcontract
