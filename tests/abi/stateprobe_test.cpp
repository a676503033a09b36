// The processor-state probe on callees that each break one rule: it sees
// exactly what was broken, and the caller gets its own state back (the next
// probed call finds what the first one found). A probed call inside a probed
// call that a platform exception leaves does not spoil the outer reading.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "callguard/guardedcall.h"
#include "probes/stateprobe.h"
#include "statefaults_gcc.h"

using probes::ProcessorState;
using probes::StateProbe;

// Each a stdcall function of no arguments that does nothing (Kept<name>)
// and then breaks the state as its fault says.
#define FAULTY_CALLEE(name, bytes, fault)          \
    extern "C" void __stdcall Kept##name() {}      \
    extern "C" void __stdcall name();              \
    STATE_FAULT_ENTRY(name, bytes, fault);

FAULTY_CALLEE(KeepsAll, 0, "")
FAULTY_CALLEE(ChangesEbx, 0, FAULT_CHANGES_EBX)
FAULTY_CALLEE(ChangesEsi, 0, FAULT_CHANGES_ESI)
FAULTY_CALLEE(ChangesEdi, 0, FAULT_CHANGES_EDI)
FAULTY_CALLEE(ChangesEbp, 0, FAULT_CHANGES_EBP)
FAULTY_CALLEE(SetsDirection, 0, FAULT_SETS_DIRECTION)
FAULTY_CALLEE(LoadsX87, 0, FAULT_LOADS_X87)
FAULTY_CALLEE(SetsX87Control, 0, FAULT_SETS_X87_CONTROL)
FAULTY_CALLEE(SetsMxcsr, 0, FAULT_SETS_MXCSR)
FAULTY_CALLEE(LeavesRecord, 0, FAULT_LEAVES_RECORD(probeTestRecord))

extern "C" {
EXCEPTION_DISPOSITION NTAPI PassOnInTest(EXCEPTION_RECORD*, PVOID, CONTEXT*, PVOID) { return ExceptionContinueSearch; }
EXCEPTION_REGISTRATION_RECORD probeTestRecord = {nullptr, &PassOnInTest};
}

namespace {

// The fields a case may change; every other must read as before.
enum Field { kEbx = 1, kEsi = 2, kEdi = 4, kEbp = 8, kDirection = 16, kChain = 32, kX87Stack = 64, kX87Control = 128, kMxcsr = 256 };

int ChangedFields(const ProcessorState& a, const ProcessorState& b) {
    return (a.ebx != b.ebx ? kEbx : 0) | (a.esi != b.esi ? kEsi : 0) | (a.edi != b.edi ? kEdi : 0) |
           (a.ebp != b.ebp ? kEbp : 0) | (a.directionFlag != b.directionFlag ? kDirection : 0) |
           (a.exceptionChain != b.exceptionChain ? kChain : 0) | (a.x87InUse != b.x87InUse ? kX87Stack : 0) |
           (a.x87Control != b.x87Control ? kX87Control : 0) | (a.mxcsr != b.mxcsr ? kMxcsr : 0);
}

StateProbe Probe(void (__stdcall *fn)()) { return probes::ProbeStdcallState(reinterpret_cast<const void*>(fn), nullptr, 0); }

}  // namespace

TEST(StateProbe, SeesExactlyWhatTheCalleeBrokeAndPutsItBack) {
    struct Case {
        const char* name;
        void (__stdcall *fn)();
        int changed;
    } cases[] = {
        {"keeps all", &KeepsAll, 0},
        {"EBX", &ChangesEbx, kEbx},
        {"ESI", &ChangesEsi, kEsi},
        {"EDI", &ChangesEdi, kEdi},
        {"EBP", &ChangesEbp, kEbp},
        {"direction flag", &SetsDirection, kDirection},
        {"x87 stack", &LoadsX87, kX87Stack},
        {"x87 control word", &SetsX87Control, kX87Control},
        {"MXCSR", &SetsMxcsr, kMxcsr},
        {"exception chain", &LeavesRecord, kChain},
    };
    for (const Case& c : cases) {
        StateProbe probe = Probe(c.fn);
        EXPECT_EQ(ChangedFields(probe.before, probe.after), c.changed) << c.name;
        EXPECT_EQ(probe.bytesRemoved, 0) << c.name;
        EXPECT_EQ(probe.after.esp, probe.before.esp) << c.name;
        StateProbe next = Probe(&KeepsAll);
        EXPECT_EQ(ChangedFields(probe.before, next.before), 0) << c.name << ": the caller's state was not put back";
        EXPECT_EQ(ChangedFields(next.before, next.after), 0) << c.name;
    }
    StateProbe kept = Probe(&KeepsAll);
    EXPECT_EQ(kept.before.ebx, probes::kSentinelEbx);
    EXPECT_EQ(kept.after.ebp, probes::kSentinelEbp);
    EXPECT_FALSE(kept.before.directionFlag);
    EXPECT_EQ(kept.before.x87InUse, 0);
}

// Called with no argument, it removes one: 4 bytes that were never pushed.
extern "C" void __stdcall KeptRemovesTooMuch(int) {}
extern "C" void __stdcall RemovesTooMuch(int);
STATE_FAULT_ENTRY(RemovesTooMuch, 4, "");

TEST(StateProbe, MeasuresTheBytesRemovedFromTheStack) {
    uint32_t words[5] = {1, 2, 3, 4, 5};
    StateProbe none = probes::ProbeStdcallState(reinterpret_cast<const void*>(&RemovesTooMuch), nullptr, 0);
    EXPECT_EQ(none.bytesRemoved, 4);
    EXPECT_EQ(none.after.esp, none.before.esp + 4);
    StateProbe five = probes::ProbeStdcallState(reinterpret_cast<const void*>(&KeepsAll), words, 5);
    EXPECT_EQ(five.bytesRemoved, 0);
    EXPECT_EQ(five.after.esp, five.before.esp - 20);
}

namespace {

// A callee that probes a call of its own, which fails under the guard: the
// guard resumes above the inner probe, which never reaches its end.
extern "C" void __stdcall ProbesAFailingCall() {
    callguard::CallFailure failure;
    probes::ProbeMark mark = probes::ProbesInProgress();
    bool returned = callguard::Guarded(
        [] { probes::ProbeState([] { RaiseException(0xE0001234, 0, 0, nullptr); }); }, failure);
    if (!returned) probes::ResumeProbesAt(mark);
}

}  // namespace

TEST(StateProbe, AFailedInnerProbeLeavesTheOuterReadingRight) {
    for (int i = 0; i < 3; ++i) {
        StateProbe outer = Probe(&ProbesAFailingCall);
        EXPECT_EQ(ChangedFields(outer.before, outer.after), 0);
        EXPECT_EQ(outer.after.ebx, probes::kSentinelEbx);
        EXPECT_EQ(outer.bytesRemoved, 0);
    }
    EXPECT_EQ(probes::ProbesInProgress(), nullptr);
}
