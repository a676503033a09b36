#include "internal.h"

namespace forms {
namespace detail {

// The label's box is its caption's extent in its font; an empty caption
// measures as one blank, so the label keeps its line height.
void FitLabelToText(HWND label) {
    const int length = GetWindowTextLengthA(label);
    std::string text(length, '\0');
    if (length) text.resize(GetWindowTextA(label, &text[0], length + 1));
    if (text.empty()) text = " ";

    // Measured in a memory DC: the extent depends on the font alone, and a
    // window's DC costs the window system a round trip for its visible region
    // at every caption a host message brings.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    RECT extent = {0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    DeleteDC(dc);
    RECT now;
    GetWindowRect(label, &now);
    const int width = extent.right - extent.left, height = extent.bottom - extent.top;
    if (now.right - now.left != width || now.bottom - now.top != height)
        SetWindowPos(label, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace detail
}  // namespace forms
