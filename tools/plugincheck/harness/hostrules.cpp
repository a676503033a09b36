#include "hostrules.h"

#include <cstring>
#include <set>

#include "hosttext/hextext.h"
#include "plugincall.h"
#include "pluginlibrary.h"

namespace plugincheck {

namespace {

using State = HostProcessState;

template <auto Field>
bool HostChanged(const State& before, const State& after) {
    return before.*Field != after.*Field;
}

std::string ShownValue(uintptr_t value) { return hosttext::Hex(static_cast<uint32_t>(value), 8); }
std::string ShownValue(long value) { return std::to_string(value); }
std::string ShownValue(HWND window) { return window == nullptr ? "none" : "window " + ShownValue(reinterpret_cast<uintptr_t>(window)); }
std::string ShownValue(const std::string& text) { return text.empty() ? "none" : "\"" + text + "\""; }

template <auto Field>
std::string HostValues(const State& before, const State& after) {
    return ShownValue(after.*Field) + ", the host had " + ShownValue(before.*Field);
}

bool ApartmentChanged(const State& before, const State& after) {
    return before.apartment != after.apartment || before.comInitialisations != after.comInitialisations;
}

std::string Times(long count) { return count == 1 ? "once" : std::to_string(count) + " times"; }

std::string ApartmentSeen(const State& before, const State& after) {
    if (before.apartment != after.apartment)
        return std::string(ApartmentName(after.apartment)) + ", the host had " + ApartmentName(before.apartment);
    return std::string(ApartmentName(after.apartment)) + " initialised " + Times(after.comInitialisations) +
           ", the host had it initialised " + Times(before.comInitialisations);
}

bool LocaleChanged(const State& before, const State& after) {
    return before.threadLocale != after.threadLocale || before.uiLanguage != after.uiLanguage;
}
std::string LocaleSeen(const State& before, const State& after) {
    return hosttext::Hex(after.threadLocale, 4) + " with UI language " + hosttext::Hex(after.uiLanguage, 4) +
           ", the host had " + hosttext::Hex(before.threadLocale, 4) + " with " + hosttext::Hex(before.uiLanguage, 4);
}

// The block's variables one by one: "NAME=value", in the order the block keeps.
std::vector<std::wstring> Variables(const std::wstring& block) {
    std::vector<std::wstring> variables;
    for (size_t at = 0; at < block.size();) {
        size_t end = block.find(L'\0', at);
        if (end == std::wstring::npos) end = block.size();
        variables.push_back(block.substr(at, end - at));
        at = end + 1;
    }
    return variables;
}

bool Holds(const std::vector<std::wstring>& variables, const std::wstring& variable) {
    for (const std::wstring& v : variables)
        if (v == variable) return true;
    return false;
}

std::string Narrow(const std::wstring& text) {
    constexpr size_t kShown = 60;  // a PATH is long: its start shows what came in
    std::string narrow;
    for (wchar_t c : text.substr(0, kShown)) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return text.size() > kShown ? narrow + "..." : narrow;
}

std::wstring NameOf(const std::wstring& variable) {
    size_t equals = variable.find(L'=', 1);  // "=C:=C:\\" names start with '='
    return variable.substr(0, equals);
}

// The first variable set, changed or removed, as the host would see it.
std::string EnvironmentSeen(const State& before, const State& after) {
    const std::vector<std::wstring> was = Variables(before.environment), is = Variables(after.environment);
    for (const std::wstring& variable : is) {
        if (Holds(was, variable)) continue;
        const std::wstring name = NameOf(variable);
        for (const std::wstring& old : was)
            if (NameOf(old) == name) return "with \"" + Narrow(variable) + "\", the host had \"" + Narrow(old) + "\"";
        return "with \"" + Narrow(variable) + "\" added";
    }
    for (const std::wstring& old : was)
        if (!Holds(is, old)) return "without \"" + Narrow(old) + "\", which the host had";
    return "in another order";
}

std::string ClipboardSeen(const State&, const State&) { return "open on the host's thread, the host had it closed"; }

std::string HandleText(const HeldHandle& handle) {
    return ShownValue(reinterpret_cast<uintptr_t>(handle.value)) +
           (handle.kind.empty() ? std::string(" (no handle)") : " (" + handle.kind + ")");
}

bool HandlesChanged(const State& before, const State& after) { return before.handles != after.handles; }

// The first handle that is no longer the host's: another value, or the same
// value closed or standing for another kind of object.
std::string HandlesSeen(const State& before, const State& after) {
    for (size_t i = 0; i < before.handles.size(); ++i) {
        const HeldHandle &was = before.handles[i], &is = after.handles[i];
        if (was == is) continue;
        if (was.value != is.value) return std::string(is.name) + " " + HandleText(is) + ", the host had " + HandleText(was);
        if (is.kind.empty()) return std::string(is.name) + " " + HandleText(was) + " closed";
        return std::string(is.name) + " " + HandleText(is) + ", the host had it a " + was.kind;
    }
    return "as the host had them";
}

bool HostWindowChanged(const State& before, const State& after) { return before.hostWindow != after.hostWindow; }

std::string HostWindowSeen(const State& before, const State& after) {
    const HostWindowLook &was = before.hostWindow, &is = after.hostWindow;
    if (!is.there) return "destroyed";
    if (was.procedure != is.procedure)
        return "subclassed: window procedure " + ShownValue(is.procedure) + ", the host had " + ShownValue(was.procedure);
    if (was.classAtom != is.classAtom)
        return "of class atom " + hosttext::Hex(is.classAtom, 4) + ", the host had " + hosttext::Hex(was.classAtom, 4);
    if (was.classProcedure != is.classProcedure)
        return "with the class procedure " + ShownValue(is.classProcedure) + ", the host had " +
               ShownValue(was.classProcedure);
    return "without the host's timer, the host had it running";
}

// The top-level windows the user's work left shown (the panel DLLShow
// opened): the platform may hand them the focus a moment later, in any call.
std::set<HWND>& WindowsOfTheUsersWork() {
    static std::set<HWND> windows;
    return windows;
}

BOOL CALLBACK NoteShownWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window)) WindowsOfTheUsersWork().insert(window);
    return TRUE;
}

