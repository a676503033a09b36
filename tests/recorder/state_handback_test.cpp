// A small host calls a plugin that breaks the processor state, once directly
// and once with the recording plugin in front: it sees the same registers,
// flags and floating-point state both times, the session names every rule
// the call broke, and the checker's replay of the session names them again.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <zephyra/plugininterface.h>

#include "checkeroutput.h"
#include "plugincheck/child/childprocess.h"
#include "probes/stackprobe.h"
#include "recordedsession.h"
#include "testerwindow.h"

namespace recordertests {

namespace {

void KIT_CALL SetValues(int, int, int, int, int) {}
void KIT_CALL GetValueEvent(int, int) {}
void KIT_CALL GetNames(int, const char*) {}
int KIT_CALL SetValue(int) { return 0; }
void KIT_CALL SendToHost(KitMsgSlot, KitValue, KitValue) {}

struct Seen {
    probes::StateProbe sendData = {};
    bool loaded = false;
};

// The host: loads the library, creates the plugin, sends it one channel,
// destroys it and unloads it; DLLSendData through the state probe, which
// reads what the callee left before anything puts it back.
Seen HostCalls(const std::string& plugin) {
    Seen seen;
    HMODULE module = LoadLibraryA(plugin.c_str());
    if (module == nullptr) return seen;
    seen.loaded = true;
    auto create = reinterpret_cast<const void*>(GetProcAddress(module, "DLLCreate"));
    auto send = reinterpret_cast<const void*>(GetProcAddress(module, "DLLSendData"));
    auto destroy = reinterpret_cast<const void*>(GetProcAddress(module, "DLLDestroy"));
    EXPECT_TRUE(create && send && destroy) << plugin;
    if (create && send && destroy) {
        probes::StackImage callbacks;
        callbacks.Pointer(reinterpret_cast<const void*>(&SetValues))
            .Pointer(reinterpret_cast<const void*>(&GetValueEvent))
            .Pointer(reinterpret_cast<const void*>(&GetNames))
            .Pointer(reinterpret_cast<const void*>(&SetValue))
            .Pointer(reinterpret_cast<const void*>(&SendToHost));
        callbacks.Call(create);
        KitNameBlock name = {};
        name.bytes[0] = 6;
        std::memcpy(name.bytes + 1, "Kanal1", 6);
        seen.sendData = probes::StackImage().Int(1).Int(0).Int(255).Int(5000).Pointer(&name).ProbeState(send);
        probes::StackImage().Call(destroy);
    }
    FreeLibrary(module);
    return seen;
}

}  // namespace

TEST(RecorderInFront, HandsTheHostTheProcessorStateThePluginLeft) {
    const char* const plugin = "broken_breaksstate.dll";
    RecorderInFront front = PutRecorderInFront("state_front", plugin);
    const Seen alone = HostCalls(testertests::BinPath(plugin));
    const Seen recorded = HostCalls(front.plugin);
    ASSERT_TRUE(alone.loaded && recorded.loaded);

    // The plugin broke each of them: what the host saw is the plugin's doing.
    const probes::ProcessorState& a = alone.sendData.after;
    const probes::ProcessorState& r = recorded.sendData.after;
    EXPECT_EQ(a.ebx, 0x0BAD0EBBu);
    EXPECT_EQ(a.esi, 0x0BAD0E51u);
    EXPECT_EQ(a.edi, 0x0BAD0ED1u);
    EXPECT_EQ(a.ebp, 0x0BAD0EB9u);
    EXPECT_TRUE(a.directionFlag);
    EXPECT_EQ(a.x87Control, 0x027Fu);
    EXPECT_NE(alone.sendData.before.x87Control, 0x027Fu);

    EXPECT_EQ(r.ebx, a.ebx);
    EXPECT_EQ(r.esi, a.esi);
    EXPECT_EQ(r.edi, a.edi);
    EXPECT_EQ(r.ebp, a.ebp);
    EXPECT_EQ(r.directionFlag, a.directionFlag);
    EXPECT_EQ(r.x87Control, a.x87Control);
    EXPECT_EQ(r.x87InUse, a.x87InUse);
    EXPECT_EQ(r.mxcsr, a.mxcsr);
    EXPECT_EQ(recorded.sendData.bytesRemoved, alone.sendData.bytesRemoved);
    EXPECT_EQ(recorded.sendData.eax, alone.sendData.eax);

    // A line for each rule, after the call's return.
    std::vector<std::string> lines = ReadLines(front.session);
    std::vector<std::string> broke;
    for (const std::string& line : lines)
        if (line.find(" broke ") != std::string::npos) broke.push_back(line.substr(line.find(" broke ") + 1));
    EXPECT_EQ(broke, (std::vector<std::string>{"broke DLLSendData ebx", "broke DLLSendData esi", "broke DLLSendData edi",
                                               "broke DLLSendData ebp", "broke DLLSendData df",
                                               "broke DLLSendData x87cw"}));

    // The replay: the same plugin does what was recorded, and the contract's
    // row names the rules; a plugin that keeps the state parts at the call.
    CheckerRun replay = RunChecker("--replay " + plugincheck::QuoteArgument(front.session) + " " + plugin);
    EXPECT_EQ(replay.exitCode, 1u) << replay.output;
    EXPECT_EQ(replay.checks["session-replays"].status, "pass") << replay.output;
    const ReportedCheck& contract = replay.checks["session-contract"];
    EXPECT_EQ(contract.status, "fail") << replay.output;
    for (const char* named : {"EBX 0x0BAD0EBB", "ESI 0x0BAD0E51", "EDI 0x0BAD0ED1", "EBP 0x0BAD0EB9",
                              "the direction flag set", "the x87 control word 0x027F"})
        EXPECT_NE(contract.reason.find(named), std::string::npos) << named << "\n" << contract.reason;

    CheckerRun kept = RunChecker("--replay " + plugincheck::QuoteArgument(front.session) + " broken_none.dll");
    EXPECT_EQ(kept.checks["session-replays"].status, "fail") << kept.output;
    EXPECT_NE(kept.checks["session-replays"].reason.find("the recording has broke DLLSendData ebx, the replay nothing"),
              std::string::npos)
        << kept.output;
    EXPECT_EQ(kept.checks["session-contract"].status, "pass") << kept.output;
}

// A plugin that keeps the processor state, and one that changes the x87
// control word alone: the host sees every floating-point word as the plugin
// left it, the status word included, and the session names that rule only.
TEST(RecorderInFront, HandsOnTheFloatingPointWordsAsThePluginLeftThem) {
    struct Case {
        const char* folder;
        const char* plugin;
        std::vector<std::string> broke;
    };
    const Case cases[] = {{"fp_kept_front", "broken_none.dll", {}},
                          {"fp_unmasked_front", "broken_unmasks.dll", {"broke DLLSendData x87cw"}}};
    for (const Case& c : cases) {
        RecorderInFront front = PutRecorderInFront(c.folder, c.plugin);
        const Seen alone = HostCalls(testertests::BinPath(c.plugin));
        const Seen recorded = HostCalls(front.plugin);
        ASSERT_TRUE(alone.loaded && recorded.loaded) << c.plugin;
        const probes::ProcessorState& a = alone.sendData.after;
        const probes::ProcessorState& r = recorded.sendData.after;
        EXPECT_EQ(r.x87Control, a.x87Control) << c.plugin;
        EXPECT_EQ(r.x87Status, a.x87Status) << c.plugin;
        EXPECT_EQ(r.x87InUse, a.x87InUse) << c.plugin;
        EXPECT_EQ(r.mxcsr, a.mxcsr) << c.plugin;
        EXPECT_EQ(r.ebx, recorded.sendData.before.ebx) << c.plugin;
        EXPECT_FALSE(r.directionFlag) << c.plugin;
        std::vector<std::string> broke;
        for (const std::string& line : ReadLines(front.session))
            if (line.find(" broke ") != std::string::npos) broke.push_back(line.substr(line.find(" broke ") + 1));
        EXPECT_EQ(broke, c.broke) << c.plugin;
    }
}

}  // namespace recordertests

