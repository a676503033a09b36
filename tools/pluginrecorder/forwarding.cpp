#include "forwarding.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <zephyra/messagevalue.h>

#include "callguard/sehframe_gcc.h"
#include "sessionlog.h"

namespace recorder {

namespace {

// Calls into the plugin that have not returned; a callback to the host sets
// it to 0 for its own duration. One UI thread carries every call.
int g_pluginDepth = 0;

// The registration record comes first: the handler receives its address as
// the establisher frame.
struct WatchFrame {
    EXCEPTION_REGISTRATION_RECORD registration;
    const char* name;
    int depthBefore;
    bool told;
};

// The kit's failure carries its text (parameter 0, its length in 1),
// intact in the raiser's frame during this first pass.
std::string RaisedLine(const char* name, const EXCEPTION_RECORD& record) {
    bool carried = record.ExceptionCode == KIT_EXCEPTION_CODE && record.NumberParameters >= 2 && record.ExceptionInformation[0];
    return session::RaisedLine(name, record.ExceptionCode,
                               carried ? reinterpret_cast<const char*>(record.ExceptionInformation[0]) : nullptr,
                               carried ? record.ExceptionInformation[1] : 0);
}

EXCEPTION_DISPOSITION NTAPI WatchHandler(EXCEPTION_RECORD* record, PVOID establisher, CONTEXT*, PVOID) {
    WatchFrame* frame = reinterpret_cast<WatchFrame*>(establisher);
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) {
        // A guard above is unwinding through the recorder's frame: this call is over.
        g_pluginDepth = frame->depthBefore;
        return ExceptionContinueSearch;
    }
    if (!frame->told) {
        frame->told = true;
        try {
            WriteEvent(RaisedLine(frame->name, *record));
        } catch (...) {
        }
    }
    return ExceptionContinueSearch;
}

bool FloatingPointChanged(const probes::ProcessorState& before, const probes::ProcessorState& after) noexcept {
    return before.x87Control != after.x87Control || before.x87Status != after.x87Status ||
           before.x87InUse != after.x87InUse || before.mxcsr != after.mxcsr;
}

}  // namespace

bool PluginRunning() noexcept { return g_pluginDepth > 0; }

Forwarded Forward(const void* fn, const uint32_t* words, int count, const char* name, Side side, HandBack& back) noexcept {
    WatchFrame frame;
    frame.registration.Next = sehframe::ChainHead();
    frame.registration.Handler = &WatchHandler;
    frame.name = name;
    frame.depthBefore = g_pluginDepth;
    frame.told = false;
    g_pluginDepth = side == Side::Plugin ? g_pluginDepth + 1 : 0;
    sehframe::SetChainHead(&frame.registration);
    unsigned char found[probes::kStateImageBytes + 16];
    unsigned char* foundImage = probes::AlignedStateImage(found);
    probes::StateProbe probe = probes::ProbeStdcallStateWith(fn, words, count, back.registers, back.image(), foundImage,
                                                             probes::CalleeFloatingPoint::LeftLoaded);
    // The callee's x87 and SSE state is still loaded. When its words are the
    // ones this side had, it stays so up to the thunk's return, which hands
    // it on as it is: nothing the recorder runs for a call has a floating-point
    // instruction (its records are integer code; keep them so). Otherwise this
    // side's words come back for the recorder's own code (a record carries the
    // control word), and the thunk loads the callee's image.
    back.loadImage = FloatingPointChanged(probe.before, probe.after);
    if (back.loadImage) probes::LoadStateImage(foundImage);
    sehframe::SetChainHead(frame.registration.Next);
    g_pluginDepth = frame.depthBefore;
    back.registers[0] = probe.after.ebx;
    back.registers[1] = probe.after.esi;
    back.registers[2] = probe.after.edi;
    back.registers[3] = probe.after.ebp;
    back.flags = probe.after.directionFlag ? 0x400u : 0u;
    back.removed = static_cast<uint32_t>(probe.bytesRemoved);
    Forwarded result;
    result.returned.eax = probe.eax;
    result.returned.removed = back.removed;
    result.before = probe.before;
    result.after = probe.after;
    return result;
}

}  // namespace recorder
