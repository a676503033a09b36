#include "groupchild.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <optional>

#include "plugincheck/desktop/boxwatch.h"
#include "plugincheck/catalogue/checkcatalogue.h"
#include "pereader/peimage.h"
#include "plugincheck/harness/cominits.h"
#include "plugincheck/harness/hostfocus.h"
#include "plugincheck/harness/hosthandles.h"
#include "plugincheck/harness/hostwindow.h"
#include "plugincheck/harness/loaderwatch.h"
#include "plugincheck/harness/recordinghost.h"
#include "plugincheck/harness/statewatch.h"
#include "outputring.h"

namespace plugincheck {

namespace {

// A fault outside the guarded calls (in the checker's own code, or on a
// thread the plugin started) ends the child at once, with its code, instead
// of opening the platform's crash dialog.
LONG WINAPI EndOnUnhandledFault(EXCEPTION_POINTERS* pointers) {
    char line[96];
    int length = std::snprintf(line, sizeof line, "unhandled exception 0x%08lX at %p\n",
                               static_cast<unsigned long>(pointers->ExceptionRecord->ExceptionCode),
                               pointers->ExceptionRecord->ExceptionAddress);
    WriteOutput(line, static_cast<size_t>(length));
    TerminateProcess(GetCurrentProcess(), pointers->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// A host has the common controls loaded before it loads a plugin (one built
// with a VCL toolchain links them, as plugintester does): a plugin that
// imports them binds to that copy, and its FreeLibrary does not unload them
// and its next LoadLibrary load them again, every cycle. Loaded only for
// such a plugin: for the others they would only lengthen each child's start.
void LoadCommonControlsFirst(const std::string& plugin) {
    pereader::PeFacts facts;
    std::string error;
    if (!pereader::ReadPeFile(plugin, facts, error)) return;
    for (const std::string& dll : facts.importedDlls)
        if (_stricmp(dll.c_str(), "comctl32.dll") == 0) LoadLibraryA("comctl32.dll");
}

// A host built with a VCL toolchain has its thread in a single-threaded COM
// apartment before it loads a plugin; a plugin that uninitialises it, or
// trades it for another, takes the host's COM away (hostrules.h).
void InitialiseHostApartment() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    WatchComInitialisations();
}

// What else a host holds before it loads a plugin: its handles and its main
// window. The window has had the focus once, as a host's has before the
// load, so the system's input method has set itself up on the thread (it
// initialises COM there once more) before the first look, not in the
// plugin's first call that shows a window; the focus is given up again.
void SetUpHostsOwn() {
    OpenHostHandles();
    MakeHostMainWindow();
    if (HWND window = HostMainWindow()) {
        SetFocus(window);
        SetFocus(nullptr);
    }
    WatchHostFocus();
}

using ChildRun = void (*)(const ChildOptions&);

struct NamedRun {
    const char* name;
    ChildRun run;
    bool watchesBoxes;  // the run records the plugin's boxes itself (one watch a thread)
};

constexpr NamedRun kOtherRuns[] = {{kSoakRun, &RunSoakGroup, false},
                                   {kEntryCostsRun, &RunEntryCostsGroup, false},
                                   {kSessionReplayRun, &RunSessionReplayGroup, true}};

// The run of a check group or of one of the other runs; a null run for a name that is neither.
NamedRun FindChildRun(const std::string& name) {
    if (const CheckGroup* group = FindGroup(name)) return {group->name, group->runInChild, false};
    for (const NamedRun& other : kOtherRuns)
        if (name == other.name) return other;
    return {nullptr, nullptr, false};
}

}  // namespace

void RunGroupChildAndExit(const ChildOptions& options) {
    // Without a ring (a child started by hand) the lines go to standard output.
    if (!options.outputRing.empty() && !AttachOutputRing(options.outputRing)) {
        std::fprintf(stderr, "plugincheck: the output ring %s cannot be attached\n", options.outputRing.c_str());
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 2);
    }
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&EndOnUnhandledFault);
    LoadCommonControlsFirst(options.plugin);
    InitialiseHostApartment();
    SetUpHostsOwn();
    StartLoaderWatch();
    UINT exitCode = 2;
    {
        const NamedRun run = FindChildRun(options.run);
        std::optional<BoxWatch> boxes;
        if (!run.watchesBoxes) boxes.emplace([](const ClosedBox& box) { EmitBox(box); }, [] { EmitBoxGone(); });
        if (options.verbose) RecordingHost::SetDecodedSink(&EmitCallback);
        StateWatch::SetFirstBreachSink(&EmitStateNote);
        HostWatch::SetFirstBreachSink(&EmitStateNote);
        HostWatch::Begin();  // the host as it set itself up, before the plugin's first call
        if (run.run != nullptr) {
            run.run(options);
            EmitDone();
            exitCode = 0;
        }
    }
    // No process-detach for a library still loaded: the groups that check
    // unloading do it themselves, while they watch.
    TerminateProcess(GetCurrentProcess(), exitCode);
    for (;;) {
    }
}

}  // namespace plugincheck
