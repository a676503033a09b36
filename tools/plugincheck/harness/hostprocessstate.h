// What a host keeps in its process and on its thread that a guest must leave
// as it found it: the unhandled-exception filter, the thread's COM
// apartment, the current folder, the DLL search folder, the environment
// block, the thread locale and UI language, the locale of the C runtime the
// host shares with its plugins (msvcrt.dll), the error mode, the thread's
// priority and processor affinity, the console, whether the thread holds
// the clipboard open, the handles the host holds (hosthandles.h), its main
// window (hostwindow.h), and the thread's focus and active window (the
// foreground, while the host's thread is in front; hostfocus.h).
// A look reads it without changing any of it (the filter is read by setting
// it and setting it back, the host window's timer by ending it and starting
// it again, on the host's own thread).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "hosthandles.h"
#include "hostwindow.h"

namespace plugincheck {

// The thread's COM apartment as CoGetApartmentType tells it.
enum class Apartment { None, SingleThreaded, MultiThreaded, Other };

struct HostProcessState {
    uintptr_t exceptionFilter = 0;
    Apartment apartment = Apartment::None;
    long comInitialisations = -1;  // cominits.h
    std::string currentFolder;
    std::string dllFolder;  // empty: none set
    std::wstring environment;  // the whole block, each "NAME=value" ended by a NUL
    LCID threadLocale = 0;
    LANGID uiLanguage = 0;
    std::string crtLocale;  // setlocale(LC_ALL, NULL) of msvcrt.dll; empty where it is not loaded
    UINT errorMode = 0;
    long priority = 0;  // the thread's base priority
    uintptr_t affinity = 0;
    HWND console = nullptr;
    bool clipboardOpen = false;  // open on this thread
    HeldHandles handles;
    HostWindowLook hostWindow;
    HWND focus = nullptr;
    HWND focusWindow = nullptr;  // the top-level window that holds the focus
    HWND active = nullptr;
};

// `exactly`: every part read afresh, none taken over from the last look
// where only a watched call could have changed it (hostwindow.h).
HostProcessState LookAtHostProcess(bool exactly);

const char* ApartmentName(Apartment apartment);

}  // namespace plugincheck
