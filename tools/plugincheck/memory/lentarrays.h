// The checker's arrays lent to a plugin for one call. The array of a value
// stays the caller's: a callee copies it (VariantCopy) and works on its copy.
// A loan notes each array's descriptor and elements before the call and
// watches the platform's allocator (a malloc spy) during it, so that after
// the call it can tell a plugin that wrote into the host's array, destroyed
// it, or destroyed an array twice, from one that kept its hands off.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <zephyra/plugininterface.h>

#include "releasewatch.h"

namespace plugincheck {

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
