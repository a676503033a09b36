// Group "hostprocess": what a plugin, a guest in the host's process and on
// its thread, leaves of them. The plugin goes through a whole road (load,
// the texts, create and start, show, turns of the message loop, its panel
// worked, channel data, every message, destroy, unload); after every call
// the host's process and thread are looked at again, and a row a rule of
// hostrules.h judges every change a call left. The other groups' calls are
// judged too, and a breach there fails the row as well.
#include "probedroad.h"
#include "plugincheck/harness/hostwatch.h"

namespace plugincheck {

namespace {

using HostProcessGroupState = EveryMessageRoadState;

template <HostRule Rule>
Verdict JudgeHost(HostProcessGroupState& s) {
    DriveEveryMessageRoadOnce(s);
    return JudgeHostRule(Rule);
}

#define EVERY_CALL "every call into the plugin (load, entry points, window procedures, unload) leaves "

constexpr CheckRow<HostProcessGroupState> kHostProcessRows[] = {
    {"exception-filter-kept", EVERY_CALL "the unhandled-exception filter as the host had it",
     TextsOf(HostRule::ExceptionFilter).harm, TextsOf(HostRule::ExceptionFilter).cure, "", &JudgeHost<HostRule::ExceptionFilter>},
    {"com-apartment-kept", EVERY_CALL "the thread in the host's single-threaded COM apartment, initialised as often as the host initialised it",
     TextsOf(HostRule::ComApartment).harm, TextsOf(HostRule::ComApartment).cure, "", &JudgeHost<HostRule::ComApartment>},
    {"current-folder-kept", EVERY_CALL "the current folder as the host had it",
     TextsOf(HostRule::CurrentFolder).harm, TextsOf(HostRule::CurrentFolder).cure, "", &JudgeHost<HostRule::CurrentFolder>},
    {"dll-folder-kept", EVERY_CALL "the DLL search folder (SetDllDirectory) as the host had it",
     TextsOf(HostRule::DllFolder).harm, TextsOf(HostRule::DllFolder).cure, "", &JudgeHost<HostRule::DllFolder>},
    {"environment-kept", EVERY_CALL "the environment block (PATH and every other variable) as the host had it",
     TextsOf(HostRule::Environment).harm, TextsOf(HostRule::Environment).cure, "", &JudgeHost<HostRule::Environment>},
    {"thread-locale-kept", EVERY_CALL "the thread locale and UI language as the host had them",
     TextsOf(HostRule::ThreadLocale).harm, TextsOf(HostRule::ThreadLocale).cure, "", &JudgeHost<HostRule::ThreadLocale>},
    {"c-runtime-locale-kept", EVERY_CALL "the locale of the shared msvcrt.dll (setlocale) as the host had it",
     TextsOf(HostRule::CrtLocale).harm, TextsOf(HostRule::CrtLocale).cure, "", &JudgeHost<HostRule::CrtLocale>},
    {"error-mode-kept", EVERY_CALL "the process's error mode (SetErrorMode) as the host had it",
     TextsOf(HostRule::ErrorMode).harm, TextsOf(HostRule::ErrorMode).cure, "", &JudgeHost<HostRule::ErrorMode>},
    {"thread-priority-kept", EVERY_CALL "the priority of the host's thread as the host had it",
     TextsOf(HostRule::ThreadPriority).harm, TextsOf(HostRule::ThreadPriority).cure, "", &JudgeHost<HostRule::ThreadPriority>},
    {"thread-affinity-kept", EVERY_CALL "the processor affinity of the host's thread as the host had it",
     TextsOf(HostRule::ThreadAffinity).harm, TextsOf(HostRule::ThreadAffinity).cure, "", &JudgeHost<HostRule::ThreadAffinity>},
    {"console-kept", EVERY_CALL "the process's console as the host had it (none allocated, none freed)",
     TextsOf(HostRule::Console).harm, TextsOf(HostRule::Console).cure, "", &JudgeHost<HostRule::Console>},
    {"clipboard-closed", EVERY_CALL "the clipboard closed",
     TextsOf(HostRule::Clipboard).harm, TextsOf(HostRule::Clipboard).cure, "", &JudgeHost<HostRule::Clipboard>},
    {"host-handles-kept", EVERY_CALL "the standard handles and the handles the host holds (a file, an event) as the host had them, valid and of their kind",
     TextsOf(HostRule::HostHandles).harm, TextsOf(HostRule::HostHandles).cure, "", &JudgeHost<HostRule::HostHandles>},
    {"host-window-kept", "after DLLDestroy and after the unload, the host's main window is there with its own window procedure, class and timer (a subclass may live until DLLDestroy)",
     TextsOf(HostRule::HostWindow).harm, TextsOf(HostRule::HostWindow).cure, "", &JudgeHost<HostRule::HostWindow>},
    {"focus-kept", "no call but DLLShow, DLLConfigure, DLLAbout and the user's work on the panel moves the keyboard focus or the foreground (the thread's active window) to a window of the plugin's",
     TextsOf(HostRule::Focus).harm, TextsOf(HostRule::Focus).cure, "", &JudgeHost<HostRule::Focus>},
};

#undef EVERY_CALL

}  // namespace

const CheckGroup& HostProcessGroup() {
    static const CheckGroup group = [] {
        CheckGroup made = MakeGroup("hostprocess", kHostProcessRows,
                                    &RunGroupRows<HostProcessGroupState, std::size(kHostProcessRows), kHostProcessRows>);
        made.rowsShareOneRoad = true;
        return made;
    }();
    return group;
}

}  // namespace plugincheck
