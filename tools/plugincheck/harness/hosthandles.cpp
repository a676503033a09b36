#include "hosthandles.h"

#include <algorithm>
#include <vector>

namespace plugincheck {

namespace {

HANDLE hostFile = nullptr;
HANDLE hostEvent = nullptr;

// NtQueryObject's ObjectTypeInformation: the name of the object's type, as
// the kernel keeps it; a closed value answers an error instead.
using QueryObjectFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
constexpr int kObjectTypeInformation = 2;

struct CountedName {
    USHORT length;  // in bytes
    USHORT capacity;
    const wchar_t* text;
};

QueryObjectFn QueryObject() {
    static const QueryObjectFn query = reinterpret_cast<QueryObjectFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
    return query;
}

std::string KindOf(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || QueryObject() == nullptr) return {};
    alignas(8) unsigned char information[256];
    if (QueryObject()(handle, kObjectTypeInformation, information, sizeof information, nullptr) != 0) return {};
    const CountedName& name = *reinterpret_cast<const CountedName*>(information);
    std::string kind;
    for (USHORT i = 0; i < name.length / 2; ++i) kind += name.text[i] < 0x80 ? static_cast<char>(name.text[i]) : '?';
    return kind;
}

HeldHandle Held(const char* name, HANDLE value) { return {name, value, {}}; }

// Every handle asked for its kind; each value once, as the standard handles
// are often one and the same.
void AskKinds(HeldHandles& handles) {
    for (size_t i = 0; i < handles.size(); ++i) {
        size_t same = 0;
        while (same < i && handles[same].value != handles[i].value) ++same;
        handles[i].kind = same < i ? handles[same].kind : KindOf(handles[i].value);
    }
}

// Asking every handle its kind is a trip to the kernel each. A wait of no
// time on all of them is one: it fails for a value that is no handle, and
// answers with the first that is signalled: the host's event comes first and
// is not, files and pipes are. While the values and the wait's answer are
// those of the first look, so are the kinds.
DWORD WaitOfNoTime(const std::vector<HANDLE>& handles) {
    return handles.empty() ? WAIT_TIMEOUT
                           : WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, 0);
}

struct FirstHandleLook {
    bool taken = false;
    HeldHandles handles;
    std::vector<HANDLE> waited;  // the event, then the distinct values of kind "File": waiting takes nothing from them
    DWORD answer = WAIT_TIMEOUT;
};

FirstHandleLook& TheFirstHandleLook() {
    static FirstHandleLook first;
    return first;
}

HeldHandles Values() {
    return {Held("standard input", GetStdHandle(STD_INPUT_HANDLE)),
            Held("standard output", GetStdHandle(STD_OUTPUT_HANDLE)),
            Held("standard error", GetStdHandle(STD_ERROR_HANDLE)), Held("the host's file", hostFile),
            Held("the host's event", hostEvent)};
}

bool SameValues(const HeldHandles& a, const HeldHandles& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].value != b[i].value) return false;
    return true;
}

}  // namespace

void OpenHostHandles() {
    if (hostEvent != nullptr) return;
    char folder[MAX_PATH], path[MAX_PATH];
    if (GetTempPathA(sizeof folder, folder) != 0 && GetTempFileNameA(folder, "hst", 0, path) != 0)
        hostFile = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    hostEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

HeldHandles LookAtHostHandles() {
    FirstHandleLook& first = TheFirstHandleLook();
    HeldHandles handles = Values();
    if (!first.taken) {
        AskKinds(handles);
        std::vector<HANDLE>& waited = first.waited;
        if (hostEvent != nullptr) waited.push_back(hostEvent);
        for (const HeldHandle& handle : handles)
            if (handle.kind == "File" && std::find(waited.begin(), waited.end(), handle.value) == waited.end())
                waited.push_back(handle.value);
        first.answer = WaitOfNoTime(waited);
        first.handles = handles;
        first.taken = true;
        return handles;
    }
    if (SameValues(handles, first.handles) && WaitOfNoTime(first.waited) == first.answer) return first.handles;
    AskKinds(handles);
    return handles;
}

}  // namespace plugincheck
