#include "recordinghost.h"

namespace {

RecordingHost* active = nullptr;

void Note(const char* callback, bool isMessage = false) {
    if (RecordingHost* host = RecordingHost::Active()) host->Note(callback, isMessage);
}

void KIT_CALL SetDLLValues(int, int, int, int, int) { Note("CallbackSetDLLValues"); }
void KIT_CALL GetDLLValueEvent(int, int) { Note("CallbackGetDLLValueEvent"); }
void KIT_CALL GetDLLNames(int, const char*) { Note("CallbackGetDLLNames"); }
// A plausible channel value: the middle of every default range.
int KIT_CALL SetDLLValue(int) {
    Note("CallbackSetDLLValue");
    return 128;
}
// The values stay the plugin's: this host keeps nothing, so it takes no reference.
void KIT_CALL SendMessageToHost(KitMsgSlot, KitValue, KitValue) { Note("CallbackSendMessage", true); }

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
}
