// The fourteen entry points as the host calls them: thunks (thunks_gcc.h)
// into ForwardEntry, which has the call written, forwards the host's
// argument words to the real plugin's entry point and has the return
// written, and a line for each rule of the processor state it broke. A host
// sees the real plugin's export table (exporttable.h).
#include <cstring>

#include "forwarding.h"
#include "forwardedcallbacks.h"
#include "realplugin.h"
#include "sessionfile/sessionlines.h"
#include "sessionlog.h"
#include "thunks_gcc.h"
#include "userwork.h"

namespace recorder {

using namespace session;

// A call that reaches nothing: the caller's state comes back as it was.
static void __stdcall NothingToCall() {}

// Nothing that owns memory lives in this frame across the plugin's call: a
// platform exception from the plugin unwinds through it without destructors.
extern "C" uint32_t RecorderForwardEntry(int entry, const uint32_t* args, HandBack* back) noexcept {
    const EntryInfo& info = Entry(entry);
    uint32_t words[9] = {};
    std::memcpy(words, args, static_cast<size_t>(info.words) * 4);
    ForgetPendingTurn();
    if (entry == kDLLSendData)
        WriteSendData(words);
    else
        WriteEvent(EntryCallLine(entry, words));
    if (entry == kDLLCreate || entry == kDLLActivate) HandOverCallbacks(words);
    if (Real().entries[entry] == nullptr) {  // not the plugin's: only a kept address finds it
        Forward(reinterpret_cast<const void*>(&NothingToCall), nullptr, 0, info.name, Side::Plugin, *back);
        back->removed = static_cast<uint32_t>(info.words) * 4;
        return 0;
    }
    Forwarded forwarded = Forward(Real().entries[entry], words, info.words, info.name, Side::Plugin, *back);
    std::vector<std::string> broke = BrokeLines(info.name, forwarded.before, forwarded.after);
    // The common return, nothing to say but that it came back, costs one byte.
    if (info.result == Result::NONE && broke.empty() &&
        forwarded.returned.removed == static_cast<uint32_t>(info.words) * 4) {
        WriteBareBack(entry);
        return forwarded.returned.eax;
    }
    // Lines of text run library code: whatever it does to the floating-point
    // state, the thunk loads the image of the state the plugin left.
    back->loadImage = 1;
    WriteEvent(EntryBackLine(entry, forwarded.returned));
    for (const std::string& line : broke) WriteEvent(line);
    return forwarded.returned.eax;
}

// One thunk per row of the table: its stdcall symbol and its index.
#define RECORDER_ENTRY_THUNK(name, bytes, index)                   \
    static_assert(k##name == index, "the thunk's index is the row's"); \
    RECORDER_THUNK("_" #name "@" #bytes, "_RecorderForwardEntry", index);

RECORDER_ENTRY_THUNK(DLLCreate, 20, 0)
RECORDER_ENTRY_THUNK(DLLStart, 0, 1)
RECORDER_ENTRY_THUNK(DLLDestroy, 0, 2)
RECORDER_ENTRY_THUNK(DLLIdentify, 0, 3)
RECORDER_ENTRY_THUNK(DLLGetVersion, 0, 4)
RECORDER_ENTRY_THUNK(DLLGetName, 0, 5)
RECORDER_ENTRY_THUNK(DLLConfigure, 0, 6)
RECORDER_ENTRY_THUNK(DLLShow, 0, 7)
RECORDER_ENTRY_THUNK(DLLAbout, 0, 8)
RECORDER_ENTRY_THUNK(DLLSendData, 20, 9)
RECORDER_ENTRY_THUNK(DLLIsSending, 0, 10)
RECORDER_ENTRY_THUNK(DLLSendMessage, 36, 11)
RECORDER_ENTRY_THUNK(DLLActivate, 20, 12)
RECORDER_ENTRY_THUNK(DLLDeactivate, 0, 13)

static_assert(kEntryCount == 14, "a thunk for every entry point");

}  // namespace recorder
