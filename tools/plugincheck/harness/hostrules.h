// What of the host's process and thread a call into the plugin must leave as
// the host had it (hostprocessstate.h), one rule a row: each compares the
// look before the call with the look after it, says what it saw, and carries
// the cure. A change made and put back within the call breaks none. Two
// rules judge otherwise, as their scope says: the host's main window may be
// changed while the plugin is loaded if DLLDestroy gives it back, and the
// focus may move where the user works with the plugin. The rows of group
// "hostprocess" and every probed call read this one table.
#pragma once

#include <string>
#include <vector>

#include "hostprocessstate.h"

namespace plugincheck {

enum class HostRule {
    ExceptionFilter,
    ComApartment,
    CurrentFolder,
    DllFolder,
    Environment,
    ThreadLocale,
    CrtLocale,
    ErrorMode,
    ThreadPriority,
    ThreadAffinity,
    Console,
    Clipboard,
    HostHandles,
    HostWindow,
    Focus
};

// What a host suffers when a rule is broken, and what the author changes:
// the reference of the checks and every breach's message read them, in
// the order of HostRule.
struct HostRuleTexts {
    const char* harm;
    const char* cure;
};

inline constexpr HostRuleTexts kHostRuleTexts[] = {
    // ExceptionFilter
    {"after the unload the host's next fault would jump into unmapped code",
     "set back the filter that SetUnhandledExceptionFilter returned before returning"},
    // ComApartment
    {"the host's COM goes with its apartment: CoCreateInstance answers CO_E_NOTINITIALIZED, "
     "OleInitialize RPC_E_CHANGED_MODE, and one uninitialisation too many ends it at the host's next "
     "CoUninitialize, one too few keeps it past the host's last",
     "pair every CoInitialize(Ex) or OleInitialize that succeeded with one CoUninitialize or "
     "OleUninitialize in the same entry point, call none of your own otherwise, never to change "
     "the apartment (multi-threaded work runs on a thread of the plugin's own)"},
    // CurrentFolder
    {"the host's relative paths resolve against the current folder",
     "open files by full path (the plugin's folder from GetModuleFileName), or set the folder back "
     "before returning"},
    // DllFolder
    {"the host's own LoadLibrary looks in the DLL search folder first",
     "load the plugin's DLLs by full path, or give back what GetDllDirectory had before returning"},
    // Environment
    {"the host's DLL search and the programs it starts read the environment",
     "give a program of the plugin's its own environment (CreateProcess), or set the variable back "
     "before returning"},
    // ThreadLocale
    {"the host formats and reads numbers and dates with the thread locale",
     "pass the locale to the call that needs it (GetNumberFormat's LCID), or set it back before "
     "returning"},
    // CrtLocale
    {"the host shares msvcrt.dll's locale and prints 1.5 as \"1,5\"",
     "format with a locale of the plugin's own (_create_locale, the _l functions), or set back what "
     "setlocale(LC_ALL, NULL) had"},
    // ErrorMode
    {"the error mode is the process's: the host's own failures no longer show the system's boxes",
     "use SetThreadErrorMode for the plugin's own calls, or set back the mode SetErrorMode returned "
     "before returning"},
    // ThreadPriority
    {"the thread is the host's: its timing and every timer on it follow its priority",
     "run work that needs another priority on a thread of the plugin's own, or set back what "
     "GetThreadPriority had before returning"},
    // ThreadAffinity
    {"the thread is the host's: it runs only on the processors of its mask",
     "set back the mask SetThreadAffinityMask returned before returning, or pin a thread of the "
     "plugin's own"},
    // Console
    {"the console is the process's: a window the host never asked for, and the host's standard "
     "handles point at it",
     "write traces with OutputDebugString or MSG_DEBUGLOG_ENTRY, or FreeConsole what AllocConsole "
     "made before returning"},
    // Clipboard
    {"no program can copy or paste while it stays open",
     "CloseClipboard after every OpenClipboard that succeeded, on every way out"},
    // HostHandles
    {"the handles are the host's: its output goes nowhere or into another file, and its next "
     "ReadFile, WriteFile or SetEvent fails, or reaches an object that took the closed value",
     "close only handles the plugin opened itself, once each, and give a program of the plugin's its "
     "handles through CreateProcess's STARTUPINFO instead of SetStdHandle"},
    // HostWindow
    {"the host's main window then calls into the plugin's code for every message, and into "
     "unmapped memory once the plugin is unloaded",
     "give back the window procedure (and class procedure) that SetWindowLongPtr (SetClassLongPtr) "
     "returned in DLLDestroy, leave the host's timers alone, and destroy only windows of the plugin's own"},
    // Focus
    {"the keys the user types into the host go to the plugin's window instead",
     "take the focus or the foreground only where the user asked for the plugin's window (DLLShow, "
     "DLLConfigure, DLLAbout, a click on the panel), and show the panel with SW_SHOWNOACTIVATE when it "
     "comes up on its own"},
};

constexpr const HostRuleTexts& TextsOf(HostRule rule) { return kHostRuleTexts[static_cast<int>(rule)]; }

// Which calls a rule judges, and against what.
enum class HostRuleScope {
    EveryCall,  // the look after a call against the look before it
    // The look after DLLDestroy and after the unload against the host's
    // first look; the breach names the call that made the change.
    GivenBackByDestroy,
    // The look after a call against the one before it, but for calls where
    // the user works with the plugin's windows (the plugin's own calls to
    // open them, the panel's work), which may change it.
    OutsideTheUsersWork,
};

// What a probed call is, to a rule's scope and to the look after it, read
// from its name: the load and the ends of the plugin's life are looked at
// exactly (hostprocessstate.h), as its DllMain runs before its imports are
// watched.
enum class HostCallKind { Loading, Ending, UsersWork, Other };
HostCallKind KindOfCall(const std::string& call);
// Told after each call of the user's work: the windows it left shown are the
// user's, which the focus may reach later.
void NoteWindowsOfTheUsersWork();

struct HostRuleInfo {
    HostRule rule;
    const char* check;  // its row in group "hostprocess"
    const char* what;   // "the current folder"
    const char* kept;   // the row's reason when every call kept it
    bool (*broken)(const HostProcessState& before, const HostProcessState& after);
    // what follows `what`: "\"C:\\\", the host had \"C:\\work\""
    std::string (*seen)(const HostProcessState& before, const HostProcessState& after);
    HostRuleScope scope = HostRuleScope::EveryCall;
};

const std::vector<HostRuleInfo>& HostRules();
const HostRuleInfo& RuleInfo(HostRule rule);

}  // namespace plugincheck
