// "Plugin laden" and "Plugin schließen" again and again in one tester window
// leave nothing of demoplugin.dll behind in the process.
#include "processwatch/processfootprint.h"
#include "testerwindow.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace testertests {

namespace {

using processwatch::CurrentProcessFootprint;
using processwatch::ProcessFootprint;

constexpr long kAllowedGrowth = 16 * 1024;

// One round through the tester's buttons; with `lifecycle` the panel is
// created, shown and destroyed in between. Every box is answered and then
// forgotten, so that the record does not grow with the cycles.
void LoadAndClose(TesterWindow& tester, bool lifecycle) {
    tester.LoadThroughDialog(BinPath("demoplugin.dll"));
    ASSERT_NE(tester.form().PluginHandle, nullptr);
    if (lifecycle) {
        tester.Click("btnDLLActivate");
        tester.Click("Button6");
        tester.Click("btnDLLDeactivate");
    }
    tester.Click("Button5");
    EXPECT_EQ(GetModuleHandleA("demoplugin.dll"), nullptr);
    tester.dialogs().Clear();
}

}  // namespace

TEST(PluginRelease, LoadingAndClosingThreeTimesLeavesNothingBehind) {
    TesterWindow tester;
    for (bool lifecycle : {false, true}) {
        SCOPED_TRACE(lifecycle ? "with create/show/destroy" : "load and close");
        // A round first: the file dialog and the panel's first windows settle
        // what the process keeps for good.
        LoadAndClose(tester, lifecycle);
        const ProcessFootprint before = CurrentProcessFootprint();
        for (int i = 0; i < 3; ++i) LoadAndClose(tester, lifecycle);
        const ProcessFootprint after = CurrentProcessFootprint();
        const long inUse = static_cast<long>(after.privateBytesInUse) - static_cast<long>(before.privateBytesInUse);
        std::printf("tester, %s: private bytes %+ld (in use %+ld) over 3 cycles\n",
                    lifecycle ? "with create/show/destroy" : "load and close",
                    static_cast<long>(after.privateBytes) - static_cast<long>(before.privateBytes), inUse);
        EXPECT_LE(inUse, kAllowedGrowth);
        // Handles are left out here: the open dialog itself opens and closes
        // some in every round (unload_test counts the plugin's exactly).
        EXPECT_EQ(after.nextFreeTlsSlot, before.nextFreeTlsSlot);
    }
}

}  // namespace testertests
