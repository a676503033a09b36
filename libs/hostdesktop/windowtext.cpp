#include "windowtext.h"

namespace hostdesktop {

namespace {
constexpr int kMessageBoxText = 0xFFFF;

struct CaptionSearch {
    const std::string& caption;
    HWND found;
};

BOOL CALLBACK StopAtCaption(HWND window, LPARAM search) {
    CaptionSearch& s = *reinterpret_cast<CaptionSearch*>(search);
    if (WindowTextOf(window) != s.caption) return TRUE;
    s.found = window;
    return FALSE;
}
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

HWND ThreadWindowCaptioned(const std::string& caption) {
    CaptionSearch search{caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), StopAtCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace hostdesktop
