// The five host callbacks the checker hands a plugin in DLLCreate. They count
// what they receive, note every call made after DLLDestroy has returned (a
// breach of the contract), and may call back into the plugin from inside
// (the soak's re-entrant calls), and note every call made on another thread
// than the host's. Each runs at the boundary, as a host's callbacks must.
// One host is active at a time.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <zephyra/plugininterface.h>

namespace plugincheck {

class RecordingHost {
public:
    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    static HostCallbacks Callbacks() noexcept;

    // From DLLDestroy's return until the next DLLCreate the plugin may not call.
    void SetDestroyed(bool destroyed) noexcept { destroyed_ = destroyed; }

    int calls() const noexcept { return calls_; }
    int callsAfterDestroy() const noexcept { return static_cast<int>(afterDestroy_.size()); }
    const std::vector<std::string>& afterDestroy() const noexcept { return afterDestroy_; }
    int messages() const noexcept { return messages_; }
    // Callbacks made on a thread other than the one that made this host
    // (the host's thread): "CallbackSetDLLValue on thread 0x0124".
    std::vector<std::string> offThread() const;
    DWORD thread() const noexcept { return thread_; }

    // Runs inside every callback, after it was counted (the callback's name).
    std::function<void(const char*)> onCallback;
    // Runs once, on the plugin's thread, at the first callback made off the
    // host's thread, with its note: told at once, before what it may cause.
    std::function<void(const std::string&)> onFirstOffThread;
    // Runs inside CallbackSendMessage with what the plugin sent, when it
    // sends it on the host's thread.
    std::function<void(KitMsgSlot, const KitValue&, const KitValue&)> onMessage;
    // The next `count` callbacks fail: each raises a platform exception into the plugin.
    void FailNext(int count) noexcept { toFail_ = count; }
    int failedCallbacks() const noexcept { return failed_; }

    // Where every callback is told, decoded ("CallbackSendMessage(MSG_GRAND_MASTER,
    // integer 128, one-byte 0)"), when set; for every host of the process.
    static void SetDecodedSink(std::function<void(const std::string&)> sink);

    // For the callbacks themselves.
    static RecordingHost* Active() noexcept;
    static bool Decoding() noexcept;
    static void TellDecoded(const std::string& call);
    void Note(const char* callback, bool isMessage);

private:
    DWORD thread_;
    mutable std::mutex lock_;  // a plugin's own thread may call back at any time
    std::vector<std::string> offThread_;
    bool destroyed_ = false;
    int toFail_ = 0;
    int failed_ = 0;
    int calls_ = 0;
    int messages_ = 0;
    std::vector<std::string> afterDestroy_;
};

}  // namespace plugincheck
