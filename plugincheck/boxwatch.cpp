/*
 * While a watch lives, a hook on its thread notes each dialog box that activates, and a short
 * timer later reads the box, counts it, posts it an OK and passes the recording to the callback.
 * Hook, timer and watch meet in static members, as neither Win32 callback carries a pointer to the
 * watch. There is one set of these, so only one watch may exist at a time.
 */
#include "boxwatch.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Message boxes and other standard dialogs have the system window class "#32770". A longer class
// name is cut to 15 characters and still cannot match.
bool IsDialogBox(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return std::strcmp(className, "#32770") == 0;
}

BOOL CALLBACK TakeLongestStatic(HWND child, LPARAM param) {
    std::string& text = *reinterpret_cast<std::string*>(param);
    char className[16] = {}, buffer[2048] = {};
    GetClassNameA(child, className, sizeof className);
    // Only a strictly longer text replaces the one held, so an empty static, such as one showing
    // an icon, never wins.
    if (_stricmp(className, "Static") == 0 && GetWindowTextA(child, buffer, sizeof buffer) > static_cast<int>(text.size()))
        text = buffer;
    return TRUE;
}

RecordedBox ReadBox(HWND box) {
    char caption[256] = {}, text[2048] = {};
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    RecordedBox recorded{caption, text};
    if (recorded.text.empty()) EnumChildWindows(box, &TakeLongestStatic, reinterpret_cast<LPARAM>(&recorded.text));
    return recorded;
}

}  // namespace

// The box's text is set while it initialises, after it first activates: the
// hook only notes the box, and a thread timer, which the box's own modal loop
// serves, reads and closes it a moment later.
struct BoxWatchHook {
    static BoxWatch* active;
    static HHOOK hook;
    static std::vector<HWND> pending;

    static LRESULT CALLBACK OnCbtEvent(int code, WPARAM wParam, LPARAM lParam) {
        HWND window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && active != nullptr && IsDialogBox(window)) {
            pending.push_back(window);
            SetTimer(nullptr, 0, 1, &CloseNotedBoxes);
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }

    static void CALLBACK CloseNotedBoxes(HWND, UINT, UINT_PTR timer, DWORD) {
        // A thread timer repeats until killed; killing it first makes it fire once per noted box.
        KillTimer(nullptr, timer);
        std::vector<HWND> boxes;
        // Swapped out before the loop, so a box that activates during the callback goes into a
        // fresh list and not into the one being walked.
        boxes.swap(pending);
        for (HWND box : boxes) {
            if (!IsWindow(box) || active == nullptr) continue;
            RecordedBox recorded = ReadBox(box);
            ++active->count_;
            // Posted, not sent, so the box handles it only when its own loop runs again, after the
            // timer callback returns.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            if (active->onBox_) active->onBox_(recorded);
        }
    }
};

BoxWatch* BoxWatchHook::active = nullptr;
HHOOK BoxWatchHook::hook = nullptr;
std::vector<HWND> BoxWatchHook::pending;

BoxWatch::BoxWatch(std::function<void(const RecordedBox&)> onBox) : onBox_(std::move(onBox)) {
    BoxWatchHook::hook = SetWindowsHookExA(WH_CBT, &BoxWatchHook::OnCbtEvent, nullptr, GetCurrentThreadId());
    if (BoxWatchHook::hook == nullptr) throw std::runtime_error("SetWindowsHookEx(WH_CBT) failed");
    BoxWatchHook::active = this;
}

BoxWatch::~BoxWatch() {
    UnhookWindowsHookEx(BoxWatchHook::hook);
    BoxWatchHook::hook = nullptr;
    // A timer that fires after this finds no active watch and leaves its boxes alone.
    BoxWatchHook::active = nullptr;
}
