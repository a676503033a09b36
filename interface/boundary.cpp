#include "boundary.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

void RaiseKitException(const char* text, size_t length) {
    // The text lives in the raiser's frame, which stays in place while the
    // exception is dispatched: the catching guard copies it on its first pass.
    ULONG_PTR args[2] = {reinterpret_cast<ULONG_PTR>(text), length};
    RaiseException(KIT_EXCEPTION_CODE, EXCEPTION_NONCONTINUABLE, 2, args);
    // A noncontinuable exception never comes back here.
    TerminateProcess(GetCurrentProcess(), KIT_EXCEPTION_CODE);
    for (;;) {
    }
}

void RaiseKitException(std::string&& text) {
    size_t length = std::min(text.size(), KIT_MAX_RAISED_TEXT);
    char* copy = static_cast<char*>(alloca(length + 1));
    std::memcpy(copy, text.data(), length);
    copy[length] = '\0';
    {
        std::string released(std::move(text));
    }
    RaiseKitException(copy, length);
}

std::string* boundary_detail::CurrentFailureText() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        return new std::string(e.what());
    } catch (...) {
        return new std::string("Unbekannter Fehler");
    }
}

void boundary_detail::RaiseFailure(std::string* text) {
    std::string moved(std::move(*text));
    delete text;
    RaiseKitException(std::move(moved));  // leaves `moved` without a heap block
}
