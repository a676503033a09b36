#include "internal.h"

namespace forms {

std::string WithFullStop(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) <= '.') return text;
    return text + ".";
}

namespace {

// No owner and task-modal: the box disables every top-level window of the
// calling thread (those of other modules included) and opens centred on the
// screen. Having no owner, it hands the activation to no one when it closes:
// the window that was active before gets it back, with its focused control.
void ShowModalBox(const std::string& text, const std::string& caption, UINT style) {
    HWND active = GetActiveWindow();
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), style | MB_OK | MB_TASKMODAL);
    if (active && IsWindow(active) && IsWindowVisible(active) && IsWindowEnabled(active)) SetActiveWindow(active);
}

}  // namespace

void Application::ShowMessage(const std::string& text) { ShowModalBox(text, Title(), 0); }

void Application::ShowError(const std::string& text) { ShowModalBox(WithFullStop(text), Title(), MB_ICONERROR); }

}  // namespace forms
