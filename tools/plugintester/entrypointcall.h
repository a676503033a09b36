// How the tester calls into a plugin: every call runs under the boundary
// guard, so a failure inside the plugin's code (a platform exception, an
// access violation) becomes a C++ error on the tester's side and never ends
// the program.
#pragma once

#include "callguard/guardedcall.h"

#include <zephyra/plugininterface.h>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace plugintester {

// The error of a button whose entry point the loaded library does not export
// (or of any button after a failed load).
class UnboundEntryPoint : public std::runtime_error {
public:
    explicit UnboundEntryPoint(const char* name)
        : std::runtime_error(std::string("Der Einsprungpunkt ") + name + " ist im Plugin nicht vorhanden") {}
};

// Calls the entry point in `slot` with `args` and returns its result. An
// unbound slot throws UnboundEntryPoint without calling anything; a failure
// inside the call throws callguard::PluginCallError.
template <class Fn, class... Args>
auto CallEntryPoint(Fn slot, const char* name, Args... args) {
    if (!slot) throw UnboundEntryPoint(name);
    using Result = decltype(slot(args...));
    if constexpr (std::is_void_v<Result>) {
        callguard::CallPlugin([&] { slot(args...); });
    } else {
        Result result{};
        callguard::CallPlugin([&] { result = slot(args...); });
        return result;
    }
}

// Calls an entry point that takes no arguments, ignoring its result, for the
// callers that handle failures themselves: false when the slot is unbound or
// the call failed, whose details are then dropped.
template <class Fn>
bool TryEntryPoint(Fn slot) noexcept {
    if (!slot) return false;
    callguard::CallFailure failure;
    return callguard::Guarded([slot] { slot(); }, failure);
}

// Calls a text entry point like CallEntryPoint and copies the text it returns
// (a null pointer gives the empty text). The text is read under the guard as
// well, so a pointer into nowhere is reported like any other failure.
std::string CallTextEntryPoint(DLLTextFn slot, const char* name);

}  // namespace plugintester
