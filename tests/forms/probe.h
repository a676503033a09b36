// The exports of formsprobe.dll (plain C names, loaded by name).
#pragma once

#include <windows.h>

#ifdef PROBE_BUILD
#define PROBE_EXPORT __declspec(dllexport)
#else
#define PROBE_EXPORT
#endif

constexpr const char* kProbeLibrary = "formsprobe.dll";
constexpr const char* kProbeClassName = "TFormsProbePanel";

extern "C" {
typedef HWND (*ProbeCreateFn)();
typedef void (*ProbeShowFn)();
typedef int (*ProbeClicksFn)();
typedef const char* (*ProbeTitleFn)();
typedef HINSTANCE (*ProbeModuleFn)();
}
