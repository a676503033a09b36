#include "windowtext.h"

namespace hostdesktop {

namespace {
constexpr int kMessageBoxText = 0xFFFF;
}  // namespace

std::string WindowTextOf(HWND window) {
    std::string text(GetWindowTextLengthA(window) + 1, '\0');
    text.resize(GetWindowTextA(window, &text[0], static_cast<int>(text.size())));
    return text;
}

std::string MessageBoxTextOf(HWND box) {
    const HWND text = GetDlgItem(box, kMessageBoxText);
    return text ? WindowTextOf(text) : std::string();
}

}  // namespace hostdesktop
