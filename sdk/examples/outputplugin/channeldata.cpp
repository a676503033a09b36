#include "channeldata.h"

#include <cstring>

std::string NameOf(const KitNameBlock* name) {
    if (name == nullptr || name->bytes[0] == 0) return std::string();
    const char* chars = reinterpret_cast<const char*>(name->bytes + 1);
    const void* nul = std::memchr(chars, 0, KIT_NAME_BLOCK_SIZE - 1);
    size_t length = nul != nullptr ? static_cast<const char*>(nul) - chars : KIT_NAME_BLOCK_SIZE - 1;
    return std::string(chars, length);
}

void ChannelData::Receive(int address, int endValue, int fadeTimeMs, const KitNameBlock* name,
                          unsigned long long nowMs) {
    if (address < 1 || address > KIT_CHANNEL_COUNT) return;
    Channel& channel = channels_[address - 1];
    channel.name = NameOf(name);  // the caller's block is gone after the call
    channel.level = endValue;
    if (!channel.received) ++receivedCount_;
    channel.received = true;
    lastAddress_ = address;
    if (fadeTimeMs > 0 && nowMs + fadeTimeMs > fadeEndMs_) fadeEndMs_ = nowMs + fadeTimeMs;
}

bool ChannelData::SendingAt(unsigned long long nowMs) const { return nowMs < fadeEndMs_; }

void ChannelData::StopSending() { fadeEndMs_ = 0; }

std::string ChannelData::Summary() const {
    if (receivedCount_ == 0) return "Keine Kanaldaten";
    const Channel& last = channels_[lastAddress_ - 1];
    return std::to_string(receivedCount_) + (receivedCount_ == 1 ? " Kanal" : " Kan\xE4le") + " mit Daten, zuletzt Kanal " +
           std::to_string(lastAddress_) + " = " + std::to_string(last.level) + " (" + last.name + ")";
}
