#include "hostprocessstate.h"

#include <objbase.h>

#include <clocale>

#include "cominits.h"
#include "hostfocus.h"

namespace plugincheck {

namespace {

// The thread's base priority and affinity come in one query of the thread
// (GetThreadPriority and the affinity would be two trips to the kernel).
struct ThreadBasics {
    LONG exitStatus;
    void* teb;
    void* process;
    void* thread;
    ULONG_PTR affinity;
    LONG priority;
    LONG basePriority;
};
using QueryThreadFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
constexpr int kThreadBasicInformation = 0;

// The C runtime's locale is per runtime: the one that counts is msvcrt.dll's,
// which the host and every plugin built against it share.
using SetLocaleFn = char*(__cdecl*)(int, const char*);

template <class Fn>
Fn Resolve(const char* library, const char* function) {
    HMODULE module = GetModuleHandleA(library);
    return module != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, function))) : nullptr;
}

struct Sources {
    QueryThreadFn queryThread = nullptr;
    SetLocaleFn crtSetLocale = nullptr;
    Sources()
        : queryThread(Resolve<QueryThreadFn>("ntdll.dll", "NtQueryInformationThread")),
          crtSetLocale(Resolve<SetLocaleFn>("msvcrt.dll", "setlocale")) {}
};

const Sources& TheSources() {
    static const Sources sources;
    return sources;
}

std::string FolderText(DWORD (WINAPI* get)(DWORD, LPSTR)) {
    char text[MAX_PATH * 2];
    DWORD length = get(sizeof text, text);
    return length < sizeof text ? std::string(text, length) : std::string();
}

std::wstring EnvironmentBlock() {
    std::wstring block;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        const wchar_t* begin = strings;
        const wchar_t* end = begin;
        while (*end != 0) end += wcslen(end) + 1;
        block.assign(begin, end);
        FreeEnvironmentStringsW(strings);
    }
    return block;
}

Apartment CurrentApartment() {
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    if (FAILED(CoGetApartmentType(&type, &qualifier))) return Apartment::None;
    switch (type) {
    case APTTYPE_STA:
    case APTTYPE_MAINSTA: return Apartment::SingleThreaded;
    case APTTYPE_MTA: return Apartment::MultiThreaded;
    default: return Apartment::Other;
    }
}

// GetClipboardData answers ERROR_CLIPBOARD_NOT_OPEN unless this thread holds
// the clipboard open; a private format no program puts there asks for no data.
bool ClipboardOpenHere() {
    SetLastError(ERROR_SUCCESS);
    GetClipboardData(CF_PRIVATEFIRST);
    return GetLastError() != ERROR_CLIPBOARD_NOT_OPEN;
}

}  // namespace

HostProcessState LookAtHostProcess(bool exactly) {
    const DWORD lastError = GetLastError();
    const Sources& sources = TheSources();
    HostProcessState state;
    LPTOP_LEVEL_EXCEPTION_FILTER filter = SetUnhandledExceptionFilter(nullptr);
    SetUnhandledExceptionFilter(filter);
    state.exceptionFilter = reinterpret_cast<uintptr_t>(filter);
    state.apartment = CurrentApartment();
    state.currentFolder = FolderText(&GetCurrentDirectoryA);
    state.dllFolder = FolderText(&GetDllDirectoryA);
    state.environment = EnvironmentBlock();
    state.threadLocale = GetThreadLocale();
    state.uiLanguage = GetThreadUILanguage();
    if (sources.crtSetLocale != nullptr)
        if (const char* locale = sources.crtSetLocale(LC_ALL, nullptr)) state.crtLocale = locale;
    state.errorMode = GetErrorMode();
    ThreadBasics basics = {};
    if (sources.queryThread != nullptr &&
        sources.queryThread(GetCurrentThread(), kThreadBasicInformation, &basics, sizeof basics, nullptr) == 0) {
        state.priority = basics.basePriority;
        state.affinity = basics.affinity;
    }
    state.console = GetConsoleWindow();
    state.clipboardOpen = ClipboardOpenHere();
    state.comInitialisations = ComInitialisations();
    state.handles = LookAtHostHandles();
    state.hostWindow = LookAtHostWindow(exactly);
    const HostFocus focus = LookAtHostFocus();
    state.focus = focus.focus;
    state.active = focus.active;
    state.focusWindow = state.focus != nullptr ? GetAncestor(state.focus, GA_ROOT) : nullptr;
    SetLastError(lastError);  // the plugin's last error stays what it set
    return state;
}

const char* ApartmentName(Apartment apartment) {
    switch (apartment) {
    case Apartment::None: return "not initialised";
    case Apartment::SingleThreaded: return "a single-threaded apartment";
    case Apartment::MultiThreaded: return "the multi-threaded apartment";
    default: return "an apartment of another kind";
    }
}

}  // namespace plugincheck
