// The processor-state probe: calls a function as a stdcall caller does, with
// sentinel values in the registers the callee must keep, and tells the state
// the callee left (before this side restores anything) beside the state it
// found: EBX, ESI, EDI, EBP, ESP and the argument bytes removed, the
// direction flag, the exception chain at FS:[0], the x87 control, status and
// tag words and MXCSR, and which words of the caller's stack just above the
// arguments it wrote (a canary there, stateprobe_gcc.h). Afterwards the caller's registers, stack, chain,
// direction flag and floating-point state are put back, so whatever the
// callee broke, the caller goes on as before and can judge it (a caller that
// hands the callee's floating-point state on may have that left loaded).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "stateprobe_gcc.h"

namespace probes {

struct ProcessorState {
    uint32_t ebx, esi, edi, ebp, esp;
    bool directionFlag;
    uint32_t exceptionChain;  // FS:[0], the head of the thread's registration records
    uint16_t x87Control;
    uint16_t x87Status;
    uint8_t x87InUse;  // one bit per x87 register holding a value (the abridged tag word)
    uint32_t mxcsr;
    // One bit per word of the caller's stack just above the arguments (bit 0
    // the lowest) that no longer holds the canary; always 0 before the call.
    uint16_t aboveArgumentsWritten;
};
static_assert(stateprobe_gcc::kGapWords <= 16, "one bit a word of the gap");

struct StateProbe {
    ProcessorState before;  // EBX .. EBP: as loaded for the call; ESP: before the arguments were pushed
    ProcessorState after;   // as the callee left it
    int bytesRemoved;       // what the callee took off the stack; stdcall: 4 per word
    uint32_t eax;
};

// What the probe loads into the registers the callee must keep: no address a
// callee could use, and none it would come up with by chance.
constexpr uint32_t kSentinelEbx = 0x5EB05EB0, kSentinelEsi = 0x5E515E51, kSentinelEdi = 0x5ED15ED1,
                   kSentinelEbp = 0x5EB95EB9;

namespace stateprobe_detail {

constexpr uint32_t kDirectionFlag = 0x400;

// `image` is the FXSAVE image: control word at 0, status at 2, abridged tag
// at 4, MXCSR at 24.
inline ProcessorState StateOf(const uint32_t (&registers)[5], uint32_t flags, uint32_t chain,
                              const unsigned char* image) noexcept {
    ProcessorState state = {};
    state.ebx = registers[0];
    state.esi = registers[1];
    state.edi = registers[2];
    state.ebp = registers[3];
    state.esp = registers[4];
    state.directionFlag = (flags & kDirectionFlag) != 0;
    state.exceptionChain = chain;
    std::memcpy(&state.x87Control, image + 0, 2);
    std::memcpy(&state.x87Status, image + 2, 2);
    state.x87InUse = image[4];
    std::memcpy(&state.mxcsr, image + 24, 4);
    return state;
}

// The words of the gap that lost the canary, except the two the probe itself
// parks below the callee's ESP on its return (which lie in the gap when the
// callee removed more bytes than were pushed: a breach of its own rule).
inline uint16_t WrittenAboveArguments(const stateprobe_gcc::Frame& frame, const uint32_t* gapAfter) noexcept {
    uint16_t written = 0;
    for (int i = 0; i < stateprobe_gcc::kGapWords; ++i) {
        uint32_t address = frame.callerEsp + 4u * static_cast<uint32_t>(i);
        bool parked = address >= frame.esp - 8u && address < frame.esp;
        if (!parked && gapAfter[i] != stateprobe_gcc::kCanary) written = static_cast<uint16_t>(written | (1u << i));
    }
    return written;
}

}  // namespace stateprobe_detail

// The FXSAVE image of the x87 and SSE state: 512 bytes on a 16-byte boundary.
constexpr int kStateImageBytes = 512;
inline unsigned char* AlignedStateImage(unsigned char* room) noexcept {
    return reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(room) + 15) & ~uintptr_t(15));
}

// What the probe does with the x87 and SSE state the callee left: put this
// side's back (a caller with floating-point code of its own), or leave the
// callee's loaded for a caller that hands it on and runs no floating-point
// instruction before it has (LoadStateImage puts this side's back when it must).
enum class CalleeFloatingPoint { Replaced, LeftLoaded };

