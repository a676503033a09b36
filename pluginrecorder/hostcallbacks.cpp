#include "hostcallbacks.h"

#include <cstring>

#include <zephyra/plugininterface.h>

#include "sessionlines.h"
#include "forwarding.h"
#include "sessionlog.h"

namespace recorder {

using namespace session;

namespace {

const void* g_host[5] = {};

// Nothing that owns memory lives in this frame across the host's call: a
// platform exception from the host unwinds through it without destructors.
uint32_t PassToHost(int callback, const uint32_t* words) noexcept {
    WriteEvent(CallbackLine(callback, words));
    Forwarded forwarded = Forward(g_host[callback], words, CallbackWords(callback), CallbackName(callback), Side::Host);
    WriteEvent(AnswerLine(callback, forwarded));
    return forwarded.eax;
}

uint32_t Word(const void* p) noexcept { return reinterpret_cast<uint32_t>(p); }

void KIT_CALL SetDLLValues(int address, int startValue, int endValue, int fadeTimeMs, int delayMs) {
    uint32_t words[] = {uint32_t(address), uint32_t(startValue), uint32_t(endValue), uint32_t(fadeTimeMs), uint32_t(delayMs)};
    PassToHost(0, words);
}

void KIT_CALL GetDLLValueEvent(int address, int value) {
    uint32_t words[] = {uint32_t(address), uint32_t(value)};
    PassToHost(1, words);
}

void KIT_CALL GetDLLNames(int address, const char* name) {
    uint32_t words[] = {uint32_t(address), Word(name)};
    PassToHost(2, words);
}

int KIT_CALL SetDLLValue(int address) {
    uint32_t words[] = {uint32_t(address)};
    return static_cast<int>(PassToHost(3, words));
}

void KIT_CALL SendMessageToHost(KitMsgSlot msg, KitValue data1, KitValue data2) {
    uint32_t words[9];
    words[0] = msg;
    std::memcpy(words + 1, &data1, sizeof data1);
    std::memcpy(words + 5, &data2, sizeof data2);
    PassToHost(4, words);
}

const HostCallbacks kOwn = {&SetDLLValues, &GetDLLValueEvent, &GetDLLNames, &SetDLLValue, &SendMessageToHost};

}  // namespace

void HandOverCallbacks(uint32_t* words) noexcept {
    const void* own[5] = {reinterpret_cast<const void*>(kOwn.CallbackSetDLLValues),
                          reinterpret_cast<const void*>(kOwn.CallbackGetDLLValueEvent),
                          reinterpret_cast<const void*>(kOwn.CallbackGetDLLNames),
                          reinterpret_cast<const void*>(kOwn.CallbackSetDLLValue),
                          reinterpret_cast<const void*>(kOwn.CallbackSendMessage)};
    for (int i = 0; i < 5; ++i) {
        g_host[i] = reinterpret_cast<const void*>(words[i]);
        if (words[i]) words[i] = Word(own[i]);
    }
}

}  // namespace recorder
