#include "internal.h"

#include <algorithm>
#include <stdexcept>

namespace forms {
namespace detail {

namespace {

struct ClassUse {
    std::string name;
    int forms;
};

std::vector<ClassUse>& Uses() {
    static std::vector<ClassUse> uses;
    return uses;
}

std::vector<ClassUse>::iterator UseOf(const std::string& className) {
    return std::find_if(Uses().begin(), Uses().end(), [&](const ClassUse& use) { return use.name == className; });
}

}  // namespace

void AcquireWindowClass(const char* className, WNDPROC windowProc) {
    auto use = UseOf(className);
    if (use != Uses().end()) {
        ++use->forms;
        return;
    }
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = ThisModule();
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassExA(&windowClass))
        throw std::runtime_error(std::string("Fensterklasse ") + className + " nicht registriert");
    Uses().push_back({className, 1});
}

// A library is unloaded and loaded again in one process: its classes must
// not outlive its last window.
void ReleaseWindowClass(const std::string& className) {
    auto use = UseOf(className);
    if (use == Uses().end() || --use->forms > 0) return;
    UnregisterClassA(className.c_str(), ThisModule());
    Uses().erase(use);
}

}  // namespace detail
}  // namespace forms
