// Every library of the kit loaded and released 50 times in one process, with
// and without DLLCreate, DLLShow and DLLDestroy in each cycle: the process
// ends the run holding what it held at the start.
#include "dialogrecorder.h"
#include "callguard/guardedcall.h"
#include "loadedplugin.h"
#include "processwatch/processfootprint.h"

#include <zephyra/plugininterface.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace unloadtests {

namespace {

using namespace testsupport;
using callguard::CallFailure;
using callguard::Guarded;
using processwatch::CurrentProcessFootprint;
using processwatch::ProcessFootprint;

constexpr int kCycles = 50;
constexpr long kAllowedGrowth = 16 * 1024;
// The first cycle settles what the process keeps for good.
constexpr int kWarmUpCycles = 1;

struct Library {
    const char* fileName;
    bool lifecycle;  // DLLCreate, DLLShow and DLLDestroy are safe to call on it
    // Bytes that stay behind per load with the lifecycle. The first C++
    // exception in a load makes the thread runtime build the objects behind
    // some of its own static locks (a read-write lock, a condition variable,
    // mutexes, a few hundred bytes); those statics are never destroyed
    // and lie out of this library's reach.
    long lifecycleResidue = 0;
};

// Left out of the lifecycle: libraries without the entry points, a DLLCreate
// that removes the wrong number of argument bytes, a DLLShow that never
// returns, and a timer that calls back after DLLDestroy, into a library that
// is gone by then.
const Library kLibraries[] = {
    {"demoplugin.dll", true},         {"minimalplugin.dll", true},      {"cplugin.dll", true},
    {"outputplugin.dll", true},       {"formsprobe.dll", false},
    {"valuepeer_a.dll", false},       {"valuepeer_b.dll", false},       {"bench_emptycalls.dll", true},
    {"fx_recorder.dll", true},        {"fx_activate.dll", true},        {"fx_both.dll", true},
    {"fx_output.dll", true},          {"fx_nostart.dll", true},         {"fx_identify_null.dll", true},
    {"fx_identify_lower.dll", true},  {"fx_identify_blank.dll", true},  {"fx_raise.dll", true, 450},
    {"fx_foreign.dll", true},         {"fx_fault.dll", true},           {"fx_callbacks.dll", true},
    {"broken_none.dll", true},        {"broken_decorated.dll", true},   {"broken_miscased.dll", true},
    {"broken_cdecl.dll", true},       {"broken_argbytes.dll", false},   {"broken_bool.dll", true},
    {"broken_cppthrow.dll", true},    {"broken_keepstext.dll", true},   {"broken_lateback.dll", false},
    {"broken_hangs.dll", false},      {"broken_movingname.dll", true},
};

void PrintTo(const Library& library, std::ostream* out) { *out << library.fileName; }

// Each call guarded: some fixtures fail in every entry point on purpose.
void CreateShowDestroy(HMODULE module) {
    CallFailure ignored;
    if (auto create = ExportOf<DLLCreateFn>(module, "DLLCreate"))
        Guarded([&] { create(nullptr, nullptr, nullptr, nullptr, nullptr); }, ignored);
    if (auto show = ExportOf<DLLActionFn>(module, "DLLShow")) Guarded([&] { show(); }, ignored);
    if (auto destroy = ExportOf<DLLDestroyFn>(module, "DLLDestroy")) Guarded([&] { destroy(); }, ignored);
}

// `boxes` answers demoplugin's notices; they are forgotten after each
// cycle, so that the record does not grow with the cycles.
void LoadAndRelease(const std::string& path, bool withLifecycle, DialogRecorder& boxes) {
    const HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr) << path;
    if (withLifecycle) CreateShowDestroy(module);
    EXPECT_TRUE(FreeLibrary(module)) << path;
    boxes.Clear();
}

struct Growth {
    long privateBytes;
    long privateBytesInUse;
    long tlsSlots;
    long handles;
};

Growth CyclesGrowth(const std::string& path, bool withLifecycle, DialogRecorder& boxes) {
    for (int i = 0; i < kWarmUpCycles; ++i) LoadAndRelease(path, withLifecycle, boxes);
    const ProcessFootprint before = CurrentProcessFootprint();
    for (int i = 0; i < kCycles; ++i) LoadAndRelease(path, withLifecycle, boxes);
    const ProcessFootprint after = CurrentProcessFootprint();
    return {static_cast<long>(after.privateBytes) - static_cast<long>(before.privateBytes),
            static_cast<long>(after.privateBytesInUse) - static_cast<long>(before.privateBytesInUse),
            static_cast<long>(after.nextFreeTlsSlot) - static_cast<long>(before.nextFreeTlsSlot),
            static_cast<long>(after.nextHandle - before.nextHandle) / static_cast<long>(sizeof(void*))};
}

}  // namespace

// One test per library, so that ctest can run them in several entries side
// by side (cmake/KitTests.cmake); each library's cycles run in one process.
class EveryLibrary : public testing::TestWithParam<Library> {};

TEST_P(EveryLibrary, FiftyCyclesLeaveNothingBehind) {
    const Library& library = GetParam();
    DialogRecorder boxes;  // demoplugin's lifecycle notices
    for (bool withLifecycle : {false, true}) {
        if (withLifecycle && !library.lifecycle) continue;
        const std::string what = std::string(library.fileName) + (withLifecycle ? " with create/show/destroy" : "");
        SCOPED_TRACE(what);
        const Growth growth = CyclesGrowth(BesideTestExecutable(library.fileName), withLifecycle, boxes);
        std::printf("%-48s private bytes %+7ld (in use %+6ld), TLS slots %+ld, handles %+ld over %d cycles\n",
                    what.c_str(), growth.privateBytes, growth.privateBytesInUse, growth.tlsSlots, growth.handles,
                    kCycles);
        const long residue = withLifecycle ? library.lifecycleResidue * kCycles : 0;
        EXPECT_LE(growth.privateBytesInUse, kAllowedGrowth + residue);
        EXPECT_EQ(growth.tlsSlots, 0);
        EXPECT_EQ(growth.handles, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Unload, EveryLibrary, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<Library>& info) {
                             std::string name = info.param.fileName;
                             return name.substr(0, name.find('.'));
                         });

TEST(Unload, DemopluginShowsItsFourNoticesInEveryCycle) {
    // The lifecycle cycles above really run the panel: FormCreate, FormShow,
    // FormHide (DLLDestroy closes the shown panel), FormDestroy at unload.
    DialogRecorder boxes;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const HMODULE module = LoadLibraryA(LoadedPlugin::Path().c_str());
        ASSERT_NE(module, nullptr);
        CreateShowDestroy(module);
        FreeLibrary(module);
        std::vector<std::string> texts;
        for (const RecordedBox& box : boxes.Boxes()) texts.push_back(box.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"PluginSDK Programmplugin: FormCreate",
                                                   "PluginSDK Programmplugin: FormShow",
                                                   "PluginSDK Programmplugin: FormHide",
                                                   "PluginSDK Programmplugin: FormDestroy"}))
            << "cycle " << cycle;
        boxes.Clear();
    }
}

TEST(Unload, ALibraryLoadedAThousandTimesStillLoads) {
    // The process has 1088 thread-local storage slots; a library that kept
    // one per load ended its host after about a thousand loads.
    const std::string path = BesideTestExecutable("fx_recorder.dll");
    DialogRecorder boxes;
    for (int i = 0; i < 1100; ++i) {
        LoadAndRelease(path, false, boxes);
        if (HasFatalFailure()) FAIL() << "load " << i + 1;
    }
}

}  // namespace unloadtests
