#include <zephyra/boundary.hpp>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace zephyra {

void RaiseKitException(std::string&& text) {
    size_t length = std::min<size_t>(text.size(), KIT_MAX_RAISED_TEXT);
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

}  // namespace zephyra
