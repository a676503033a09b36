// Failures across the module boundary.
//
// A C++ exception must never leave an entry point or a callback: the modules
// have separate runtimes and the caller could not catch it. So
//   * the callee runs its body under AtBoundary, which turns any C++
//     exception into a platform exception (KIT_EXCEPTION_CODE) carrying the
//     exception's text, raised after the catch block has ended;
//   * the caller runs each call under GuardedCall, a structured-exception
//     frame of its own that catches every platform exception (ours, a foreign
//     one, an access violation), unwinds the frames below it, restores the
//     thread's exception chain and reports the failure with a text.
// Nothing that must be freed may live in a frame that a platform exception
// crosses: the frames it unwinds run no C++ destructors.
#pragma once

#include <windows.h>

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// 0xE0000000 (customer bit) + "KIT".
constexpr DWORD KIT_EXCEPTION_CODE = 0xE04B4954;

// ---- Callee side ------------------------------------------------------------

// Raises KIT_EXCEPTION_CODE with parameter 0 = address of the NUL-terminated
// text (valid while the exception is dispatched), parameter 1 = its length.
[[noreturn]] void RaiseKitException(const char* text, size_t length);
// The same for a string that is moved in: its heap block is freed before the
// raise, and the text travels in a copy on the stack (at most
// KIT_MAX_RAISED_TEXT characters).
[[noreturn]] void RaiseKitException(std::string&& text);

constexpr size_t KIT_MAX_RAISED_TEXT = 65535;

namespace boundary_detail {
// The text of the C++ exception being handled, in a string of its own on the
// heap; called only inside a catch block.
std::string* CurrentFailureText() noexcept;
// Frees the string and its heap block, then raises with a copy of its text.
[[noreturn]] void RaiseFailure(std::string* text);
}  // namespace boundary_detail

// Runs `body`; a C++ exception that leaves it becomes a platform exception,
// raised after the catch block has ended (raising inside it would skip the
// end of the catch and leak the exception object). Only a failure makes a
// failure text: a call that succeeds constructs nothing here.
template <class Body>
void AtBoundary(Body&& body) noexcept(false) {
    std::string* failure = nullptr;
    try {
        std::forward<Body>(body)();
    } catch (...) {
        failure = boundary_detail::CurrentFailureText();
    }
    if (failure != nullptr) boundary_detail::RaiseFailure(failure);
}

// ---- Caller side ------------------------------------------------------------

struct CallFailure {
    DWORD code = 0;
    // Ours: the text it carried. An access violation: "Zugriffsverletzung bei
    // Adresse 0x%08X: Lesen von Adresse 0x%08X" ("Schreiben auf", "Ausführen
    // von"). Any other code: "Ausnahme 0x%08X <callee> bei Adresse 0x%08X".
    std::string text;
    // Who was called, as the text above names it: a host calls a plugin, a
    // plugin calls back into its host ("im Hauptprogramm").
    const char* callee = "im Plugin";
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
