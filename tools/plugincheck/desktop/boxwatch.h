// Records and closes every modal box opened on this thread while it lives:
// each box the dialog catcher hands on has its caption and text read and is
// posted an OK. Without it a plugin's notice would block the checker.
#pragma once

#include <windows.h>

#include <functional>

#include "plugincheck/catalogue/checkresult.h"
#include "hostdesktop/dialogcatcher.h"

namespace plugincheck {

class BoxWatch {
public:
    explicit BoxWatch(std::function<void(const ClosedBox&)> onBox);
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

private:
    void Close(HWND box);

    std::function<void(const ClosedBox&)> onBox_;
    hostdesktop::DialogCatcher catcher_;  // last: hooks the thread once the rest is ready
};

}  // namespace plugincheck
