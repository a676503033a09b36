// Group "unload": loading and releasing the same library many times (a host
// that scans its plugin folder, a user who loads and closes all day) must
// leave the process's memory as it was.
#include "groupstate.h"
#include "processfacts.h"

namespace plugincheck {

namespace {

constexpr int kWarmUpCycles = 1;
constexpr int kMeasuredCycles = 20;
constexpr long long kAllowedGrowth = 16 * 1024;  // page-granular noise of the loader, well below one leaked block a load

using UnloadState = GroupState;

bool LoadUnloadCycles(UnloadState& s, int cycles) {
    for (int i = 0; i < cycles; ++i) {
        if (!LoadAnnounced(s.library, s.options.plugin, s.loadError)) return false;
        UnloadAnnounced(s.library);
    }
    return true;
}

Verdict LoadUnloadFlat(UnloadState& s) {
    if (!LoadUnloadCycles(s, kWarmUpCycles)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    long long before = static_cast<long long>(CommittedPrivateBytes());
    if (!LoadUnloadCycles(s, kMeasuredCycles)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    long long growth = static_cast<long long>(CommittedPrivateBytes()) - before;
    std::string figure = std::to_string(growth) + " bytes over " + std::to_string(kMeasuredCycles) +
                         " load/unload cycles after " + std::to_string(kWarmUpCycles) + " warm-up, " +
                         std::to_string(growth / kMeasuredCycles) + " per cycle";
    if (growth > kAllowedGrowth)
        return MakeVerdict(CheckStatus::Fail,
                           "each LoadLibrary/FreeLibrary leaves about " + std::to_string(growth / kMeasuredCycles) +
                               " bytes of private memory behind: release at DLL_PROCESS_DETACH (lpReserved null) "
                               "what loading allocates (static objects, a private heap, runtime state)",
                           figure);
    return MakeVerdict(CheckStatus::Pass, "private memory flat within " + std::to_string(kAllowedGrowth / 1024) + " KB",
                       figure);
}

constexpr CheckRow<UnloadState> kRows[] = {
    {"load-unload-flat", "private memory stays flat over repeated LoadLibrary/FreeLibrary cycles of the plugin", "",
     &LoadUnloadFlat},
};

}  // namespace

const CheckGroup& UnloadGroup() {
    static const CheckGroup group = MakeGroup("unload", kRows, &RunGroupRows<UnloadState, std::size(kRows), kRows>);
    return group;
}

}  // namespace plugincheck