namespace recordertests {

namespace {

// What the process wrote to the debugger's output: the platform raises each
// text as DBG_PRINTEXCEPTION_C, which a first handler sees and lets pass.
std::vector<std::string> g_debugOutput;

LONG CALLBACK KeepDebugOutput(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2)
        g_debugOutput.emplace_back(reinterpret_cast<const char*>(record.ExceptionInformation[1]));
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

TEST(RecorderInFront, SaysASessionItCannotWriteAndTheHostRunsOn) {
    RecorderInFront front = PutRecorderInFront("unwritable_front", "demoplugin.dll");
    const std::string notice = front.folder + "demoplugin.recorder.txt";
    DeleteFileA(notice.c_str());
    const std::string nowhere = front.folder + "no such folder\\demoplugin.session";
    SetEnvironmentVariableA("ZEPHYRA_SESSION", nowhere.c_str());
    void* handler = AddVectoredExceptionHandler(1, &KeepDebugOutput);
    g_debugOutput.clear();
    HMODULE module = LoadLibraryA(front.plugin.c_str());
    RemoveVectoredExceptionHandler(handler);
    SetEnvironmentVariableA("ZEPHYRA_SESSION", nullptr);
    ASSERT_NE(module, nullptr);
    auto identify = reinterpret_cast<const char*(KIT_CALL*)()>(GetProcAddress(module, "DLLIdentify"));
    ASSERT_NE(identify, nullptr);
    EXPECT_STREQ(identify(), "Input");
    FreeLibrary(module);

    const std::string said = "pluginrecorder: the session cannot be written to \"" + nowhere + "\" (system error 3";
    std::vector<std::string> lines = ReadLines(notice);
    ASSERT_EQ(lines.size(), 1u) << notice;
    EXPECT_EQ(lines[0].find(said), 0u) << lines[0];
    EXPECT_NE(lines[0].find("the host runs on without a recording"), std::string::npos) << lines[0];
    bool debugger = false;
    for (const std::string& text : g_debugOutput) debugger = debugger || text.find(said) == 0;
    EXPECT_TRUE(debugger) << g_debugOutput.size() << " texts to the debugger";
}

}  // namespace recordertests

namespace recordertests {

namespace {

// The host's side for fx_postsback: create, show, one turn of its message
// loop, destroy.
void ShowAndTurnTheLoop(const std::string& plugin) {
    HMODULE module = LoadLibraryA(plugin.c_str());
    ASSERT_NE(module, nullptr) << plugin;
    auto create = reinterpret_cast<void(KIT_CALL*)(void*, void*, void*, void*, void*)>(GetProcAddress(module, "DLLCreate"));
    auto show = reinterpret_cast<void(KIT_CALL*)()>(GetProcAddress(module, "DLLShow"));
    auto destroy = reinterpret_cast<void(KIT_CALL*)()>(GetProcAddress(module, "DLLDestroy"));
    ASSERT_TRUE(create && show && destroy);
    create(reinterpret_cast<void*>(&SetValues), reinterpret_cast<void*>(&GetValueEvent), reinterpret_cast<void*>(&GetNames),
           reinterpret_cast<void*>(&SetValue), reinterpret_cast<void*>(&SendToHost));
    show();
    for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
    destroy();
    FreeLibrary(module);
}

// The event of a session line: what follows the time, thread and word.
std::string EventOf(const std::string& line) {
    size_t at = 0;
    for (int blank = 0; blank < 3 && at != std::string::npos; ++blank) at = line.find(' ', at + 1);
    return at == std::string::npos ? std::string() : line.substr(at + 1);
}

}  // namespace

TEST(RecorderInFront, RecordsTheLoopTurnACallbackFromAPostedMessageCameIn) {
    RecorderInFront front = PutRecorderInFront("turn_front", "fx_postsback.dll");
    ShowAndTurnTheLoop(front.plugin);
    std::vector<std::string> events;
    for (const std::string& line : ReadLines(front.session)) {
        std::string event = EventOf(line);
        if (event.compare(0, 5, "call ") == 0 || event.compare(0, 5, "back ") == 0 || event.compare(0, 5, "turn ") == 0 ||
            event.compare(0, 9, "callback ") == 0)
            events.push_back(event);
    }
    const std::vector<std::string> expected = {
        "call DLLCreate set set set set set", "back DLLCreate", "call DLLShow", "back DLLShow",
        "turn 0x8001", "callback CallbackSendMessage 2 int:50 byte:0", "call DLLDestroy", "back DLLDestroy 1"};
    EXPECT_EQ(events, expected);

    // Replayed, the callback comes in the replay's turn at that line.
    CheckerRun replay = RunChecker("--replay " + plugincheck::QuoteArgument(front.session) + " fx_postsback.dll");
    EXPECT_EQ(replay.exitCode, 0u) << replay.output;
    EXPECT_EQ(replay.checks["session-replays"].status, "pass") << replay.checks["session-replays"].reason;

    // Without its turn line the callback is missing after DLLShow, where
    // nothing turns the replay's loop.
    std::vector<std::string> lines = ReadLines(front.session);
    std::string unturned;
    for (const std::string& line : lines)
        if (EventOf(line).compare(0, 5, "turn ") != 0) unturned += line + "\n";
    std::ofstream(front.folder + "unturned.session", std::ios::binary) << unturned;
    CheckerRun parted = RunChecker("--replay " + plugincheck::QuoteArgument(front.folder + "unturned.session") + " fx_postsback.dll");
    EXPECT_EQ(parted.checks["session-replays"].status, "fail") << parted.output;
    EXPECT_NE(parted.checks["session-replays"].reason.find("(call DLLShow): the recording has callback CallbackSendMessage 2"),
              std::string::npos)
        << parted.checks["session-replays"].reason;
}

}  // namespace recordertests
