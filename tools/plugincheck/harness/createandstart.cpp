#include "createandstart.h"

#include "callimages.h"

namespace plugincheck {

std::string CreateAndStart(PluginLibrary& library, CallLog& log, RecordingHost& host) {
    Entry create = library.CreateEntry();
    if (!library.Has(create)) return "neither DLLCreate nor DLLActivate is exported";
    host.SetDestroyed(false);
    CallOutcome created = log.Call(library, create, CreateArgs(RecordingHost::Callbacks()), InfoOf(create).name);
    if (!created.returned) return FailedCall(InfoOf(create).name, created);
    if (library.Has(Entry::DLLStart)) {
        CallOutcome started = log.Call(library, Entry::DLLStart);
        if (!started.returned) return FailedCall(InfoOf(Entry::DLLStart).name, started);
    }
    return {};
}

std::string DestroyAndForget(PluginLibrary& library, CallLog& log, RecordingHost& host) {
    Entry destroy = library.DestroyEntry();
    if (!library.Has(destroy)) return "neither DLLDestroy nor DLLDeactivate is exported";
    CallOutcome outcome = log.Call(library, destroy);
    host.SetDestroyed(true);
    return outcome.returned ? std::string() : FailedCall(InfoOf(destroy).name, outcome);
}

}  // namespace plugincheck
