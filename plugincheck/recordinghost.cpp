#include "recordinghost.h"

#include "boundary.h"

namespace plugincheck {

namespace {

RecordingHost* active = nullptr;

// Every callback runs its body at the boundary, as a real host's do: a C++
// failure in the checker's own code leaves as a platform exception that the
// plugin's frames can pass on, never as a C++ exception into them.
template <class Body>
void AtHostBoundary(const char* callback, bool isMessage, Body&& body) {
    AtBoundary([&] {
        if (RecordingHost* host = RecordingHost::Active()) host->Note(callback, isMessage);
        body();
    });
}

void KIT_CALL SetDLLValues(int, int, int, int, int) { AtHostBoundary("CallbackSetDLLValues", false, [] {}); }
void KIT_CALL GetDLLValueEvent(int, int) { AtHostBoundary("CallbackGetDLLValueEvent", false, [] {}); }
void KIT_CALL GetDLLNames(int, const char*) { AtHostBoundary("CallbackGetDLLNames", false, [] {}); }
// A plausible channel value: the middle of every default range.
int KIT_CALL SetDLLValue(int) {
    AtHostBoundary("CallbackSetDLLValue", false, [] {});
    return 128;
}
// The values stay the plugin's: this host keeps nothing, so it takes no reference.
void KIT_CALL SendMessageToHost(KitMsgSlot msg, KitValue data1, KitValue data2) {
    AtHostBoundary("CallbackSendMessage", true, [&] {
        if (RecordingHost* host = RecordingHost::Active())
            if (host->onMessage) host->onMessage(msg, data1, data2);
    });
}

}  // namespace

RecordingHost::RecordingHost() { active = this; }
RecordingHost::~RecordingHost() { active = nullptr; }
RecordingHost* RecordingHost::Active() noexcept { return active; }

HostCallbacks RecordingHost::Callbacks() noexcept {
    return HostCallbacks{&SetDLLValues, &GetDLLValueEvent, &GetDLLNames, &SetDLLValue, &SendMessageToHost};
}

void RecordingHost::Note(const char* callback, bool isMessage) {
    ++calls_;
    if (isMessage) ++messages_;
    if (destroyed_ && afterDestroy_.size() < 1000) afterDestroy_.push_back(callback);
    if (onCallback) onCallback(callback);
    if (toFail_ > 0) {
        --toFail_;
        ++failed_;
        throw std::runtime_error(std::string("the checker's ") + callback + " fails on purpose");
    }
}

}  // namespace plugincheck
