// callguard::GuardedCall around real entry points of fixture DLLs: failures raised in
// another module (our exception made by zephyra::AtBoundary there, a foreign code, a
// fault), and guards nested through a host callback.
#include "fixture_library.h"
#include "guard_support.h"
#include "hostcontract/nameblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

namespace boundarytests {

namespace {

// One failing fixture with the code and the text the guard must report. The text is a pattern
// because addresses differ from run to run.
struct FixtureFailureCase {
    const char* dll;
    int failKind;  // FX_FAIL_NONE: the variant's default
    DWORD code;
    const char* text;  // regular expression
};

TEST(GuardedCallOnFixtures, CatchesWhatAnEntryPointOfAnotherModuleRaises) {
    const FixtureFailureCase cases[] = {
        {"fx_raise.dll", FX_FAIL_NONE, KIT_EXCEPTION_CODE, "Kanal 3 ist gesperrt \\(Prüfung\\)"},
        {"fx_foreign.dll", FX_FAIL_NONE, FIXTURE_FOREIGN_CODE, "Ausnahme 0xE0465846 im Plugin bei Adresse 0x[0-9A-F]{8}"},
        {"fx_fault.dll", FX_FAIL_NONE, EXCEPTION_ACCESS_VIOLATION,
         "Zugriffsverletzung bei Adresse 0x[0-9A-F]{8}: Schreiben auf Adresse 0x00000000"},
        {"fx_recorder.dll", FX_FAIL_READ_FAULT, EXCEPTION_ACCESS_VIOLATION,
         "Zugriffsverletzung bei Adresse 0x[0-9A-F]{8}: Lesen von Adresse 0x00000000"},
    };
    for (const FixtureFailureCase& c : cases) {
        SCOPED_TRACE(c.dll);
        FixtureLibrary fixture(c.dll);
        FixtureState& record = fixture.record();
        strcpy(record.failText, "Kanal 3 ist gesperrt (Prüfung)");
        if (c.failKind != FX_FAIL_NONE) {
            record.failKind = c.failKind;
            record.failEntries = FX_BIT(FX_DLLSendData);
        }
        auto sendData = fixture.Export<DLLSendDataFn>("DLLSendData");
        KitNameBlock name = hostcontract::MakeNameBlock("Dimmer");
        uintptr_t chain = ChainHeadAddress();
        callguard::CallFailure failure;
        EXPECT_FALSE(callguard::Guarded([&] { sendData(3, 0, 255, 100, &name); }, failure));
        EXPECT_EQ(c.code, failure.code);
        EXPECT_TRUE(std::regex_match(failure.text, std::regex(c.text))) << failure.text;
        EXPECT_EQ(chain, ChainHeadAddress());
        ASSERT_EQ(1, record.entryCounts[FX_DLLSendData]) << "recorded before it failed";
        EXPECT_EQ(3, record.calls[0].args[0]);
    }
}

TEST(GuardedCallOnFixtures, ReportsTheFaultInsideThePluginModule) {
    FixtureLibrary fixture("fx_fault.dll");
    callguard::CallFailure failure;
    ASSERT_FALSE(callguard::Guarded([&] { fixture.Export<DLLActionFn>("DLLShow")(); }, failure));
    unsigned at = 0;
    // Reads the address back out of the message text, so a change of its wording breaks this test
    // as well.
    ASSERT_EQ(1, sscanf(failure.text.c_str(), "Zugriffsverletzung bei Adresse 0x%X", &at));
    // Stays null if the address lies in no module, and the comparison then fails. The flags look
    // the module up by an address inside it and leave its reference count alone, so there is
    // nothing to free.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(at)), &module);
    EXPECT_EQ(fixture.module(), module);
}

// The host side of a nested call: the plugin calls a host callback, which
// calls into a plugin again under a guard of its own.
struct NestedHost {
    DLLActionFn failingEntry = nullptr;
    callguard::CallFailure inner;
    bool innerOk = true;
    bool raiseAfterwards = false;
};
// The callback has no context argument, so it reaches the test's NestedHost through this pointer,
// which must be set before the plugin calls back.
NestedHost* g_host = nullptr;

// The inner guard stops the failing entry point, so the callback goes on. If it then throws,
// AtBoundary turns the C++ exception into one that can cross the plugin's module, and the outer
// guard receives it.
int KIT_CALL HostSetDLLValue(int address) {
    int answer = 0;
    zephyra::AtBoundary([&] {
        g_host->innerOk = callguard::Guarded([] { g_host->failingEntry(); }, g_host->inner);
        if (g_host->raiseAfterwards) throw std::runtime_error("Rückruf gescheitert");
        answer = address * 2;
    });
    return answer;
}

// Two guards are active at once: the outer one around the plugin's calls, the inner one inside the
// callback. Both passes must leave the inner failure in host.inner; only the second may reach the
// outer guard.
TEST(GuardedCallOnFixtures, NestsThroughAHostCallback) {
    FixtureLibrary plugin("fx_recorder.dll");
    FixtureLibrary failing("fx_raise.dll");
    strcpy(failing.record().failText, "innen");
    NestedHost host;
    host.failingEntry = failing.Export<DLLActionFn>("DLLShow");
    g_host = &host;
    plugin.Export<DLLCreateFn>("DLLCreate")(nullptr, nullptr, nullptr, &HostSetDLLValue, nullptr);
    plugin.record().callbackArgs.setDLLValueAddress = 21;

    for (bool raiseAfterwards : {false, true}) {
        SCOPED_TRACE(raiseAfterwards ? "the callback fails after its guarded call" : "the callback returns");
        host.raiseAfterwards = raiseAfterwards;
        // Cleared for each pass, so the text "innen" found below comes from this pass and not the
        // one before.
        host.inner = callguard::CallFailure{};
        uintptr_t chain = ChainHeadAddress();
        callguard::CallFailure outer;
        bool outerOk = callguard::Guarded([&] { plugin.CallHostCallbacks(); }, outer);
        EXPECT_FALSE(host.innerOk);
        EXPECT_EQ("innen", host.inner.text);
        EXPECT_EQ(!raiseAfterwards, outerOk);
        if (raiseAfterwards) {
            EXPECT_EQ("Rückruf gescheitert", outer.text);
        } else {
            // Index 3 is SetDLLValue, the only callback given to DLLCreate. It got address 21 and
            // answers 21 * 2 = 42.
            const FixtureCallbackCall& call = plugin.record().callbackCalls[3];
            EXPECT_EQ(1, call.made);
            EXPECT_EQ(42u, call.eax);
            EXPECT_EQ(KIT_ARG_BYTES_SET_DLL_VALUE, call.bytesRemoved);
        }
        EXPECT_EQ(chain, ChainHeadAddress());
    }
    // host is a local of this test, so the pointer must not outlive it.
    g_host = nullptr;
}

}  // namespace

}  // namespace boundarytests
