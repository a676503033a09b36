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

    HDC dc = GetDC(label);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    RECT extent = {0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, extent.right - extent.left, extent.bottom - extent.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace detail
}  // namespace forms
