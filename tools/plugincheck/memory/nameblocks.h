// Counted channel names for DLLSendData, each placed so that its last byte
// is the last readable byte before a page the checker made inaccessible: a
// receiver that reads past the block faults at once instead of reading
// garbage.
#pragma once

#include <cstdint>
#include <string>

#include <zephyra/plugininterface.h>

namespace plugincheck {

// What a receiver that kept a name's pointer past its call is told.
constexpr const char* kKeptNameCure = "copy the characters (from byte 1 up to the NUL) before DLLSendData returns";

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
    // Only the bytes a receiver may read, the last of them right before the
    // inaccessible page: the count and the NUL (or the count alone, when it
    // is 0), so that reading one byte more faults.
    const KitNameBlock* Tight(const std::string& name, bool countZero = false);
    // Whether the receiver left the block as it was put there.
    bool Unchanged() const;
    // After the call that carried it: the characters overwritten, the pages
    // made inaccessible, so that a receiver that kept the pointer faults at
    // its next look.
    void Poison() noexcept;
    bool Holds(uintptr_t address) const noexcept;

private:
    const KitNameBlock* Place(const unsigned char* bytes, size_t length);

    unsigned char* pages_;
    KitNameBlock* block_;
    size_t length_ = 0;
    KitNameBlock copy_;
};

}  // namespace plugincheck