// A move of the focus or the active window to a shown window of the host's
// thread that is neither the host's nor one the user's work brought up: to
// one the plugin brought up itself. A focus that moves within one window, or
// falls back to the host or to none as a window closes, takes nothing from
// the host.
bool TakenTo(HWND before, HWND after) {
    return after != before && after != nullptr && after != HostMainWindow() &&
           GetWindowThreadProcessId(after, nullptr) == GetCurrentThreadId() && IsWindowVisible(after) &&
           WindowsOfTheUsersWork().count(after) == 0;
}
bool FocusTaken(const State& before, const State& after) {
    return TakenTo(before.focusWindow, after.focusWindow) || TakenTo(before.active, after.active);
}
std::string FocusSeen(const State& before, const State& after) {
    if (TakenTo(before.focusWindow, after.focusWindow))
        return "on " + ShownValue(after.focus) + ", the host had it on " + ShownValue(before.focus);
    return "with " + ShownValue(after.active) + " made the active window, the host had " + ShownValue(before.active);
}

const std::vector<HostRuleInfo> kHostRules = {
    {HostRule::ExceptionFilter, "exception-filter-kept", "the unhandled-exception filter",
     "the unhandled-exception filter as the host had it after every call", &HostChanged<&State::exceptionFilter>,
     &HostValues<&State::exceptionFilter>},
    {HostRule::ComApartment, "com-apartment-kept", "the thread's COM apartment",
     "the host's single-threaded COM apartment, initialised as often as the host had it, after every call",
     &ApartmentChanged, &ApartmentSeen},
    {HostRule::CurrentFolder, "current-folder-kept", "the current folder",
     "the current folder as the host had it after every call", &HostChanged<&State::currentFolder>,
     &HostValues<&State::currentFolder>},
    {HostRule::DllFolder, "dll-folder-kept", "the DLL search folder (SetDllDirectory)",
     "the DLL search folder as the host had it after every call", &HostChanged<&State::dllFolder>,
     &HostValues<&State::dllFolder>},
    {HostRule::Environment, "environment-kept", "the environment block",
     "the environment block as the host had it after every call", &HostChanged<&State::environment>,
     &EnvironmentSeen},
    {HostRule::ThreadLocale, "thread-locale-kept", "the thread locale",
     "the thread locale and UI language as the host had them after every call", &LocaleChanged, &LocaleSeen},
    {HostRule::CrtLocale, "c-runtime-locale-kept", "the locale of msvcrt.dll",
     "msvcrt.dll's locale as the host had it after every call", &HostChanged<&State::crtLocale>,
     &HostValues<&State::crtLocale>},
    {HostRule::ErrorMode, "error-mode-kept", "the error mode", "the error mode as the host had it after every call",
     &HostChanged<&State::errorMode>, &HostValues<&State::errorMode>},
    {HostRule::ThreadPriority, "thread-priority-kept", "the priority of the host's thread",
     "the thread's priority as the host had it after every call", &HostChanged<&State::priority>,
     &HostValues<&State::priority>},
    {HostRule::ThreadAffinity, "thread-affinity-kept", "the processor affinity of the host's thread",
     "the thread's processor affinity as the host had it after every call", &HostChanged<&State::affinity>,
     &HostValues<&State::affinity>},
    {HostRule::Console, "console-kept", "the console", "the host's console as it had it after every call",
     &HostChanged<&State::console>, &HostValues<&State::console>},
    {HostRule::Clipboard, "clipboard-closed", "the clipboard", "the clipboard closed after every call",
     &HostChanged<&State::clipboardOpen>, &ClipboardSeen},
    {HostRule::HostHandles, "host-handles-kept", "the host's handles:",
     "the standard handles and the host's file and event as the host had them after every call", &HandlesChanged,
     &HandlesSeen},
    {HostRule::HostWindow, "host-window-kept", "the host's main window",
     "the host's main window, its window procedure, class and timer as the host had them after DLLDestroy and the unload",
     &HostWindowChanged, &HostWindowSeen, HostRuleScope::GivenBackByDestroy},
    {HostRule::Focus, "focus-kept", "the focus",
     "the focus and the active window moved to no window of the plugin's outside the user's work", &FocusTaken, &FocusSeen,
     HostRuleScope::OutsideTheUsersWork},
};

