// Records and closes every modal box opened on this thread while it lives:
// each box the dialog catcher hands on has its caption and text read and is
// posted an OK. Without it a plugin's notice would block the checker.
// `onGone`, when given, hears when such a box has closed.
#pragma once

#include <windows.h>

#include <functional>

#include "plugincheck/catalogue/checkresult.h"
#include "hostdesktop/dialogcatcher.h"

namespace plugincheck {

class BoxWatch {
public:
    explicit BoxWatch(std::function<void(const ClosedBox&)> onBox, std::function<void()> onGone = {});
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

private:
    void Close(HWND box);
    void Gone();

    std::function<void(const ClosedBox&)> onBox_;
    std::function<void()> onGone_;
    hostdesktop::DialogCatcher catcher_;  // last: hooks the thread once the rest is ready
};

// Whether a box a BoxWatch answered has not closed yet: its time is the
// box's (a user's in a host; where Wine waits for a window manager, about
// 2 s), not the plugin's. Any thread may ask.
bool AnsweredBoxStandsOpen() noexcept;

}  // namespace plugincheck
