// An output plugin (kind "Output"): it has no window of its own, only its
// configure and about boxes. It keeps the channel data a host sends, reports
// through DLLIsSending whether a fade is still running, keeps the name of the
// host's show from MSG_NEW, MSG_OPEN and MSG_SAVE, and writes a line into the
// host's debug log after its configure box. Every body runs under
// AtBoundary, so a C++ exception never leaves an entry point.
#include <zephyra/boundary.hpp>
#include <zephyra/messagesystem.h>
#include <zephyra/plugininterface.h>
#include <zephyra/values.hpp>

#include <string>

#include "channeldata.h"

namespace {

HostCallbacks host;
bool active = false;  // from DLLCreate to DLLDestroy
ChannelData channels;
std::string showName;

void ShowBox(const std::string& text) {
    // Task-modal: every window of the host's thread waits for the box.
    MessageBoxA(nullptr, text.c_str(), "Outputplugin", MB_OK | MB_TASKMODAL);
}

// A message to the host: build both values, send, release them.
void SendLogLine(const char* line) {
    if (host.CallbackSendMessage == nullptr) return;
    zephyra::ScopedValue data1, data2;
    zephyra::MakeTextValue(data1.get(), zephyra::AnsiText(line));
    zephyra::MakeByteValue(data2.get(), 0);
    zephyra::AtHost([&] { host.CallbackSendMessage(MSG_DEBUGLOG_ENTRY, data1.get(), data2.get()); });
}

}  // namespace

void KIT_CALL DLLCreate(CallbackSetDLLValuesFn setDLLValues, CallbackGetDLLValueEventFn getDLLValueEvent,
                        CallbackGetDLLNamesFn getDLLNames, CallbackSetDLLValueFn setDLLValue,
                        CallbackSendMessageFn sendMessage) {
    host = HostCallbacks{setDLLValues, getDLLValueEvent, getDLLNames, setDLLValue, sendMessage};
    active = true;
}

void KIT_CALL DLLStart(void) {}

KitBool KIT_CALL DLLDestroy(void) {
    host = HostCallbacks{};  // no callback after DLLDestroy
    active = false;
    channels.StopSending();
    return 1;
}

const char* KIT_CALL DLLIdentify(void) { return KIT_KIND_OUTPUT_PLUGIN; }
const char* KIT_CALL DLLGetVersion(void) { return "1.0"; }
const char* KIT_CALL DLLGetName(void) { return "Outputplugin"; }

void KIT_CALL DLLConfigure(void) {
    zephyra::AtBoundary([] {
        std::string show = showName.empty() ? "keine Show" : "Show \"" + showName + "\"";
        ShowBox("Ausgabe: " + channels.Summary() + "\r\n" + show);
        SendLogLine("Outputplugin: Konfiguration angezeigt");
    });
}

void KIT_CALL DLLAbout(void) {
    zephyra::AtBoundary([] { ShowBox("Outputplugin 1.0\r\nBeispiel eines Ausgabeplugins"); });
}

KitBool KIT_CALL DLLIsSending(void) { return active && channels.SendingAt(GetTickCount64()) ? 1 : 0; }

void KIT_CALL DLLSendData(int address, int startValue, int endValue, int fadeTimeMs, const KitNameBlock* name) {
    (void)startValue;  // a fade ends at endValue; where it starts is the host's business
    zephyra::AtBoundary([&] { channels.Receive(address, endValue, fadeTimeMs, name, GetTickCount64()); });
}

// A message from the host: adopt both values first, read, keep a text as a
// copy of its own, release both values on every way out (also when reading
// throws a conversion error, which AtBoundary then raises to the host).
void KIT_CALL DLLSendMessage(KitMsgSlot msg, KitValue data1, KitValue data2) {
    zephyra::AtBoundary([&] {
        const zephyra::AdoptedValue adopted1(data1), adopted2(data2);
        switch (static_cast<KitMsg>(msg)) {
            case MSG_NEW:
            case MSG_OPEN:
            case MSG_SAVE:
                showName = zephyra::ValueToText(data1).str();  // the characters, copied
                break;
            default:
                break;
        }
    });
}