bool StartsWith(const std::string& text, const char* start) { return text.compare(0, std::strlen(start), start) == 0; }

// A replayed call is named by its session line: "line 12 (call DLLShow)".
std::string CalledName(const std::string& call) {
    const char* const replayed = "call ";
    size_t open = call.find(" (");
    if (!StartsWith(call, "line ") || open == std::string::npos) return call;
    std::string name = call.substr(open + 2);
    return StartsWith(name, replayed) ? name.substr(std::strlen(replayed)) : name;
}

}  // namespace

const std::vector<HostRuleInfo>& HostRules() { return kHostRules; }

void NoteWindowsOfTheUsersWork() {
    WindowsOfTheUsersWork().clear();
    EnumThreadWindows(GetCurrentThreadId(), &NoteShownWindow, 0);
}

HostCallKind KindOfCall(const std::string& call) {
    const std::string name = CalledName(call);
    if (StartsWith(name, kLoadCall)) return HostCallKind::Loading;
    if (StartsWith(name, InfoOf(Entry::DLLDestroy).name) || StartsWith(name, kUnloadCall)) return HostCallKind::Ending;
    for (Entry opens : {Entry::DLLShow, Entry::DLLConfigure, Entry::DLLAbout})
        if (StartsWith(name, InfoOf(opens).name)) return HostCallKind::UsersWork;
    for (const char* work : {kWorkingThePanel, kKeyOnThePanel, kClickOnThePanel, kUsersWork})
        if (StartsWith(name, work)) return HostCallKind::UsersWork;
    return HostCallKind::Other;
}

const HostRuleInfo& RuleInfo(HostRule rule) {
    for (const HostRuleInfo& info : kHostRules)
        if (info.rule == rule) return info;
    return kHostRules.front();
}

}  // namespace plugincheck
