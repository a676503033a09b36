// Group "unload": loading and releasing the same library many times (a host
// that scans its plugin folder, a user who loads and closes all day) must
// leave the process's memory, TLS slots and handles as they were.
#include "groupstate.h"
#include "processwatch/processfootprint.h"

namespace plugincheck {

namespace {

constexpr int kWarmUpCycles = 1;
constexpr int kMeasuredCycles = 20;
// Bytes in use, to the byte: the allowance takes the loader's own noise,
// far below one block leaked a load over the cycles.
constexpr long long kAllowedGrowth = 16 * 1024;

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
    processwatch::ProcessFootprint before = processwatch::CurrentProcessFootprint();
    if (!LoadUnloadCycles(s, kMeasuredCycles)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    processwatch::ProcessFootprint after = processwatch::CurrentProcessFootprint();
    long long growth = static_cast<long long>(after.privateBytesInUse) - static_cast<long long>(before.privateBytesInUse);
    long long committed = static_cast<long long>(after.privateBytes) - static_cast<long long>(before.privateBytes);
    long long slots = static_cast<long long>(after.nextFreeTlsSlot) - static_cast<long long>(before.nextFreeTlsSlot);
    long long handles = (static_cast<long long>(after.nextHandle) - static_cast<long long>(before.nextHandle)) / 4;
    std::string figure = std::to_string(growth) + " bytes in use over " + std::to_string(kMeasuredCycles) +
                         " load/unload cycles after " + std::to_string(kWarmUpCycles) + " warm-up, " +
                         std::to_string(growth / kMeasuredCycles) + " per cycle (committed " + std::to_string(committed) +
                         "), TLS slots " + std::to_string(slots) + ", handles " + std::to_string(handles);
    std::string left;
    if (growth > kAllowedGrowth)
        AppendItem(left, "about " + std::to_string(growth / kMeasuredCycles) + " bytes of private memory");
    if (slots > 0) AppendItem(left, std::to_string(slots) + " TLS slot(s)", " and ");
    if (handles > 0) AppendItem(left, std::to_string(handles) + " handle(s)", " and ");
    // TLS slots and handles are what a statically linked C++ runtime keeps
    // per load; the kit's runtime gives them back from the DllMain it brings,
    // which a DllMain of the plugin's own replaces.
    const char* const runtimeCure =
        slots > 0 || handles > 0
            ? "; a C++ plugin with a DllMain of its own calls zephyra::ReleaseRuntimeAtUnload(reason, reserved) "
              "from it (<zephyra/runtimeunload.hpp>)"
            : "";
    if (!left.empty())
        return MakeVerdict(CheckStatus::Fail,
                           "LoadLibrary/FreeLibrary cycles leave " + left +
                               " behind: release at DLL_PROCESS_DETACH (lpReserved null) what loading allocates "
                               "(static objects, a private heap, runtime state, TLS slots, handles)" + runtimeCure,
                           figure);
    return MakeVerdict(CheckStatus::Pass,
                       "private memory in use flat within " + std::to_string(kAllowedGrowth / 1024) +
                           " KB, no TLS slot or handle left",
                       figure);
}

constexpr CheckRow<UnloadState> kUnloadRows[] = {
    {"load-unload-flat", "private memory stays flat over repeated LoadLibrary/FreeLibrary cycles of the plugin",
     "a host may load and unload a plugin many times in one process: what each load leaves (a statically linked "
     "C++ runtime's exception pool, TLS slots, handles) adds up until the host ends",
     "release at `DLL_PROCESS_DETACH` (`lpReserved` null) what loading allocates; a C++ plugin with a `DllMain` of "
     "its own calls `zephyra::ReleaseRuntimeAtUnload(reason, reserved)` from it (`<zephyra/runtimeunload.hpp>`)",
     "", &LoadUnloadFlat},
};

}  // namespace

const CheckGroup& UnloadGroup() { return GroupOfRows<kUnloadRows>("unload"); }

}  // namespace plugincheck
