#include "hostcallbacks.h"

#include "mainform.h"

#include <zephyra/boundary.hpp>

#include <initializer_list>
#include <random>
#include <string>

namespace plugintester {

namespace {

// Replaces whatever the info box holds, typed text included, by `lines`.
void ShowInInfoBox(std::initializer_list<std::string> lines) {
    Form1->Memo1.Clear();
    for (const std::string& line : lines) Form1->Memo1.AddLine(line);
}

std::string Address(int address) { return "Adresse: " + std::to_string(address); }

}  // namespace

int RandomChannelValue() {
    LARGE_INTEGER counter;
    const unsigned seed = QueryPerformanceCounter(&counter) ? static_cast<unsigned>(counter.QuadPart)
                                                            : GetTickCount();
    std::mt19937 generator(seed);
    return std::uniform_int_distribution<int>(0, 255)(generator);
}

void KIT_CALL CallbackSetDLLValues(int address, int startValue, int endValue, int fadeTimeMs,
                                   int delayMs) {
    zephyra::AtBoundary([&] {
        ShowInInfoBox({"CallbackSetDLLValues", Address(address),
                       "Startwert: " + std::to_string(startValue) + ", Endwert: " + std::to_string(endValue),
                       "Fadetime: " + std::to_string(fadeTimeMs) + "ms, Delay: " + std::to_string(delayMs) + "ms"});
    });
}

void KIT_CALL CallbackGetDLLValueEvent(int address, int value) {
    zephyra::AtBoundary([&] {
        ShowInInfoBox({"CallbackGetDLLValueEvent", Address(address), "Wert: " + std::to_string(value)});
    });
}

void KIT_CALL CallbackGetDLLNames(int address, const char* name) {
    zephyra::AtBoundary([&] {
        ShowInInfoBox({"CallbackGetDLLNames", Address(address), std::string("Kanalname: ") + (name ? name : "")});
    });
}

int KIT_CALL CallbackSetDLLValue(int address) {
    int value = 0;
    zephyra::AtBoundary([&] {
        ShowInInfoBox({"CallbackSetDLLValue", Address(address), "Sende Zufallswert zurück..."});
        value = RandomChannelValue();
    });
    return value;
}

void KIT_CALL CallbackSendMessage(KitMsgSlot msg, KitValue, KitValue) {
    zephyra::AtBoundary([&] {
        ShowInInfoBox({"CallbackSendMessage", "MSG: " + std::to_string(static_cast<KitMsg>(msg)),
                       "Datentyp von Data1 und Data2 ist Nachrichtenabhängig. Inhalt wird hier nicht angezeigt..."});
    });
}

const HostCallbacks kTesterCallbacks = {CallbackSetDLLValues, CallbackGetDLLValueEvent, CallbackGetDLLNames,
                                        CallbackSetDLLValue, CallbackSendMessage};

}  // namespace plugintester
