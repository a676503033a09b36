// The stack contract, measured on real fixture entry points with the stack
// probe: argument bytes each type of function removes, where each argument
// lies in the stack image, and a boolean read from AL alone.
#include "fixture_library.h"
#include "probes/stackprobe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct EntryCase {
    const char* dll;
    const char* name;
    probes::StackImage arguments;
    int contractBytes;
};

probes::StackImage Words(int count) {
    probes::StackImage image;
    for (int i = 0; i < count; ++i) image.Word(0);
    return image;
}

TEST(StackContract, EveryEntryPointRemovesExactlyItsArgumentBytes) {
    static KitNameBlock name{};
    const probes::StackImage none;
    const probes::StackImage sendData = probes::StackImage().Int(1).Int(0).Int(255).Int(10).Pointer(&name);
    const EntryCase cases[] = {
        {"fx_recorder.dll", "DLLCreate", Words(5), KIT_ARG_BYTES_DLLCreate},
        {"fx_activate.dll", "DLLActivate", Words(5), KIT_ARG_BYTES_DLLCreate},
        {"fx_recorder.dll", "DLLStart", none, 0},
        {"fx_recorder.dll", "DLLDestroy", none, 0},
        {"fx_activate.dll", "DLLDeactivate", none, 0},
        {"fx_recorder.dll", "DLLIdentify", none, 0},
        {"fx_recorder.dll", "DLLGetVersion", none, 0},
        {"fx_recorder.dll", "DLLGetName", none, 0},
        {"fx_recorder.dll", "DLLConfigure", none, 0},
        {"fx_recorder.dll", "DLLShow", none, 0},
        {"fx_recorder.dll", "DLLAbout", none, 0},
        {"fx_recorder.dll", "DLLSendData", sendData, KIT_ARG_BYTES_DLLSendData},
        {"fx_recorder.dll", "DLLIsSending", none, 0},
        {"fx_recorder.dll", "DLLSendMessage", Words(9), KIT_ARG_BYTES_SEND_MESSAGE},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.dll) + " " + c.name);
        FixtureLibrary fixture(c.dll);
        uint32_t stack = probes::CurrentStackPointer();
        probes::ProbeResult result = c.arguments.Call(fixture.Export<const void*>(c.name));
        EXPECT_EQ(stack, probes::CurrentStackPointer());
        EXPECT_EQ(c.contractBytes, result.bytesRemoved);
        EXPECT_EQ(4 * c.arguments.count(), result.bytesRemoved) << "stdcall: the callee removes what was pushed";
        EXPECT_EQ(1, fixture.record().callCount);
    }
}

TEST(StackContract, SendDataArgumentsArriveInOrderWithTheWholeNameBlock) {
    FixtureLibrary fixture("fx_recorder.dll");
    KitNameBlock name;
    for (int i = 0; i < KIT_NAME_BLOCK_SIZE; ++i) name.bytes[i] = static_cast<unsigned char>(255 - i);
    probes::ProbeResult result = probes::StackImage().Int(512).Int(-1).Int(255).Int(5000).Pointer(&name).Call(
        fixture.Export<const void*>("DLLSendData"));
    EXPECT_EQ(KIT_ARG_BYTES_DLLSendData, result.bytesRemoved);
    const FixtureCall& call = fixture.record().calls[0];
    EXPECT_EQ(FX_DLLSendData, call.entry);
    EXPECT_EQ(512, call.args[0]);
    EXPECT_EQ(-1, call.args[1]);
    EXPECT_EQ(255, call.args[2]);
    EXPECT_EQ(5000, call.args[3]);
    EXPECT_EQ(1, call.hasNameBlock);
    EXPECT_EQ(0, memcmp(name.bytes, call.nameBlock, KIT_NAME_BLOCK_SIZE));
}

// Builds a value from four raw words without regard to its kind, so a test can fill every byte,
// unused ones too. The copy takes sizeof value bytes from a 16-byte array, so KitValue must not be
// larger.
KitValue RawValue(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    const uint32_t words[4] = {w0, w1, w2, w3};
    KitValue value;
    memcpy(&value, words, sizeof value);
    return value;
}

