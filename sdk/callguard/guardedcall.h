// Failures across the module boundary, the caller's side: a host runs each
// call into a plugin (and a test each call it expects to fail) under
// GuardedCall, a structured-exception frame of its own that catches every
// platform exception (the kit's, a foreign one, an access violation),
// unwinds the frames below it, restores the thread's exception chain and
// reports the failure with a text. Host side only: never linked into a
// plugin.
#pragma once

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "failuretext.h"

namespace callguard {

struct CallFailure {
    DWORD code = 0;
    // The kit's: the text it carried. An access violation: "Zugriffsverletzung
    // bei Adresse 0x%08X: Lesen von Adresse 0x%08X" ("Schreiben auf",
    // "Ausführen von"). Any other code: "Ausnahme 0x%08X <callee> bei Adresse
    // 0x%08X".
    std::string text;
    // Who was called, as the text above names it: a host calls a plugin, a
    // plugin calls back into its host ("im Hauptprogramm").
    const char* callee = "im Plugin";
    // What the platform said, for a text in another language.
    FailureFacts facts = {};
};

// Runs fn(context) under a structured-exception frame. Returns true when it
// returned normally; false, with `failure` filled, when a platform exception
// left it. The frames below are unwound (RtlUnwind) and the thread's
// exception chain and stack are as before the call.
bool GuardedCall(void (*fn)(void*), void* context, CallFailure& failure) noexcept;

template <class F>
bool Guarded(F&& f, CallFailure& failure) noexcept {
    using Callable = std::remove_reference_t<F>;  // also for an lvalue or a const one
    auto trampoline = [](void* p) { (*static_cast<Callable*>(p))(); };
    return GuardedCall(trampoline, const_cast<void*>(static_cast<const void*>(std::addressof(f))), failure);
}

// The error a host handler throws when a plugin call failed; its text is the
// failure's, so the error box shows it.
class PluginCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs `f` guarded and rethrows a failure as PluginCallError on this side.
template <class F>
void CallPlugin(F&& f) {
    CallFailure failure;
    if (!Guarded(std::forward<F>(f), failure)) throw PluginCallError(failure.text);
}

// The same for a plugin calling one of its host's callbacks.
template <class F>
void CallHost(F&& f) {
    CallFailure failure;
    failure.callee = "im Hauptprogramm";
    if (!Guarded(std::forward<F>(f), failure)) throw PluginCallError(failure.text);
}

}  // namespace callguard
