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

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

// 0xE0000000 (customer bit) + "KIT".
constexpr DWORD KIT_EXCEPTION_CODE = 0xE04B4954;

// ---- Callee side ------------------------------------------------------------

// Raises KIT_EXCEPTION_CODE with parameter 0 = address of the NUL-terminated
// text (valid while the exception is dispatched), parameter 1 = its length.
[[noreturn]] void RaiseKitException(const std::string& text);

// Runs `body`; a C++ exception that leaves it becomes a platform exception.
template <class Body>
void AtBoundary(Body&& body) noexcept(false) {
    std::string failure;
    bool failed = false;
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& e) {
        failure = e.what();
        failed = true;
    } catch (...) {
        failure = "Unbekannter Fehler";
        failed = true;
    }
    if (failed) RaiseKitException(failure);  // outside the catch: see RaiseKitException
}

// ---- Caller side ------------------------------------------------------------

struct CallFailure {
    DWORD code = 0;
    std::string text;  // ours: the text we carried; others: a description
};

// Runs fn(context) under a structured-exception frame. Returns true when it
// returned normally; false, with `failure` filled, when a platform exception
// left it. The frames below are unwound (RtlUnwind) and the thread's
// exception chain and stack are as before the call.
bool GuardedCall(void (*fn)(void*), void* context, CallFailure& failure) noexcept;

template <class F>
bool Guarded(F&& f, CallFailure& failure) noexcept {
    auto trampoline = [](void* p) { (*static_cast<F*>(p))(); };
    return GuardedCall(trampoline, static_cast<void*>(&f), failure);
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
