#include "hosthandles.h"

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

}  // namespace

void OpenHostHandles() {
    if (hostEvent != nullptr) return;
    char folder[MAX_PATH], path[MAX_PATH];
    if (GetTempPathA(sizeof folder, folder) != 0 && GetTempFileNameA(folder, "hst", 0, path) != 0)
        hostFile = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    hostEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

// Each value is asked once: the standard handles are often one and the same.
HeldHandles LookAtHostHandles() {
    HeldHandles handles = {Held("standard input", GetStdHandle(STD_INPUT_HANDLE)),
                           Held("standard output", GetStdHandle(STD_OUTPUT_HANDLE)),
                           Held("standard error", GetStdHandle(STD_ERROR_HANDLE)), Held("the host's file", hostFile),
                           Held("the host's event", hostEvent)};
    for (size_t i = 0; i < handles.size(); ++i) {
        size_t same = 0;
        while (same < i && handles[same].value != handles[i].value) ++same;
        handles[i].kind = same < i ? handles[same].kind : KindOf(handles[i].value);
    }
    return handles;
}

}  // namespace plugincheck
