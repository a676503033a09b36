#include "forwardedcallbacks.h"

#include "forwarding.h"
#include "sessionfile/sessionlines.h"
#include "sessionlog.h"
#include "thunks_gcc.h"
#include "userwork.h"

namespace recorder {

using namespace session;

namespace {

const void* g_host[5] = {};

}  // namespace

// Nothing that owns memory lives in this frame across the host's call: a
// platform exception from the host unwinds through it without destructors.
extern "C" uint32_t RecorderForwardCallback(int callback, const uint32_t* args, HandBack* back) noexcept {
    WritePendingTurn();
    WriteEvent(CallbackLine(callback, args));
    Forwarded forwarded = Forward(g_host[callback], args, CallbackWords(callback), CallbackName(callback), Side::Host, *back);
    back->loadImage = 1;  // the answer is a line of text, written by library code
    WriteEvent(AnswerLine(callback, forwarded.returned));
    return forwarded.returned.eax;
}

extern "C" void RecorderCallback0();
extern "C" void RecorderCallback1();
extern "C" void RecorderCallback2();
extern "C" void RecorderCallback3();
extern "C" void RecorderCallback4();
RECORDER_THUNK("_RecorderCallback0", "_RecorderForwardCallback", 0);
RECORDER_THUNK("_RecorderCallback1", "_RecorderForwardCallback", 1);
RECORDER_THUNK("_RecorderCallback2", "_RecorderForwardCallback", 2);
RECORDER_THUNK("_RecorderCallback3", "_RecorderForwardCallback", 3);
RECORDER_THUNK("_RecorderCallback4", "_RecorderForwardCallback", 4);

void HandOverCallbacks(uint32_t* words) noexcept {
    void (*const own[5])() = {&RecorderCallback0, &RecorderCallback1, &RecorderCallback2, &RecorderCallback3,
                              &RecorderCallback4};
    for (int i = 0; i < 5; ++i) {
        g_host[i] = reinterpret_cast<const void*>(words[i]);
        if (words[i]) words[i] = reinterpret_cast<uint32_t>(own[i]);
    }
}

}  // namespace recorder
