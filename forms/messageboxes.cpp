#include "internal.h"

namespace forms {

std::string WithFullStop(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) <= '.') return text;
    return text + ".";
}

// No owner and task-modal: the box disables every top-level window of the
// calling thread (those of other modules included) and opens centred on the
// screen.
void Application::ShowMessage(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), Title().c_str(), MB_OK | MB_TASKMODAL);
}

void Application::ShowError(const std::string& text) {
    MessageBoxA(nullptr, WithFullStop(text).c_str(), Title().c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace forms
