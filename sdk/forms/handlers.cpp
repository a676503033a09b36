#include "internal.h"

#include <exception>

namespace forms {
namespace detail {

bool RunHandler(const std::function<void()>& handler) noexcept {
    if (!handler) return true;
    std::string error;
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Unbekannter Fehler";
    }
    // Shown after the catch block, so the exception object is gone while the
    // box runs its message loop.
    Application::Instance().ShowError(error);
    return false;
}

}  // namespace detail
}  // namespace forms
