// In a plugin, the host's message loop calls this layer's window procedures
// and hooks under the host's floating-point words: what they run is the
// plugin's own code, so they take the host's floating-point step
// (<zephyra/messagevalue.h>). Linked into the host program itself, the layer
// runs under the program's own words and takes no step.
#pragma once

#include "internal.h"

#include <zephyra/messagevalue.h>

namespace forms {
namespace detail {

inline bool LinkedIntoLibrary() {
    static const bool library = ThisModule() != GetModuleHandleA(nullptr);
    return library;
}

class PluginWindowCode {
public:
    PluginWindowCode() noexcept : active_(LinkedIntoLibrary()) {
        if (active_) KitEnterPluginCode(&code_);
    }
    ~PluginWindowCode() {
        if (active_) KitLeavePluginCode(&code_);
    }
    PluginWindowCode(const PluginWindowCode&) = delete;
    PluginWindowCode& operator=(const PluginWindowCode&) = delete;

private:
    bool active_;
    KitPluginCode code_;
};

}  // namespace detail
}  // namespace forms
