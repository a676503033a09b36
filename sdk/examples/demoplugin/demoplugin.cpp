// The library's nine entry points and its unload. Every body runs under
// zephyra::AtBoundary, so a C++ error leaves as a platform exception, never as a C++
// one. The names are exported undecorated by demoplugin.def.
//
// Before the first DLLCreate there is no panel: DLLShow, DLLDestroy,
// DLLSendData and DLLSendMessage then do nothing (DLLDestroy still answers
// true). Each DLLCreate makes a new panel and makes it current; an earlier one
// lives on with its own callbacks until the unload destroys it.
#include "incoming.h"
#include "main.h"

#include <zephyra/boundary.hpp>
#include <zephyra/runtimeunload.hpp>

#include <memory>

void KIT_CALL DLLSendMessage(KitMsgSlot msg, KitValue data1, KitValue data2) {
    zephyra::AtBoundary([&] {
        if (demoplugin::mainform != nullptr) demoplugin::ReceiveMessage(*demoplugin::mainform, msg, data1, data2);
    });
}

void KIT_CALL DLLSendData(int address, int startValue, int endValue, int fadeTimeMs, const KitNameBlock* name) {
    zephyra::AtBoundary([&] {
        if (demoplugin::mainform != nullptr)
            demoplugin::ReceiveChannelData(*demoplugin::mainform, address, startValue, endValue, fadeTimeMs, name);
    });
}

void KIT_CALL DLLShow() {
    zephyra::AtBoundary([] {
        if (demoplugin::mainform != nullptr) demoplugin::mainform->Show();
    });
}

// Constant texts in the library's image: the same address every call.
const char* KIT_CALL DLLGetName() { return "PluginSDK"; }
const char* KIT_CALL DLLGetVersion() { return "v1.0"; }
const char* KIT_CALL DLLIdentify() { return KIT_KIND_PROGRAM_PLUGIN; }

KitBool KIT_CALL DLLDestroy() {
    zephyra::AtBoundary([] {
        if (demoplugin::mainform == nullptr) return;
        // As "Schließen" does; a hidden panel shows no notice.
        if (demoplugin::mainform->Visible()) demoplugin::mainform->Close();
        demoplugin::mainform->Callbacks = HostCallbacks{};
    });
    return 1;
}

void KIT_CALL DLLStart() {}

void KIT_CALL DLLCreate(CallbackSetDLLValuesFn setDLLValues, CallbackGetDLLValueEventFn getDLLValueEvent,
                        CallbackGetDLLNamesFn getDLLNames, CallbackSetDLLValueFn setDLLValue,
                        CallbackSendMessageFn sendMessage) {
    zephyra::AtBoundary([&] {
        auto panel = std::make_unique<demoplugin::Tmainform>();  // FormCreate's notice runs here
        demoplugin::Tmainform& created = *panel;
        forms::Application::Instance().Adopt(std::move(panel));
        demoplugin::mainform = &created;
        created.Callbacks = HostCallbacks{setDLLValues, getDLLValueEvent, getDLLNames, setDLLValue, sendMessage};
    });
}

// The unload destroys every panel (FormHide if shown, then FormDestroy, each
// with its notice) and, with the last form, unregisters the window class, so
// the library can be loaded again in the same process. That window work is
// safe in the detach that FreeLibrary causes (reserved is null); when the
// process ends (reserved is not null) its other threads are gone and no
// window work belongs here, so the panels are left to the ending process.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        try {
            forms::Application::Instance().DestroyForms();
        } catch (...) {
            // Nothing may leave the loader's notification.
        }
        demoplugin::mainform = nullptr;
    }
    zephyra::ReleaseRuntimeAtUnload(reason, reserved);
    return TRUE;
}
