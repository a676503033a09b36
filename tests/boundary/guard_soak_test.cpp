// A thousand failures in a row must cost nothing: the stack, the exception
// chain and the heaps are where they were after the first round.
#include "fixture_library.h"
#include "guard_support.h"
#include "probes/stackprobe.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace boundarytests {

namespace {

constexpr int kRounds = 1000;

struct Level {
    uint32_t stackInside = 0;  // ESP inside the guarded call
    uint32_t stackAfter = 0;   // ESP right after it
    uintptr_t chain = 0;
};

// One guarded failing call; returns the levels it saw.
Level FailOnce(const std::function<void()>& action, callguard::CallFailure& failure) {
    Level level;
    bool ok = callguard::Guarded(
        [&] {
            level.stackInside = probes::CurrentStackPointer();
            action();
        },
        failure);
    level.stackAfter = probes::CurrentStackPointer();
    level.chain = ChainHeadAddress();
    EXPECT_FALSE(ok);
    return level;
}

void ExpectNoGrowth(const char* name, const std::function<void()>& action) {
    SCOPED_TRACE(name);
    callguard::CallFailure failure;
    Level first = FailOnce(action, failure);  // warm-up: first-use allocations
    FailOnce(action, failure);
    size_t heapBefore = HeapBusyBytes();
    for (int round = 0; round < kRounds; ++round) {
        Level level = FailOnce(action, failure);
        if (level.stackInside != first.stackInside || level.stackAfter != first.stackAfter ||
            level.chain != first.chain) {
            ADD_FAILURE() << "round " << round << ": ESP inside " << std::hex << level.stackInside << " (was "
                          << first.stackInside << "), after " << level.stackAfter << " (was " << first.stackAfter
                          << "), FS:[0] " << level.chain << " (was " << first.chain << ")";
            return;
        }
    }
    size_t heapAfter = HeapBusyBytes();
    // Any leak per failure, however small, adds up to more than a byte each.
    EXPECT_LT(heapAfter, heapBefore + kRounds) << "heap grew by " << (heapAfter - heapBefore) << " bytes";
}

DLLActionFn g_innerEntry = nullptr;

// A host callback that guards a failing plugin call, then fails itself.
int KIT_CALL NestedCallback(int) {
    zephyra::AtBoundary([] {
        callguard::CallFailure inner;
        callguard::Guarded(g_innerEntry, inner);
        throw std::runtime_error("Rückruf: " + inner.text);
    });
    return 0;
}

TEST(GuardSoak, AThousandFailuresOfEachKindLeaveNoTrace) {
    FixtureLibrary raising("fx_raise.dll");
    FixtureLibrary foreign("fx_foreign.dll");
    FixtureLibrary fault("fx_fault.dll");
    FixtureLibrary callbacks("fx_recorder.dll");
    strcpy(raising.record().failText, "Ein Fehlertext, der länger ist als ein kurzer Puffer");
    auto raisingShow = raising.Export<DLLActionFn>("DLLShow");
    auto foreignShow = foreign.Export<DLLActionFn>("DLLShow");
    auto faultShow = fault.Export<DLLActionFn>("DLLShow");
    g_innerEntry = raisingShow;
    callbacks.Export<DLLCreateFn>("DLLCreate")(nullptr, nullptr, nullptr, &NestedCallback, nullptr);

    const std::string longText(200, 'L');
    ExpectNoGrowth("ours from a C++ exception, here", [&] { zephyra::AtBoundary([&] { throw std::runtime_error(longText); }); });
    ExpectNoGrowth("ours from a C++ exception in a plugin", [&] { raisingShow(); });
    ExpectNoGrowth("foreign code in a plugin", [&] { foreignShow(); });
    ExpectNoGrowth("write fault in a plugin", [&] { faultShow(); });
    ExpectNoGrowth("read fault here", [] { ReadFrom(0x8); });
    ExpectNoGrowth("nested through a host callback", [&] { callbacks.CallHostCallbacks(); });
}

}  // namespace

}  // namespace boundarytests
