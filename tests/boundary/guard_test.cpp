// callguard::GuardedCall against failures raised in this module: what it reports, and
// that the thread comes back as it was (chain, registers, frames below).
#include "guard_support.h"
#include "callguard/sehframe_gcc.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>
#include <string>

namespace boundarytests {

namespace {

TEST(GuardedCall, NormalReturnPassesResultsThroughAndLeavesTheChain) {
    uintptr_t chain = ChainHeadAddress();
    callguard::CallFailure failure;
    // Guarded() must leave the failure object alone on success; the preset text shows whether it
    // wrote there.
    failure.text = "unberührt";
    int result = 0;
    bool ok = callguard::Guarded([&] { zephyra::AtBoundary([&] { result = 6 * 7; }); }, failure);
    EXPECT_TRUE(ok);
    EXPECT_EQ(42, result);
    EXPECT_EQ("unberührt", failure.text);
    EXPECT_EQ(chain, ChainHeadAddress());
}

struct FailureCase {
    const char* name;
    std::function<void()> action;
    DWORD code;
    std::string text;  // a regular expression over the whole text
};

// Puts a backslash before each regex metacharacter ($& stands for the matched one), so "a.b"
// becomes "a\.b" and matches only itself.
std::string Escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// Has no regex metacharacters, so the table can use it as a pattern without Escaped().
const std::string kLongText(300, 'x');
// Exactly eight upper-case hex digits: a report that drops leading zeros or prints lower case
// fails.
const char* const kAt = "0x[0-9A-F]{8}";

TEST(GuardedCall, ReportsEveryKindOfFailureWithItsText) {
    // Volatile, so the compiler cannot see the zero divisor and fold the division away; it must
    // happen at run time.
    volatile int zero = 0;
    const FailureCase cases[] = {
        {"ours, raised directly", [] { zephyra::RaiseKitException(std::string("Kanal 7: Wert außerhalb")); },
         KIT_EXCEPTION_CODE, Escaped("Kanal 7: Wert außerhalb")},
        {"ours, from a C++ exception",
         [] { zephyra::AtBoundary([] { throw std::runtime_error(kLongText); }); }, KIT_EXCEPTION_CODE, kLongText},
        {"ours, from a thrown non-exception", [] { zephyra::AtBoundary([] { throw 42; }); }, KIT_EXCEPTION_CODE,
         "Unbekannter Fehler"},
        {"foreign code", [] { RaiseException(0xE0465846u, 0, 0, nullptr); }, 0xE0465846u,
         std::string("Ausnahme 0xE0465846 im Plugin bei Adresse ") + kAt},
        {"ours without a text is foreign", [] { RaiseException(KIT_EXCEPTION_CODE, 0, 0, nullptr); },
         KIT_EXCEPTION_CODE, std::string("Ausnahme 0xE04B4954 im Plugin bei Adresse ") + kAt},
        {"read fault", [] { ReadFrom(0x10); }, EXCEPTION_ACCESS_VIOLATION,
         std::string("Zugriffsverletzung bei Adresse ") + kAt + ": Lesen von Adresse 0x00000010"},
        {"write fault", [] { WriteTo(0x24); }, EXCEPTION_ACCESS_VIOLATION,
         std::string("Zugriffsverletzung bei Adresse ") + kAt + ": Schreiben auf Adresse 0x00000024"},
        {"division by zero", [&zero] { zero = 7 / zero; }, EXCEPTION_INT_DIVIDE_BY_ZERO,
         std::string("Ausnahme 0xC0000094 im Plugin bei Adresse ") + kAt},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        uintptr_t chain = ChainHeadAddress();
        callguard::CallFailure failure;
        EXPECT_FALSE(callguard::Guarded(c.action, failure));
        EXPECT_EQ(c.code, failure.code);
        // regex_match covers the whole text, so anything extra before or after the expected
        // message fails the case.
        EXPECT_TRUE(std::regex_match(failure.text, std::regex(c.text))) << failure.text;
        EXPECT_EQ(chain, ChainHeadAddress());
    }
}

// Takes the instruction address out of the report and asks Windows which module holds it. WriteTo
// is linked into this executable, so the address must lie there.
TEST(GuardedCall, ReportsTheFaultingInstructionAddress) {
    callguard::CallFailure failure;
    ASSERT_FALSE(callguard::Guarded([] { WriteTo(0); }, failure));
    unsigned at = 0;
    // %X stops at the colon behind the first address, so the second address in the text is not
    // read.
    ASSERT_EQ(1, sscanf(failure.text.c_str(), "Zugriffsverletzung bei Adresse 0x%X", &at));
    HMODULE module = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(at)), &module));
    EXPECT_EQ(GetModuleHandleA(nullptr), module) << "the fault happened in this executable";
}

