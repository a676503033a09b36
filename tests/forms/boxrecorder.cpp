/*
 * Hooks the calling thread's window events, starts a record when a dialog box is activated and
 * completes it when the box is destroyed. The hook procedure is static and reaches the recorder
 * through the file-wide pointer current, which the constructor sets and the destructor clears, so
 * one recorder can be in use at a time. Between the two events open_ links the box's window to its
 * record.
 */
#include "boxrecorder.h"

#include <algorithm>
#include <cstring>

namespace {

BoxRecorder* current = nullptr;

BOOL CALLBACK FindShownIcon(HWND child, LPARAM found) {
    char windowClass[16] = {};
    GetClassNameA(child, windowClass, sizeof windowClass);
    // The style bit, not IsWindowVisible: a closing box is hidden already.
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    const bool icon = _stricmp(windowClass, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
                      (style & WS_VISIBLE) && SendMessageA(child, STM_GETICON, 0, 0) != 0;
    if (!icon) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

}  // namespace

BoxRecorder::BoxRecorder(HWND watched)
    : hook_(SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId())), watched_(watched) {
    current = this;
}

BoxRecorder::~BoxRecorder() {
    UnhookWindowsHookEx(hook_);
    current = nullptr;
}

LRESULT CALLBACK BoxRecorder::Hook(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (current && IsBox(window)) {
        if (code == HCBT_ACTIVATE) current->Opened(window);
        if (code == HCBT_DESTROYWND) current->Closing(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool BoxRecorder::IsBox(HWND window) {
    char windowClass[16] = {};
    GetClassNameA(window, windowClass, sizeof windowClass);
    return std::strcmp(windowClass, "#32770") == 0;
}

void BoxRecorder::Opened(HWND box) {
    // A box can be activated more than once; it gets one record and one OK.
    for (const auto& open : open_)
        if (open.first == box) return;
    // The size before the push is the new record's index, which stays right when a nested box
    // makes boxes_ reallocate.
    open_.push_back({box, boxes_.size()});
    boxes_.push_back({"", "", false, watched_ && IsWindowEnabled(watched_) != FALSE});
    // Posted, not sent: the box is still being activated and takes the OK from its own message
    // loop.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

void BoxRecorder::Closing(HWND box) {
    auto open = std::find_if(open_.begin(), open_.end(), [box](const auto& o) { return o.first == box; });
    if (open == open_.end()) return;
    RecordedBox& record = boxes_[open->second];
    char caption[256] = {}, text[1024] = {};
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    record.caption = caption;
    record.text = text;
    EnumChildWindows(box, FindShownIcon, reinterpret_cast<LPARAM>(&record.icon));
    open_.erase(open);
}
