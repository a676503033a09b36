// The runtime's floating-point step and the guard, in this module, under the
// host's word 0x1372: plugin code runs with every x87 exception masked, the
// host gets its control word back whatever the code left (MXCSR, which the
// step leaves alone, untouched), a callback runs under the
// host's words, and a floating-point exception that reaches the guard is
// named and leaves nothing pending and nothing on the x87 stack behind.
#include "callguard/guardedcall.h"
#include "hostcontract/hostwords.h"

#include <zephyra/boundary.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <stdexcept>

namespace fpstatetests {

namespace {

constexpr uint16_t kAllMasked = hostcontract::kHostX87ControlWord | KIT_X87_EXCEPTIONS;

volatile double zero = 0.0, huge = 1e300;

void DivideByZero() { volatile double q = 1.0 / zero; (void)q; }
void Overflow() { volatile double p = huge * huge; (void)p; }
volatile double notANumber = std::nan("");

void ConvertNaN() { volatile long n = static_cast<long>(notANumber); (void)n; }
void CompareNaN() { volatile bool b = notANumber < zero; (void)b; }

// The exception flags the host's word unmasks, still pending: the next x87
// instruction of the host would raise them.
uint16_t PendingForTheHost() { return KitX87StatusWord() & ~hostcontract::kHostX87ControlWord & KIT_X87_EXCEPTIONS; }

struct StepCase {
    const char* name;
    std::function<void()> body;
};

const StepCase kBodies[] = {
    {"divides by zero", &DivideByZero},
    {"overflows", &Overflow},
    {"converts a NaN", &ConvertNaN},
    {"compares a NaN", &CompareNaN},
    {"leaves 24-bit precision", [] { KitLoadX87ControlWord(KitX87ControlWord() & ~0x0300u); }},
    {"leaves rounding towards zero", [] { KitLoadX87ControlWord(KitX87ControlWord() | 0x0C00u); }},
    {"unmasks everything after dividing by zero",
     [] {
         DivideByZero();
         KitLoadX87ControlWord(KitX87ControlWord() & ~KIT_X87_EXCEPTIONS);
     }},
};

TEST(FloatingStep, PluginCodeRunsMaskedAndTheHostGetsItsWordsBack) {
    for (const StepCase& c : kBodies) {
        SCOPED_TRACE(c.name);
        const hostcontract::UnderHostFloatingWords host;
        uint16_t inside = 0;
        callguard::CallFailure failure;
        const bool returned = callguard::Guarded(
            [&] {
                zephyra::AtBoundary([&] {
                    inside = KitX87ControlWord();
                    c.body();
                });
            },
            failure);
        const uint16_t after = KitX87ControlWord();
        const uint32_t mxcsr = KitMxcsr();
        const uint16_t pending = PendingForTheHost();
        EXPECT_TRUE(returned) << failure.text;
        EXPECT_EQ(kAllMasked, inside);
        EXPECT_EQ(hostcontract::kHostX87ControlWord, after);
        EXPECT_EQ(hostcontract::kHostMxcsr, mxcsr);
        EXPECT_EQ(0, pending);
    }
}

TEST(FloatingStep, ACallbackRunsUnderTheHostsWordsAndThePluginsComeBack) {
    const hostcontract::UnderHostFloatingWords host;
    uint16_t inCallback = 0, afterCallback = 0, nestedEntry = 0, afterNested = 0, afterThrow = 0;
    zephyra::AtBoundary([&] {
        zephyra::AtHost([&] {
            inCallback = KitX87ControlWord();
            // The host's callback calls the plugin again.
            zephyra::AtBoundary([&] { nestedEntry = KitX87ControlWord(); });
            afterNested = KitX87ControlWord();
        });
        afterCallback = KitX87ControlWord();
        try {
            zephyra::AtHost([]() -> int { throw std::runtime_error("Rückruf gescheitert"); });
        } catch (const std::runtime_error&) {
            afterThrow = KitX87ControlWord();
        }
    });
    EXPECT_EQ(hostcontract::kHostX87ControlWord, inCallback);
    EXPECT_EQ(kAllMasked, nestedEntry);
    EXPECT_EQ(hostcontract::kHostX87ControlWord, afterNested) << "the nested call gave the callback's host its word";
    EXPECT_EQ(kAllMasked, afterCallback);
    EXPECT_EQ(kAllMasked, afterThrow);
    EXPECT_EQ(hostcontract::kHostX87ControlWord, KitX87ControlWord());
}

// A window procedure of the plugin's own, outside the kit's form layer.
TEST(FloatingStep, APluginCodeScopeTakesTheStepForCodeWithoutAnEntryPoint) {
    const hostcontract::UnderHostFloatingWords host;
    uint16_t inside = 0;
    {
        const zephyra::PluginCode code;
        inside = KitX87ControlWord();
        DivideByZero();
    }
    EXPECT_EQ(kAllMasked, inside);
    EXPECT_EQ(hostcontract::kHostX87ControlWord, KitX87ControlWord());
    EXPECT_EQ(0, PendingForTheHost());
}

TEST(FloatingStep, ACallbackOutsideAnyCallFindsTheWordsAsTheyAre) {
    const hostcontract::UnderHostFloatingWords host;
    KitLoadX87ControlWord(kAllMasked);
    uint16_t inCallback = 0;
    zephyra::AtHost([&] { inCallback = KitX87ControlWord(); });
    EXPECT_EQ(kAllMasked, inCallback);
}

// The x87 control word at the moment the kit's exception is raised, before
// any handler of the frames' owners (the guard gives its caller the words
// back as well, so it could not tell).
uint16_t wordAtRaise = 0;
LONG CALLBACK NoteWordAtRaise(EXCEPTION_POINTERS* pointers) {
    if (pointers->ExceptionRecord->ExceptionCode == KIT_EXCEPTION_CODE) wordAtRaise = KitX87ControlWord();
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(FloatingStep, AFailureIsRaisedUnderTheHostsWords) {
    const hostcontract::UnderHostFloatingWords host;
    PVOID handler = AddVectoredExceptionHandler(1, &NoteWordAtRaise);
    ASSERT_NE(nullptr, handler);
    callguard::CallFailure failure;
    const bool returned = callguard::Guarded(
        [] { zephyra::AtBoundary([] { throw std::runtime_error("Wert außerhalb"); }); }, failure);
    RemoveVectoredExceptionHandler(handler);
    EXPECT_FALSE(returned);
    EXPECT_EQ("Wert außerhalb", failure.text);
    EXPECT_EQ(hostcontract::kHostX87ControlWord, wordAtRaise);
}

TEST(GuardedCall, NamesAFloatingPointExceptionAndLeavesNothingPending) {
    struct Case {
        const char* name;
        void (*fault)();
        DWORD code;
        const char* what;
    };
    const Case cases[] = {
        {"division by zero", &DivideByZero, EXCEPTION_FLT_DIVIDE_BY_ZERO, "Division durch Null"},
        {"overflow", &Overflow, EXCEPTION_FLT_OVERFLOW, "Überlauf"},
        {"NaN converted", &ConvertNaN, EXCEPTION_FLT_INVALID_OPERATION, "ungültige Operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostcontract::UnderHostFloatingWords host;
        callguard::CallFailure failure;
        EXPECT_FALSE(callguard::Guarded(c.fault, failure));
        const uint16_t word = KitX87ControlWord();
        const uint16_t pending = PendingForTheHost();
        const int top = (KitX87StatusWord() >> 11) & 7;  // 0: the callee's values are off the register stack
        EXPECT_EQ(c.code, failure.code);
        EXPECT_TRUE(std::regex_match(failure.text, std::regex(std::string("Gleitkommaausnahme 0x[0-9A-F]{8} \\(") +
                                                              c.what + "\\) im Plugin bei Adresse 0x[0-9A-F]{8}")))
            << failure.text;
        EXPECT_EQ(hostcontract::kHostX87ControlWord, word);
        EXPECT_EQ(0, pending);
        EXPECT_EQ(0, top);
        // The caller's own arithmetic goes on.
        volatile double third = 1.0 / 3.0 + huge;
        EXPECT_GT(third, 1.0);
    }
}

}  // namespace

}  // namespace fpstatetests