// Calls `fn` with `count` words, words[0] being the first argument (lowest
// address), and EBX, ESI, EDI and EBP loaded with `registers` (in that
// order). `afterImage` and `beforeImage`, when given (kStateImageBytes,
// 16-byte aligned), receive the x87 and SSE state as the callee left it and
// as it found it, for a caller that hands that state on.
inline StateProbe ProbeStdcallStateWith(const void* fn, const uint32_t* words, int count, const uint32_t (&registers)[4],
                                        unsigned char* afterImage, unsigned char* beforeImage = nullptr,
                                        CalleeFloatingPoint left = CalleeFloatingPoint::Replaced) noexcept {
    unsigned char images[2][kStateImageBytes + 16];  // each with room to start on a 16-byte boundary
    stateprobe_gcc::Frame frame = {};
    frame.fn = fn;
    frame.words = words;
    frame.count = static_cast<uint32_t>(count);
    for (int i = 0; i < 4; ++i) frame.sentinel[i] = registers[i];
    frame.fxBefore = beforeImage ? beforeImage : AlignedStateImage(images[0]);
    frame.fxAfter = afterImage ? afterImage : AlignedStateImage(images[1]);
    uint32_t gapAfter[stateprobe_gcc::kGapWords];
    frame.gapAfter = gapAfter;
    frame.restoreFloatingPoint = left == CalleeFloatingPoint::Replaced;
    stateprobe_gcc::Call(frame);

    StateProbe probe = {};
    const uint32_t before[5] = {registers[0], registers[1], registers[2], registers[3], frame.callerEsp};
    const uint32_t after[5] = {frame.ebx, frame.esi, frame.edi, frame.ebp, frame.esp};
    probe.before = stateprobe_detail::StateOf(before, frame.flagsBefore, frame.chainBefore, frame.fxBefore);
    probe.after = stateprobe_detail::StateOf(after, frame.flagsAfter, frame.chainAfter, frame.fxAfter);
    probe.after.aboveArgumentsWritten = stateprobe_detail::WrittenAboveArguments(frame, gapAfter);
    probe.bytesRemoved = static_cast<int>(frame.esp - (frame.callerEsp - 4u * frame.count));
    probe.eax = frame.eax;
    return probe;
}

// Loads an image ProbeStdcallStateWith filled into the x87 and SSE state.
inline void LoadStateImage(const unsigned char* image) noexcept { stateprobe_gcc::LoadFloatingPoint(image); }

// The same with the sentinels in the registers the callee must keep.
inline StateProbe ProbeStdcallState(const void* fn, const uint32_t* words, int count) noexcept {
    const uint32_t sentinels[4] = {kSentinelEbx, kSentinelEsi, kSentinelEdi, kSentinelEbp};
    return ProbeStdcallStateWith(fn, words, count, sentinels, nullptr);
}

// Runs `f` as a probed call of one argument (its address): for calls into a
// plugin that go through this side's code, such as LoadLibrary (the plugin's
// DllMain) or a turn of the message loop (its window procedures).
template <class F>
StateProbe ProbeState(F&& f) noexcept {
    using Callable = std::remove_reference_t<F>;
    struct Trampoline {
        static void __stdcall Run(const void* p) { (*static_cast<Callable*>(const_cast<void*>(p)))(); }
    };
    const void* callable = std::addressof(f);
    uint32_t word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(callable));
    return ProbeStdcallState(reinterpret_cast<const void*>(&Trampoline::Run), &word, 1);
}

// A probed call that a platform exception left never reaches the probe's
// end, so its frame stays recorded as the innermost call in progress. A guard
// around probed calls takes this mark before and puts it back after a failure.
using ProbeMark = const void*;
inline ProbeMark ProbesInProgress() noexcept { return stateprobe_gcc::current; }
inline void ResumeProbesAt(ProbeMark mark) noexcept {
    stateprobe_gcc::current = static_cast<stateprobe_gcc::Frame*>(const_cast<void*>(mark));
}

}  // namespace probes
