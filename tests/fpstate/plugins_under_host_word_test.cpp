// The kit's own plugins (demoplugin, the C and output examples, the minimal
// plugin) driven under the host's word 0x1372: every entry point, turns of
// the message loop and clicks on demoplugin's panel, and floating-point,
// currency and date values in every message they read. No call may raise a
// floating-point exception (a conversion error is the kit's own failure),
// every call must leave the x87 control word and MXCSR as it found them, and
// every callback must run under the host's word.
#include "dialogrecorder.h"
#include "hostcontract/floatingvalues.h"
#include "callguard/guardedcall.h"
#include "hosttext/hextext.h"
#include "hostcontract/hostwords.h"
#include "loadedplugin.h"
#include "hostcontract/nameblock.h"
#include "hostdesktop/windowtext.h"

#include <zephyra/messagesystem.h>
#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fpstatetests {

namespace {

// Every callback notes the word it was called under.
std::vector<uint16_t> callbackWords;
void NoteCallbackWord() { callbackWords.push_back(KitX87ControlWord()); }
void KIT_CALL SetDLLValues(int, int, int, int, int) { NoteCallbackWord(); }
void KIT_CALL GetDLLValueEvent(int, int) { NoteCallbackWord(); }
void KIT_CALL GetDLLNames(int, const char*) { NoteCallbackWord(); }
int KIT_CALL SetDLLValue(int) {
    NoteCallbackWord();
    return 0;
}
void KIT_CALL SendMessageToHost(KitMsgSlot, KitValue, KitValue) { NoteCallbackWord(); }

// What the calls broke, one line per call.
class CallJudge {
public:
    template <class F>
    void Call(const std::string& what, F&& f) {
        KitFloatingWords left{};
        callguard::CallFailure failure;
        const bool returned = callguard::Guarded(
            [&] {
                f();
                left = KitCurrentFloatingWords();
            },
            failure);
        if (!returned && failure.code != KIT_EXCEPTION_CODE) faults_.push_back(what + ": " + failure.text);
        if (returned && (left.x87 != hostcontract::kHostX87ControlWord || left.mxcsr != hostcontract::kHostMxcsr))
            faults_.push_back(what + ": x87 " + hosttext::Hex(left.x87, 4) + ", MXCSR " + hosttext::Hex(left.mxcsr, 8));
        hostcontract::TakeHostFloatingWords();  // the next call under the host's words, whatever this one left
        ++calls_;
    }
    const std::vector<std::string>& faults() const { return faults_; }
    int calls() const { return calls_; }

private:
    std::vector<std::string> faults_;
    int calls_ = 0;
};

// Messages that plugins read, with an integer and with each floating value
// in Data1 and in Data2; then one the plugins ignore.
const KitMsg kMessages[] = {MSG_AUDIO_TIMECODE, MSG_NEW, MSG_OPEN, MSG_SAVE, MSG_PLUGINSCENE_RENAME,
                            MSG_PLUGINSCENE_STARTED, 14};

void SendFloatingMessages(CallJudge& judge, DLLSendMessageFn send) {
    KitValue integer;
    std::memset(&integer, 0, sizeof integer);
    integer.vt = VT_I4;
    for (KitMsg msg : kMessages)
        for (const hostcontract::FloatingValue& value : hostcontract::FloatingValues()) {
            const std::string name = std::to_string(msg) + ", " + value.name;
            judge.Call("DLLSendMessage(" + name + ", integer)", [&] { send(msg, value.image, integer); });
            judge.Call("DLLSendMessage(" + name + " twice)", [&] { send(msg, value.image, value.image); });
        }
}

void PumpThreadMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The road of one plugin, each call judged.
void DriveRoad(CallJudge& judge, const char* file) {
    HMODULE module = nullptr;
    const std::string path = testsupport::BesideTestExecutable(file);
    judge.Call("LoadLibrary", [&] { module = LoadLibraryA(path.c_str()); });
    ASSERT_NE(nullptr, module);
    auto has = [module](const char* name) { return GetProcAddress(module, name) != nullptr; };
    auto action = [&](const char* name) {
        if (has(name)) judge.Call(name, testsupport::ExportOf<DLLActionFn>(module, name));
    };
    judge.Call("DLLCreate", [&] {
        testsupport::ExportOf<DLLCreateFn>(module, "DLLCreate")(&SetDLLValues, &GetDLLValueEvent, &GetDLLNames,
                                                                 &SetDLLValue, &SendMessageToHost);
    });
    action("DLLStart");
    for (const char* text : {"DLLIdentify", "DLLGetVersion", "DLLGetName"})
        judge.Call(text, [&] { testsupport::ExportOf<DLLTextFn>(module, text)(); });
    for (const char* name : {"DLLShow", "DLLConfigure", "DLLAbout"}) action(name);
    if (has("DLLIsSending"))
        judge.Call("DLLIsSending", [&] { testsupport::ExportOf<DLLIsSendingFn>(module, "DLLIsSending")(); });
    judge.Call("message loop", &PumpThreadMessages);
    for (HWND panel : testsupport::PanelWindows())
        for (int click = 0; click < 5; ++click)
            judge.Call("\"Neue Szene\"", [&] {
                SendMessageA(testsupport::ControlOf(panel, "NewPluginScene"), BM_CLICK, 0, 0);
            });
    const KitNameBlock name = hostcontract::MakeNameBlock("Kanalname");
    judge.Call("DLLSendData",
               [&] { testsupport::ExportOf<DLLSendDataFn>(module, "DLLSendData")(1, 0, 255, 5000, &name); });
    SendFloatingMessages(judge, testsupport::ExportOf<DLLSendMessageFn>(module, "DLLSendMessage"));
    judge.Call("message loop", &PumpThreadMessages);
    judge.Call("DLLDestroy", [&] { testsupport::ExportOf<DLLDestroyFn>(module, "DLLDestroy")(); });
    judge.Call("FreeLibrary", [&] { FreeLibrary(module); });
}

TEST(PluginsUnderTheHostsWord, RaiseNoFloatingPointExceptionAndKeepTheWords) {
    for (const char* file : {"demoplugin.dll", "cplugin.dll", "outputplugin.dll", "minimalplugin.dll"}) {
        SCOPED_TRACE(file);
        testsupport::DialogRecorder boxes;
        callbackWords.clear();
        CallJudge judge;
        {
            const hostcontract::UnderHostFloatingWords host;
            DriveRoad(judge, file);
        }
        EXPECT_GT(judge.calls(), 2 * 7 * static_cast<int>(hostcontract::FloatingValues().size()));
        EXPECT_EQ(std::vector<std::string>{}, judge.faults());
        for (uint16_t word : callbackWords) EXPECT_EQ(hosttext::Hex(hostcontract::kHostX87ControlWord, 4), hosttext::Hex(word, 4));
    }
}

// MSG_AUDIO_TIMECODE with each value under the host's word and under the
// masked one: the label shows the integer form, or keeps its text and the
// call ends in the conversion error (the kit's exception, whose text names
// the value, or for a date the platform has no text of, its kind); never a
// floating-point exception.
TEST(PluginsUnderTheHostsWord, DemopluginShowsTheIntegerFormOrFailsTheConversion) {
    for (bool hostsWord : {true, false}) {
        SCOPED_TRACE(hostsWord ? "under 0x1372" : "all masked");
        testsupport::DialogRecorder boxes;
        testsupport::LoadedPlugin plugin;
        const HWND label = testsupport::ControlOf(plugin.Create(&SendMessageToHost), "Label17");
        for (const hostcontract::FloatingValue& value : hostcontract::FloatingValues()) {
            SCOPED_TRACE(value.name);
            zephyra::ScopedValue seven, empty;
            zephyra::MakeIntegerValue(seven.get(), 7);
            plugin.dll.DLLSendMessage(MSG_AUDIO_TIMECODE, seven.get(), empty.get());
            callguard::CallFailure failure;
            bool returned;
            {
                const hostcontract::UnderHostFloatingWords host;
                if (!hostsWord) KitLoadX87ControlWord(hostcontract::kHostX87ControlWord | KIT_X87_EXCEPTIONS);
                returned = callguard::Guarded(
                    [&] { plugin.dll.DLLSendMessage(MSG_AUDIO_TIMECODE, value.image, empty.get()); }, failure);
            }
            if (value.integer != nullptr) {
                EXPECT_TRUE(returned) << failure.text;
                EXPECT_EQ(value.integer, hostdesktop::WindowTextOf(label));
            } else {
                EXPECT_FALSE(returned);
                EXPECT_EQ(hosttext::Hex(KIT_EXCEPTION_CODE, 8), hosttext::Hex(failure.code, 8)) << failure.text;
                EXPECT_EQ("7", hostdesktop::WindowTextOf(label));
            }
        }
    }
}

}  // namespace

}  // namespace fpstatetests
