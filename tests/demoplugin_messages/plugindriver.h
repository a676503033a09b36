// A freshly loaded bin/demoplugin.dll, driven as a host drives it: through its
// exports, with a recording CallbackSendMessage, and through the real controls
// of its panel. Every message box is recorded and closed on its own.
#pragma once

#include "dialogrecorder.h"
#include "loadedplugin.h"
#include "callguard/guardedcall.h"

#include <zephyra/plugininterface.h>
#include <zephyra/values.hpp>

#include <functional>
#include <string>
#include <vector>

namespace messagetests {

// One call of the recording CallbackSendMessage, the values in their text form.
struct CallbackMessage {
    KitMsg msg;
    VARTYPE type1;
    std::string text1;
    VARTYPE type2;
    std::string text2;
};

class PluginDriver {
public:
    // Loads the library: a fresh load, so its random sequence starts anew.
    PluginDriver();
    // Unloads it (the panel's destroy box is closed by the recorder).
    ~PluginDriver();
    PluginDriver(const PluginDriver&) = delete;
    PluginDriver& operator=(const PluginDriver&) = delete;

    // DLLCreate with the recording callback (four null callbacks besides),
    // DLLStart, DLLShow: the road of a host that loads a plugin.
    void Activate();
    // DLLDestroy (the plugin forgets its callbacks), then DLLShow again.
    void DestroyAndShowAgain();

    // DLLSendMessage under the caller's guard; false, with `failure`, when
    // the call failed.
    bool Send(KitMsgSlot msg, const KitValue& data1, const KitValue& data2, callguard::CallFailure& failure);
    // Send with two text values; asserts nothing, returns the guard's answer.
    bool SendTexts(KitMsgSlot msg, const std::string& data1, const std::string& data2,
                   callguard::CallFailure& failure);
    bool SendData(int address, int startValue, int endValue, int fadeTimeMs, const KitNameBlock* name,
                  callguard::CallFailure& failure);

    HWND Panel() const;  // null before Activate
    HWND Control(const char* name) const;
    void Click(const char* name) const;        // BM_CLICK, as a user's click
    std::string Caption(const char* name) const;
    std::vector<std::string> ListItems() const;  // ListBox1
    int ListSelection() const;                   // ListBox1, -1 for none

    // The boxes shown so far other than the panel's lifecycle notices
    // ("PluginSDK Programmplugin: FormCreate" and the like).
    std::vector<testsupport::RecordedBox> OtherBoxes() const;

    testsupport::DialogRecorder recorder;  // first: outlives the unload
    std::vector<CallbackMessage> sent;
    // Runs inside CallbackSendMessage after the call is recorded: the host's
    // chance to call back into the plugin.
    std::function<void(const CallbackMessage&)> onSent;

private:
    testsupport::LoadedPlugin plugin_;  // after the recorder: unloaded while it still records
    HWND panel_ = nullptr;
};

}  // namespace messagetests
