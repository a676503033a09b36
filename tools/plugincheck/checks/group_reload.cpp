// Group "reload": a host that closes a plugin and opens it again in the same
// process. The library goes through create and destroy, unloads, loads again
// and must go through create and destroy once more.
#include "plugincheck/harness/createandstart.h"
#include "groupstate.h"
#include "plugincheck/harness/plugintexts.h"

namespace plugincheck {

namespace {

struct ReloadState : GroupState {
    explicit ReloadState(const ChildOptions& o) : GroupState(o) {}
    RecordingHost host;
};

// Create, start, destroy, unload: empty when each returned.
std::string OneRoad(ReloadState& s) {
    if (!LoadAnnounced(s.library, s.options.plugin, s.loadError)) return "loading: " + s.loadError;
    AskTexts(s.library, s.log);
    std::string problem = CreateAndStart(s.library, s.log, s.host);
    if (problem.empty()) problem = DestroyAndForget(s.library, s.log, s.host);
    UnloadAnnounced(s.library);
    return problem;
}

Verdict Reload(ReloadState& s) {
    std::string problem = OneRoad(s);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Skipped, "the first load did not get through: " + problem);
    problem = OneRoad(s);
    if (!problem.empty()) return MakeVerdict(CheckStatus::Fail, "after loading again: " + problem);
    return MakeVerdict(CheckStatus::Pass, "loaded, created, destroyed, unloaded, twice", "2 loads");
}

constexpr CheckRow<ReloadState> kReloadRows[] = {
    {"road-reload", "the library unloads, loads again and goes through create and destroy again",
     "a host closes a plugin and opens it again in the same process: what the first load left (a registered window "
     "class, a static flag, a kept handle) makes the second `DLLCreate` fail",
     "undo at `DLL_PROCESS_DETACH` what `DLLCreate` and the load did (`DestroyWindow`, `UnregisterClass`), "
     "and set static state afresh in `DLLCreate` instead of relying on its initial value",
     "", &Reload},
};

}  // namespace

const CheckGroup& ReloadGroup() { return GroupOfRows<kReloadRows>("reload"); }

}  // namespace plugincheck