// MSG at +0, Data1 at +4, Data2 at +20: distinct words show any shift.
TEST(StackContract, SendMessageImageIsTheSlotThenBothValuesInMemoryOrder) {
    FixtureLibrary fixture("fx_recorder.dll");
    KitValue data1 = RawValue(0x11110003, 0x12121212, 0x13131313, 0x14141414);
    KitValue data2 = RawValue(0x21210011, 0x22222222, 0x23232323, 0x24242424);
    probes::ProbeResult result = probes::StackImage().Word(0xABCDEF00u + 266).Value(data1).Value(data2).Call(
        fixture.Export<const void*>("DLLSendMessage"));
    EXPECT_EQ(KIT_ARG_BYTES_SEND_MESSAGE, result.bytesRemoved);
    const FixtureCall& call = fixture.record().calls[0];
    EXPECT_EQ(0xABCDEF00u + 266, call.msgSlot);
    EXPECT_EQ(10, static_cast<KitMsg>(call.msgSlot)) << "266 delivers message 10";
    EXPECT_EQ(0, memcmp(&data1, &call.data1, sizeof data1));
    EXPECT_EQ(0, memcmp(&data2, &call.data2, sizeof data2));
}

// The typedefs of the contract push the same image the probe pushes.
TEST(StackContract, TypedCallsPushTheImageTheFixtureReads) {
    // No probe here: the compiler pushes the arguments from the typedefs. Both calls go to one
    // fixture, so the record holds them in call order, the message in calls[0] and the data in
    // calls[1].
    FixtureLibrary fixture("fx_recorder.dll");
    KitValue data1 = RawValue(0x00000003, 0, 77, 0);
    KitValue data2 = RawValue(0x00000011, 0, 5, 0);
    fixture.Export<DLLSendMessageFn>("DLLSendMessage")(19, data1, data2);
    KitNameBlock name{};
    name.bytes[0] = 1;
    fixture.Export<DLLSendDataFn>("DLLSendData")(7, 1, 2, 3, &name);
    const FixtureCall* calls = fixture.record().calls;
    EXPECT_EQ(19u, calls[0].msgSlot);
    EXPECT_EQ(0, memcmp(&data1, &calls[0].data1, sizeof data1));
    EXPECT_EQ(0, memcmp(&data2, &calls[0].data2, sizeof data2));
    EXPECT_EQ(7, calls[1].args[0]);
    EXPECT_EQ(3, calls[1].args[3]);
    EXPECT_EQ(0, memcmp(&name, calls[1].nameBlock, sizeof name));
}

// result points to the member of the fixture's state that holds the byte this entry point will
// return in AL.
struct BooleanCase {
    const char* name;
    unsigned char FixtureState::*result;
    unsigned char low;
    bool expected;
};

TEST(BooleanResult, IsTheLowByteOfEaxWhateverTheUpperBitsHold) {
    const BooleanCase cases[] = {
        {"DLLDestroy", &FixtureState::destroyResult, 1, true},
        {"DLLDestroy", &FixtureState::destroyResult, 0, false},
        {"DLLIsSending", &FixtureState::isSendingResult, 1, true},
        {"DLLIsSending", &FixtureState::isSendingResult, 0, false},
        {"DLLIsSending", &FixtureState::isSendingResult, 2, true},
    };
    FixtureLibrary fixture("fx_recorder.dll");
    FixtureState& record = fixture.record();
    for (const BooleanCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " low byte " + std::to_string(c.low));
        record.*c.result = c.low;
        probes::ProbeResult probe = probes::StackImage().Call(fixture.Export<const void*>(c.name));
        EXPECT_EQ(c.low, probe.eax & 0xFF);
        EXPECT_EQ(FIXTURE_DEFAULT_BOOL_UPPER_BITS, probe.eax & 0xFFFFFF00u) << "the fixture sets garbage above AL";
        KitBool typed = fixture.Export<DLLIsSendingFn>(c.name)();
        EXPECT_EQ(c.expected, typed != 0);
    }
}

// What a host callback of each type removes, measured by the plugin's side:
// the fixture calls the callbacks it was given through the probe.
struct Received {
    int fade[5];
    int event[2];
    int namesAddress;
    std::string name;
    int valueAddress;
    KitMsgSlot msg;
    KitValue data1, data2;
} g_received;

