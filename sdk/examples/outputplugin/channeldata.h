// What the output plugin keeps of the channel data a host sends: per channel
// the level it fades to, the channel's name, and when the fade ends. It is
// "sending" while a fade is still running.
#pragma once

#include <zephyra/plugininterface.h>

#include <string>

class ChannelData {
public:
    // One DLLSendData call at `nowMs`. Addresses outside 1 to
    // KIT_CHANNEL_COUNT are ignored; the name is copied.
    void Receive(int address, int endValue, int fadeTimeMs, const KitNameBlock* name, unsigned long long nowMs);
    bool SendingAt(unsigned long long nowMs) const;
    // Forgets every fade (the channels keep their levels and names).
    void StopSending();
    // "3 Kanäle mit Daten, zuletzt Kanal 7 = 255 (Dimmer)", or
    // "Keine Kanaldaten".
    std::string Summary() const;

private:
    struct Channel {
        int level = 0;
        std::string name;
        bool received = false;
    };
    Channel channels_[KIT_CHANNEL_COUNT];
    unsigned long long fadeEndMs_ = 0;  // the latest end of any fade
    int lastAddress_ = 0;
    int receivedCount_ = 0;
};

// The characters of a counted channel name: from byte 1 up to the first NUL,
// at most 255 bytes; a block whose byte 0 is 0 (or none at all) is the empty
// name.
std::string NameOf(const KitNameBlock* name);
