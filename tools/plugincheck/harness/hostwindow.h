// The host's main window: a top-level window of the host's own class, with
// the host's window procedure and a timer of the host's, made on the host's
// thread before the plugin is loaded, as a host has one. It stays hidden, so
// that a run shows nothing but the plugin's own windows and activates none of
// its own. A look reads what a guest could take from it: whether it is
// there, its window procedure, its class and the class's procedure, and its
// timer. The timer can be seen only by ending it and starting it again, a
// trip to the system each: a look does that only when it must be exact (the
// load and the end of the plugin's life) or when the plugin called KillTimer
// on the window since the last look (its import is watched); otherwise the
// timer is as the last look saw it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace plugincheck {

struct HostWindowLook {
    bool there = false;
    uintptr_t procedure = 0;  // GWLP_WNDPROC
    ATOM classAtom = 0;
    uintptr_t classProcedure = 0;  // GCLP_WNDPROC
    bool timer = false;

    bool operator==(const HostWindowLook& other) const {
        return there == other.there && procedure == other.procedure && classAtom == other.classAtom &&
               classProcedure == other.classProcedure && timer == other.timer;
    }
    bool operator!=(const HostWindowLook& other) const { return !(*this == other); }
};

// Makes the window and starts its timer, once; on the calling thread.
void MakeHostMainWindow();
// Null before it is made.
HWND HostMainWindow() noexcept;
// The timer's id on the window.
inline constexpr UINT_PTR kHostTimerId = 1;

HostWindowLook LookAtHostWindow(bool exactly);
// Watches the module's KillTimer import (importredirect.h).
void WatchHostTimerKills(HMODULE module);

}  // namespace plugincheck