// The callbacks get no context argument, so each one stores what it received in g_received for the
// test to compare afterwards.
void KIT_CALL SetDLLValues(int a, int s, int e, int f, int d) {
    const int fade[5] = {a, s, e, f, d};
    memcpy(g_received.fade, fade, sizeof fade);
}
void KIT_CALL GetDLLValueEvent(int a, int v) {
    g_received.event[0] = a;
    g_received.event[1] = v;
}
// A std::string cannot be assigned from a null pointer, so null is stored as a text of its own.
void KIT_CALL GetDLLNames(int a, const char* name) {
    g_received.namesAddress = a;
    g_received.name = name ? name : "(null)";
}
// The high half is set so that a result cut to 16 bits would show: address 5 must come back as
// 0x7FFF0005.
int KIT_CALL SetDLLValue(int a) {
    g_received.valueAddress = a;
    return 0x7FFF0000 + a;
}
void KIT_CALL SendMessageToHost(KitMsgSlot msg, KitValue d1, KitValue d2) {
    g_received.msg = msg;
    memcpy(&g_received.data1, &d1, sizeof d1);
    memcpy(&g_received.data2, &d2, sizeof d2);
}

// Control goes from the test into the fixture and back: DLLCreate hands over the callbacks,
// callbackArgs is filled with what they are to be given, and CallHostCallbacks then makes the
// calls. The bytes removed are read from the fixture's record, the arguments from g_received.
TEST(StackContract, EveryCallbackTypeRemovesExactlyItsArgumentBytes) {
    const HostCallbacks host = {&SetDLLValues, &GetDLLValueEvent, &GetDLLNames, &SetDLLValue, &SendMessageToHost};
    FixtureLibrary fixture("fx_recorder.dll");
    fixture.Export<DLLCreateFn>("DLLCreate")(host.CallbackSetDLLValues, host.CallbackGetDLLValueEvent,
                                             host.CallbackGetDLLNames, host.CallbackSetDLLValue,
                                             host.CallbackSendMessage);
    FixtureState& record = fixture.record();
    // An ASSERT, because the calls below go through these pointers and must not be made with wrong
    // ones.
    ASSERT_EQ(0, memcmp(&host, &record.calls[0].callbacks, sizeof host)) << "DLLCreate received them in order";
    FixtureCallbackArgs& args = record.callbackArgs;
    const int fade[5] = {2, 10, 20, 300, 40};
    memcpy(args.setDLLValues, fade, sizeof fade);
    args.valueEvent[0] = 3;
    args.valueEvent[1] = 99;
    args.namesAddress = 4;
    args.namesText = "Spot links";
    args.setDLLValueAddress = 5;
    // This is 0x107, wider than a byte, so the check at the end shows that the whole slot arrives.
    args.msgSlot = 0x100 + 7;
    args.data1 = RawValue(0x31310003, 0x32323232, 0x33333333, 0x34343434);
    args.data2 = RawValue(0x41410011, 0x42424242, 0x43434343, 0x44444444);
    fixture.CallHostCallbacks();

    const int contract[5] = {KIT_ARG_BYTES_SET_DLL_VALUES, KIT_ARG_BYTES_GET_DLL_VALUE_EVENT,
                             KIT_ARG_BYTES_GET_DLL_NAMES, KIT_ARG_BYTES_SET_DLL_VALUE, KIT_ARG_BYTES_SEND_MESSAGE};
    // The index follows the order in HostCallbacks, which the contract array above has to keep.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("callback " + std::to_string(i + 1));
        EXPECT_EQ(1, record.callbackCalls[i].made);
        EXPECT_EQ(contract[i], record.callbackCalls[i].bytesRemoved);
    }
    EXPECT_EQ(0, memcmp(fade, g_received.fade, sizeof fade));
    EXPECT_EQ(3, g_received.event[0]);
    EXPECT_EQ(99, g_received.event[1]);
    EXPECT_EQ(4, g_received.namesAddress);
    EXPECT_EQ("Spot links", g_received.name);
    EXPECT_EQ(5, g_received.valueAddress);
    EXPECT_EQ(0x7FFF0005u, record.callbackCalls[3].eax);
    EXPECT_EQ(0x107u, g_received.msg);
    EXPECT_EQ(0, memcmp(&args.data1, &g_received.data1, sizeof args.data1));
    EXPECT_EQ(0, memcmp(&args.data2, &g_received.data2, sizeof args.data2));
}

// The probe itself: a callee that removes less than was pushed is seen as such.
void __cdecl CdeclTakesTwo(int, int) {}

TEST(StackProbe, SeesACalleeThatLeavesItsArgumentsOnTheStack) {
    uint32_t stack = probes::CurrentStackPointer();
    probes::ProbeResult result = probes::StackImage().Int(1).Int(2).Call(reinterpret_cast<const void*>(&CdeclTakesTwo));
    EXPECT_EQ(0, result.bytesRemoved);
    EXPECT_EQ(stack, probes::CurrentStackPointer());
}

}  // namespace
