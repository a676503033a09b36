// Failures across the module boundary, the callee's side.
//
// A C++ exception must never leave an entry point or a callback: the modules
// have separate runtimes and the caller could not catch it. So the callee
// runs its body under AtBoundary, which turns any C++ exception into the
// kit's platform exception (KIT_EXCEPTION_CODE, <zephyra/messagevalue.h>)
// carrying the exception's text, raised after the catch block has ended. The
// caller runs each call under a structured-exception guard of its own (the
// host's business; the kit's hosts use callguard's GuardedCall).
// Nothing that must be freed may live in a frame that a platform exception
// crosses: the frames it unwinds run no C++ destructors.
//
// AtBoundary also takes the host's floating-point step
// (<zephyra/messagevalue.h>): the body runs with all x87 exceptions masked
// and the host gets its x87 control word back on the way out; AtHost gives
// the host its word for the time of one callback.
#pragma once

#include <zephyra/messagevalue.h>

#include <cstddef>
#include <string>
#include <utility>

namespace zephyra {

// Raises KIT_EXCEPTION_CODE with parameter 0 = address of the NUL-terminated
// text (valid while the exception is dispatched), parameter 1 = its length.
[[noreturn]] inline void RaiseKitException(const char* text, size_t length) { KitRaiseText(text, length); }
// The same for a string that is moved in: its heap block is freed before the
// raise, and the text travels in a copy on the stack (at most
// KIT_MAX_RAISED_TEXT characters).
[[noreturn]] void RaiseKitException(std::string&& text);

namespace boundary_detail {
// The text of the C++ exception being handled, in a string of its own on the
// heap; called only inside a catch block.
std::string* CurrentFailureText() noexcept;
// Frees the string and its heap block, then raises with a copy of its text.
[[noreturn]] void RaiseFailure(std::string* text);
}  // namespace boundary_detail

// A stretch of plugin code under the host's floating-point step, for code
// that the host reaches without an entry point (a window procedure, a hook).
class PluginCode {
public:
    PluginCode() noexcept { KitEnterPluginCode(&code_); }
    ~PluginCode() { KitLeavePluginCode(&code_); }
    PluginCode(const PluginCode&) = delete;
    PluginCode& operator=(const PluginCode&) = delete;

private:
    KitPluginCode code_;
};

// Runs `body`; a C++ exception that leaves it becomes a platform exception,
// raised after the catch block has ended (raising inside it would skip the
// end of the catch and leak the exception object) and after the host has
// its x87 control word back. Only a failure makes a failure text: a call
// that succeeds constructs nothing here.
template <class Body>
void AtBoundary(Body&& body) noexcept(false) {
    KitPluginCode code;
    KitEnterPluginCode(&code);
    std::string* failure = nullptr;
    try {
        std::forward<Body>(body)();
    } catch (...) {
        failure = boundary_detail::CurrentFailureText();
    }
    KitLeavePluginCode(&code);
    if (failure != nullptr) boundary_detail::RaiseFailure(failure);
}

// Calls a host callback under the host's x87 control word and returns
// its result; the plugin's word comes back afterwards, also when a C++
// error leaves `call` (a platform exception must be caught inside it).
template <class Call>
decltype(auto) AtHost(Call&& call) {
    struct HostCode {
        KitHostCode call;
        HostCode() noexcept { KitEnterHostCode(&call); }
        ~HostCode() { KitLeaveHostCode(&call); }
    } host;
    return std::forward<Call>(call)();
}

}  // namespace zephyra
