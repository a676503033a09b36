#include "recordinghost.h"

#include <cstdio>

#include <zephyra/boundary.hpp>
#include "plugincheck/contract/hostmessages.h"

namespace plugincheck {

namespace {

RecordingHost* active = nullptr;
std::function<void(const std::string&)> decodedSink;

// " on thread 0x0124, not the host's 0x0120" for a callback made off the host's thread.
std::string ThreadNote() {
    RecordingHost* host = RecordingHost::Active();
    DWORD thread = GetCurrentThreadId();
    if (host == nullptr || thread == host->thread()) return {};
    char note[64];
    std::snprintf(note, sizeof note, " on thread 0x%04lX, not the host's 0x%04lX", static_cast<unsigned long>(thread),
                  static_cast<unsigned long>(host->thread()));
    return note;
}

// Every callback runs its body at the boundary, as a real host's do: a C++
// failure in the checker's own code leaves as a platform exception that the
// plugin's frames can pass on, never as a C++ exception into them.
// `arguments` builds the decoded argument list, only when someone listens.
template <class Arguments, class Body>
void AtHostBoundary(const char* callback, bool isMessage, Arguments&& arguments, Body&& body) {
    zephyra::AtBoundary([&] {
        if (RecordingHost::Decoding())
            RecordingHost::TellDecoded(std::string(callback) + "(" + arguments() + ")" + ThreadNote());
        if (RecordingHost* host = RecordingHost::Active()) host->Note(callback, isMessage);
        body();
    });
}

std::string Numbers(std::initializer_list<int> numbers) {
    std::string list;
    for (int n : numbers) list += (list.empty() ? "" : ", ") + std::to_string(n);
    return list;
}

void KIT_CALL SetDLLValues(int address, int start, int end, int fade, int delay) {
    AtHostBoundary("CallbackSetDLLValues", false, [&] { return Numbers({address, start, end, fade, delay}); }, [] {});
}
void KIT_CALL GetDLLValueEvent(int address, int value) {
    AtHostBoundary("CallbackGetDLLValueEvent", false, [&] { return Numbers({address, value}); }, [] {});
}
void KIT_CALL GetDLLNames(int address, const char* name) {
    AtHostBoundary("CallbackGetDLLNames", false,
                   [&] { return Numbers({address}) + (name ? ", \"" + std::string(name) + "\"" : ", null"); }, [] {});
}
// A plausible channel value: the middle of every default range.
int KIT_CALL SetDLLValue(int address) {
    AtHostBoundary("CallbackSetDLLValue", false, [&] { return Numbers({address}); }, [] {});
    return 128;
}
// The values stay the plugin's: this host keeps nothing, so it takes no reference.
void KIT_CALL SendMessageToHost(KitMsgSlot msg, KitValue data1, KitValue data2) {
    AtHostBoundary(
        "CallbackSendMessage", true,
        [&] { return MessageName(msg) + ", " + DescribeValue(data1) + ", " + DescribeValue(data2); },
        [&] {
            // A message from another thread is the off-thread row's; the
            // judges of what was sent keep their lists on the host's thread.
            if (RecordingHost* host = RecordingHost::Active())
                if (host->onMessage && GetCurrentThreadId() == host->thread()) host->onMessage(msg, data1, data2);
        });
}

}  // namespace

RecordingHost::RecordingHost() : thread_(GetCurrentThreadId()) { active = this; }
RecordingHost::~RecordingHost() { active = nullptr; }
RecordingHost* RecordingHost::Active() noexcept { return active; }
void RecordingHost::SetDecodedSink(std::function<void(const std::string&)> sink) { decodedSink = std::move(sink); }
bool RecordingHost::Decoding() noexcept { return static_cast<bool>(decodedSink); }
void RecordingHost::TellDecoded(const std::string& call) { decodedSink(call); }

HostCallbacks RecordingHost::Callbacks() noexcept {
    return HostCallbacks{&SetDLLValues, &GetDLLValueEvent, &GetDLLNames, &SetDLLValue, &SendMessageToHost};
}

std::vector<std::string> RecordingHost::offThread() const {
    std::lock_guard<std::mutex> hold(lock_);
    return offThread_;
}

void RecordingHost::Note(const char* callback, bool isMessage) {
    std::unique_lock<std::mutex> hold(lock_);
    std::string note = ThreadNote();
    const bool first = !note.empty() && offThread_.empty();
    if (!note.empty() && offThread_.size() < 100) offThread_.push_back(callback + note);
    hold.unlock();
    if (first && onFirstOffThread) onFirstOffThread(callback + note);
    ++calls_;
    if (isMessage) ++messages_;
    if (destroyed_ && afterDestroy_.size() < 1000) afterDestroy_.push_back(callback);
    if (onCallback) onCallback(callback);
    // Only the host's thread is failed on purpose: a platform exception on a
    // plugin's thread would end the process, which is no answer a host gives.
    if (toFail_ > 0 && note.empty()) {
        --toFail_;
        ++failed_;
        throw std::runtime_error(std::string("the checker's ") + callback + " fails on purpose");
    }
}

}  // namespace plugincheck
