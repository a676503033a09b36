#include "hostrules.h"

#include "hosttext/hextext.h"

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

std::string ApartmentSeen(const State& before, const State& after) {
    return std::string(ApartmentName(after.apartment)) + ", the host had " + ApartmentName(before.apartment);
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

const std::vector<HostRuleInfo> kHostRules = {
    {HostRule::ExceptionFilter, "exception-filter-kept", "the unhandled-exception filter",
     "the unhandled-exception filter as the host had it after every call", &HostChanged<&State::exceptionFilter>,
     &HostValues<&State::exceptionFilter>},
    {HostRule::ComApartment, "com-apartment-kept", "the thread's COM apartment",
     "the host's single-threaded COM apartment after every call", &HostChanged<&State::apartment>, &ApartmentSeen},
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
};

}  // namespace

const std::vector<HostRuleInfo>& HostRules() { return kHostRules; }

const HostRuleInfo& RuleInfo(HostRule rule) {
    for (const HostRuleInfo& info : kHostRules)
        if (info.rule == rule) return info;
    return kHostRules.front();
}

}  // namespace plugincheck