// Calls callguard::GuardedCall(fn, null, failure) with marks in ebx, esi and edi and
// returns what those registers hold afterwards.
struct SavedRegisters {
    uint32_t ebx, esi, edi;
};
SavedRegisters GuardWithMarkedRegisters(void (*fn)(void*), callguard::CallFailure* failure) {
    bool (*guard)(void (*)(void*), void*, callguard::CallFailure&) noexcept = &callguard::GuardedCall;
    SavedRegisters after;
    // Pushes the arguments right to left: failure, null, fn, with the reference passed as a
    // pointer. The caller removes them: three words of 4 bytes are the 12 in addl. eax, ecx and
    // edx are in-out operands because the call may overwrite them, and "memory" is listed because
    // the guard writes the failure through its pointer.
    __asm__ __volatile__(
        "pushl %%ecx\n\t"
        "pushl $0\n\t"
        "pushl %%edx\n\t"
        "movl $0x0B0B0B0B, %%ebx\n\t"
        "movl $0x05050505, %%esi\n\t"
        "movl $0x0D0D0D0D, %%edi\n\t"
        "call *%%eax\n\t"
        "addl $12, %%esp"
        : "=b"(after.ebx), "=S"(after.esi), "=D"(after.edi), "+a"(guard), "+c"(failure), "+d"(fn)
        :
        : "memory", "cc");
    return after;
}

// Scrambles the callee-saved registers, then fails.
void ScrambleAndFault(void*) {
    __asm__ __volatile__("movl $0x11111111, %%ebx\n\tmovl $0x22222222, %%esi\n\tmovl $0x33333333, %%edi"
                         :
                         :
                         : "ebx", "esi", "edi");
    WriteTo(0x40);
}

TEST(GuardedCall, RestoresTheCalleeSavedRegisters) {
    callguard::CallFailure failure;
    SavedRegisters after = GuardWithMarkedRegisters(&ScrambleAndFault, &failure);
    EXPECT_EQ(static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION), failure.code);
    // The marks differ from the values ScrambleAndFault loads, so a register left as the callee
    // had it, such as ebx at 0x11111111, shows up here.
    EXPECT_EQ(0x0B0B0B0Bu, after.ebx);
    EXPECT_EQ(0x05050505u, after.esi);
    EXPECT_EQ(0x0D0D0D0Du, after.edi);
}

// An exception frame of someone else's below the guard, as a plugin's own
// structured handler would be: it declines the exception and must then be
// called once more to unwind. It lives in the guarded callee's frame (the
// chain runs from lower to higher addresses) and counts into the test's.
struct CountingFrame {
    // Must stay first: the handler receives the registration's address and casts it to
    // CountingFrame.
    EXCEPTION_REGISTRATION_RECORD registration;
    int* searches;
    int* unwinds;
};

EXCEPTION_DISPOSITION NTAPI CountingHandler(EXCEPTION_RECORD* record, PVOID frame, CONTEXT*, PVOID) {
    CountingFrame* counting = reinterpret_cast<CountingFrame*>(frame);
    // The same handler runs in both passes; these flags mark the unwind pass, so an exception that
    // passes through adds one to each counter.
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        ++*counting->unwinds;
    else
        ++*counting->searches;
    return ExceptionContinueSearch;
}

TEST(GuardedCall, UnwindsTheFramesBelowIt) {
    uintptr_t chain = ChainHeadAddress();
    int searches = 0, unwinds = 0;
    callguard::CallFailure failure;
    bool ok = callguard::Guarded(
        [&] {
            // Links to the head found inside the guarded call, so the search goes on from this
            // frame to the guard's. Nothing here puts the old head back, because the raise does
            // not return; unlinking the frame is left to the guard, and the last check covers it.
            CountingFrame counting{{sehframe::ChainHead(), &CountingHandler}, &searches, &unwinds};
            sehframe::SetChainHead(&counting.registration);
            zephyra::RaiseKitException(std::string("unten"));
        },
        failure);
    EXPECT_FALSE(ok);
    EXPECT_EQ("unten", failure.text);
    EXPECT_EQ(1, searches);
    EXPECT_EQ(1, unwinds);
    EXPECT_EQ(chain, ChainHeadAddress());
}

// The inner fault has to end at the inner guard, with the outer one still armed for the raise that
// follows. Two failure objects show that neither report overwrites the other.
TEST(GuardedCall, NestedGuardsEachCatchWhatFailsInsideThem) {
    uintptr_t chain = ChainHeadAddress();
    callguard::CallFailure outer, inner;
    uintptr_t chainInside = 0, chainAfterInner = 0;
    bool innerOk = true;
    bool outerOk = callguard::Guarded(
        [&] {
            chainInside = ChainHeadAddress();
            innerOk = callguard::Guarded([] { ReadFrom(0x18); }, inner);
            chainAfterInner = ChainHeadAddress();
            zephyra::RaiseKitException(std::string("außen"));
        },
        outer);
    EXPECT_FALSE(innerOk);
    EXPECT_EQ(static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION), inner.code);
    EXPECT_EQ(chainInside, chainAfterInner) << "the inner guard left the outer one at the head";
    EXPECT_NE(chain, chainInside);
    EXPECT_FALSE(outerOk);
    EXPECT_EQ("außen", outer.text);
    EXPECT_EQ(chain, ChainHeadAddress());
}

TEST(CallPlugin, ThrowsTheFailureAsPluginCallErrorOnThisSide) {
    try {
        callguard::CallPlugin([] { zephyra::RaiseKitException(std::string("Plugin sagt nein")); });
        // Reached only when CallPlugin returns without throwing; an exception of another type
        // passes the handler below and fails the test too.
        FAIL() << "no error";
    } catch (const callguard::PluginCallError& e) {
        EXPECT_STREQ("Plugin sagt nein", e.what());
    }
}

}  // namespace

}  // namespace boundarytests
