// The checker's arrays lent to a plugin for one call. The array of a value
// stays the caller's: a callee copies it (VariantCopy) and works on its copy.
// A loan notes each array's descriptor and elements before the call and
// watches the platform's allocator (a malloc spy) during it, so that after
// the call it can tell a plugin that wrote into the host's array, destroyed
// it, or destroyed an array twice, from one that kept its hands off. The
// arrays themselves live in pages of the checker's own, poisoned once their
// call has returned, so that a plugin that kept the pointer faults at its
// next look instead of reading or writing what the heap put there since.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <zephyra/plugininterface.h>

#include "releasewatch.h"

namespace plugincheck {

// An array value of 32-bit integers as the platform makes it (the same
// descriptor, element type and features, so that VariantCopy and
// SafeArrayGetVartype treat it as theirs) in pages of its own. A plugin that
// destroys it anyway reaches no heap: the platform's allocator is told to
// free nothing there.
class PoisonedArray {
public:
    explicit PoisonedArray(std::initializer_list<int32_t> elements);
    ~PoisonedArray();
    PoisonedArray(const PoisonedArray&) = delete;
    PoisonedArray& operator=(const PoisonedArray&) = delete;

    // The array value a sender pushes.
    KitValue Value() const noexcept;
    // After the call that carried it: descriptor and elements overwritten,
    // the pages made inaccessible.
    void Poison() noexcept;
    bool Holds(uintptr_t address) const noexcept;

private:
    unsigned char* pages_;
    size_t size_;
    SAFEARRAY* descriptor_;
};

class ArrayLoan {
public:
    // `values` with the names a problem calls them by ("Data1").
    ArrayLoan(std::initializer_list<std::pair<KitValue*, const char*>> values);
    ~ArrayLoan();
    ArrayLoan(const ArrayLoan&) = delete;
    ArrayLoan& operator=(const ArrayLoan&) = delete;

    size_t lent() const noexcept { return arrays_.size(); }
    // After the call: one problem per array the plugin changed or destroyed,
    // and one for an array it destroyed twice (its copy or the checker's),
    // named with the calls `releases` saw. A destroyed array's value is
    // emptied, so the caller does not destroy it twice.
    std::vector<std::string> Return(const ReleaseWatch& releases);

private:
    struct Lent {
        KitValue* value;
        const char* name;
        SAFEARRAY* array;
        SAFEARRAY descriptor;  // one dimension: the whole of it
        std::vector<unsigned char> elements;
    };
    std::vector<Lent> arrays_;
};

}  // namespace plugincheck
