#include "processends.h"

#include <cstdio>

#include "importredirect.h"
#include "plugincheck/child/groupprotocol.h"

namespace plugincheck {

namespace {

constexpr const char* kEndsHost =
    "a plugin is a guest in the host's process and never ends it: report the failure (a platform exception from "
    "the entry point, DLLDestroy's false) and return, and leave the end to the host";

using TerminateProcessFn = BOOL(WINAPI*)(HANDLE, UINT);
TerminateProcessFn realTerminateProcess = &TerminateProcess;

[[noreturn]] void EndNamed(const char* call, unsigned code) noexcept {
    char what[96];
    std::snprintf(what, sizeof what, "the plugin called %s(0x%08X)", call, code);
    EndChild(what, kEndsHost, code);
}

void WINAPI WatchedExitProcess(UINT code) { EndNamed("ExitProcess", code); }
void __cdecl WatchedExit(int code) { EndNamed("exit", static_cast<unsigned>(code)); }
void __cdecl WatchedQuickExit(int code) { EndNamed("_exit", static_cast<unsigned>(code)); }

BOOL WINAPI WatchedTerminateProcess(HANDLE process, UINT code) {
    if (GetProcessId(process) != GetCurrentProcessId()) return realTerminateProcess(process, code);
    EndNamed("TerminateProcess", code);
}

}  // namespace

void WatchProcessEnds(HMODULE module) {
    RedirectImport(module, "ExitProcess", reinterpret_cast<void*>(&WatchedExitProcess));
    RedirectImportTo(module, "TerminateProcess", &WatchedTerminateProcess, realTerminateProcess);
    RedirectImport(module, "exit", reinterpret_cast<void*>(&WatchedExit));
    RedirectImport(module, "_exit", reinterpret_cast<void*>(&WatchedQuickExit));
}

}  // namespace plugincheck
