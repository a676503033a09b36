// Counted channel names for DLLSendData, each placed so that its 256th byte
// is the last readable byte before a page the checker made inaccessible: a
// receiver that reads past the 255 bytes after the count faults at once
// instead of reading garbage.
#pragma once

#include <string>

#include "plugininterface.h"

namespace plugincheck {

class GuardedNameBlock {
public:
    GuardedNameBlock();
    ~GuardedNameBlock();
    GuardedNameBlock(const GuardedNameBlock&) = delete;
    GuardedNameBlock& operator=(const GuardedNameBlock&) = delete;

    // The contract's form: count byte (characters + 1), characters, NUL; the rest 0.
    const KitNameBlock* Counted(const std::string& name);
    // Exactly these 256 bytes (an odd block: no NUL, a zero count, ...).
    const KitNameBlock* Raw(const unsigned char (&bytes)[KIT_NAME_BLOCK_SIZE]);
    // Whether the receiver left the block as it was put there.
    bool Unchanged() const;

private:
    unsigned char* pages_;
    KitNameBlock* block_;
    KitNameBlock copy_;
};

}  // namespace plugincheck
