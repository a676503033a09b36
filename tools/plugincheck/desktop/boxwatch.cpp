#include "boxwatch.h"

#include <string>

#include "hostdesktop/windowtext.h"

namespace plugincheck {

namespace {

volatile LONG answeredBoxesOpen = 0;

// A box of the plugin's own (not a message box) has no text static of the
// message box's id: its longest static text stands for its text.
BOOL CALLBACK TakeLongestStatic(HWND child, LPARAM param) {
    std::string& text = *reinterpret_cast<std::string*>(param);
    char className[16] = {}, buffer[2048] = {};
    GetClassNameA(child, className, sizeof className);
    if (_stricmp(className, "Static") == 0 && GetWindowTextA(child, buffer, sizeof buffer) > static_cast<int>(text.size()))
        text = buffer;
    return TRUE;
}

}  // namespace

BoxWatch::BoxWatch(std::function<void(const ClosedBox&)> onBox, std::function<void()> onGone)
    : onBox_(std::move(onBox)), onGone_(std::move(onGone)), catcher_([this](HWND box) { Close(box); }, [this](HWND) { Gone(); }) {}

bool AnsweredBoxStandsOpen() noexcept { return InterlockedCompareExchange(&answeredBoxesOpen, 0, 0) > 0; }

void BoxWatch::Gone() {
    // A box destroyed before its answer was never counted.
    if (InterlockedDecrement(&answeredBoxesOpen) < 0) InterlockedIncrement(&answeredBoxesOpen);
    if (onGone_) onGone_();
}

void BoxWatch::Close(HWND box) {
    ClosedBox recorded{hostdesktop::WindowTextOf(box), hostdesktop::MessageBoxTextOf(box)};
    if (recorded.text.empty()) EnumChildWindows(box, &TakeLongestStatic, reinterpret_cast<LPARAM>(&recorded.text));
    InterlockedIncrement(&answeredBoxesOpen);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (onBox_) onBox_(recorded);
}

}  // namespace plugincheck
