// Hands every dialog box ("#32770": message boxes, the open dialog) that
// this thread activates to a handler, once, so that a host can read and
// answer the boxes a plugin opens instead of blocking on them.
//
// A box is activated before it has its text and before the open dialog has
// filled its lists, so the activation only posts a note to the box; the
// box's own modal loop then hands the note to a message hook, which calls
// the handler with everything in place.
#pragma once

#include <windows.h>

#include <functional>

namespace hostdesktop {

class DialogCatcher {
public:
    // Hooks this thread; one catcher at a time. `onGone`, when given, is
    // called as a box handed on is destroyed: it closed.
    explicit DialogCatcher(std::function<void(HWND dialog)> onDialog, std::function<void(HWND dialog)> onGone = {});
    ~DialogCatcher();
    DialogCatcher(const DialogCatcher&) = delete;
    DialogCatcher& operator=(const DialogCatcher&) = delete;

private:
    static LRESULT CALLBACK ActivationHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageHook(int code, WPARAM wParam, LPARAM lParam);

    std::function<void(HWND)> onDialog_;
    std::function<void(HWND)> onGone_;
    HHOOK activationHook_;
    HHOOK messageHook_;
};

}  // namespace hostdesktop
