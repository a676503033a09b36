// The handles a host holds while a plugin is loaded: its three standard
// handles (GetStdHandle) and handles of its own, a file and an event, opened
// before the load. A guest may close none of them and point no standard
// handle elsewhere. A look names each by value and by the kind of object it
// stands for ("File", "Event"; empty for a value that is no handle).
#pragma once

#include <windows.h>

#include <array>
#include <string>

namespace plugincheck {

struct HeldHandle {
    const char* name;  // "standard output", "the host's event"
    HANDLE value = nullptr;
    std::string kind;

    bool operator==(const HeldHandle& other) const { return value == other.value && kind == other.kind; }
    bool operator!=(const HeldHandle& other) const { return !(*this == other); }
};

using HeldHandles = std::array<HeldHandle, 5>;

// Opens the host's file and event, once, on the host's side of the process.
void OpenHostHandles();
HeldHandles LookAtHostHandles();

}  // namespace plugincheck
