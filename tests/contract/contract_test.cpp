// ABI facts of the contract headers that a plugin author relies on.
#include <zephyra/boundary.hpp>
#include <zephyra/entrypoints.h>
#include <zephyra/messagesystem.h>
#include <zephyra/plugininterface.h>
#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

// Both are defined in headers_as_c.c; C linkage lets this C++ file link to them.
extern "C" int KitHeadersCompileAsC(void);
extern "C" int KitProgramPluginExportsFromC(void);

// What a plugin defines is exactly what a host calls through.
static_assert(std::is_same_v<decltype(&DLLCreate), DLLCreateFn>);
// DLLActivate and DLLDeactivate are alternatives to DLLCreate and DLLDestroy, so each has to share
// the other name's function type.
static_assert(std::is_same_v<decltype(&DLLActivate), DLLCreateFn>);
static_assert(std::is_same_v<decltype(&DLLStart), DLLStartFn>);
static_assert(std::is_same_v<decltype(&DLLDestroy), DLLDestroyFn>);
static_assert(std::is_same_v<decltype(&DLLDeactivate), DLLDestroyFn>);
static_assert(std::is_same_v<decltype(&DLLIdentify), DLLTextFn>);
static_assert(std::is_same_v<decltype(&DLLGetVersion), DLLTextFn>);
static_assert(std::is_same_v<decltype(&DLLGetName), DLLTextFn>);
static_assert(std::is_same_v<decltype(&DLLShow), DLLActionFn>);
static_assert(std::is_same_v<decltype(&DLLConfigure), DLLActionFn>);
static_assert(std::is_same_v<decltype(&DLLAbout), DLLActionFn>);
static_assert(std::is_same_v<decltype(&DLLSendData), DLLSendDataFn>);
static_assert(std::is_same_v<decltype(&DLLSendMessage), DLLSendMessageFn>);
static_assert(std::is_same_v<decltype(&DLLIsSending), DLLIsSendingFn>);

// MSG_NEW is 10, and HostCallbacks holds five pointers of 4 bytes each, 20 in all.
TEST(Contract, HeadersCompileAsC) { EXPECT_EQ(KitHeadersCompileAsC(), 10 + 20); }

// DLLSendMessage takes its two values by copy, so this size is part of its argument bytes: a
// 4-byte slot and 2 x 16 make the 36 in the entry-point table.
TEST(Contract, MessageValueIsTheVariantLayout) {
    EXPECT_EQ(sizeof(KitValue), 16u);
    EXPECT_EQ(offsetof(VARIANT, vt), 0u);
    EXPECT_EQ(offsetof(VARIANT, lVal), 8u);
}

// The steps of 4 hold only where a function pointer has 4 bytes, so a 64-bit build fails here.
TEST(Contract, HostCallbacksKeepTheirOrder) {
    EXPECT_EQ(offsetof(HostCallbacks, CallbackSetDLLValues), 0u);
    EXPECT_EQ(offsetof(HostCallbacks, CallbackGetDLLValueEvent), 4u);
    EXPECT_EQ(offsetof(HostCallbacks, CallbackGetDLLNames), 8u);
    EXPECT_EQ(offsetof(HostCallbacks, CallbackSetDLLValue), 12u);
    EXPECT_EQ(offsetof(HostCallbacks, CallbackSendMessage), 16u);
}

// One count byte, the characters and the NUL fill the block exactly: 1 + 254 + 1 = 256.
TEST(Contract, NameBlockHoldsTheLongestNameWithItsNul) {
    EXPECT_EQ(sizeof(KitNameBlock), 256u);
    EXPECT_EQ(1 + KIT_NAME_MAX_CHARS + 1, KIT_NAME_BLOCK_SIZE);
}

// The entry-point table against the contract, row by row: names, lookup
// order, alternatives, argument bytes, results and which kind must, may or
// never exports which (DLLStart and DLLIsSending may be absent from both).
TEST(Contract, TheEntryPointTableIsTheContract) {
    struct Row {
        std::string name, alternative;
        int bytes;
        std::string result;
        std::string program, output;
        bool operator==(const Row& o) const {
            return name == o.name && alternative == o.alternative && bytes == o.bytes && result == o.result &&
                   program == o.program && output == o.output;
        }
    };
    // Written out by hand rather than taken from the header, so that a change to the macro table
    // shows up as a difference. Row order counts too. The 20 bytes are five arguments of 4.
    const std::vector<Row> contract = {
        {"DLLCreate", "DLLActivate", 20, "NONE", "REQUIRED", "REQUIRED"},
        {"DLLStart", "", 0, "NONE", "OPTIONAL", "OPTIONAL"},
        {"DLLDestroy", "DLLDeactivate", 0, "BOOLEAN", "REQUIRED", "REQUIRED"},
        {"DLLIdentify", "", 0, "TEXT", "REQUIRED", "REQUIRED"},
        {"DLLGetVersion", "", 0, "TEXT", "REQUIRED", "REQUIRED"},
        {"DLLGetName", "", 0, "TEXT", "REQUIRED", "REQUIRED"},
        {"DLLConfigure", "", 0, "NONE", "UNUSED", "REQUIRED"},
        {"DLLShow", "", 0, "NONE", "REQUIRED", "UNUSED"},
        {"DLLAbout", "", 0, "NONE", "UNUSED", "REQUIRED"},
        {"DLLSendData", "", 20, "NONE", "REQUIRED", "REQUIRED"},
        {"DLLIsSending", "", 0, "BOOLEAN", "EXTRA", "EXTRA"},
        {"DLLSendMessage", "", 36, "NONE", "REQUIRED", "REQUIRED"},
    };
// Stringizing keeps the arguments as spelled, so REQUIRED is compared as a word and an empty
// alternative becomes an empty string.
#define KIT_TABLE_ROW(name, alternative, bytes, result, program, output) \
    {#name, #alternative, bytes, #result, #program, #output},
    const std::vector<Row> table = {ZEPHYRA_ENTRY_POINTS(KIT_TABLE_ROW)};
#undef KIT_TABLE_ROW
    // Has to stop the test on a mismatch, since the loop indexes both tables with the same i.
    ASSERT_EQ(contract.size(), table.size());
    for (size_t i = 0; i < contract.size(); ++i)
        EXPECT_TRUE(contract[i] == table[i]) << "row " << i << ": " << table[i].name;
    EXPECT_EQ(ZEPHYRA_ENTRY_POINT_ROWS, static_cast<int>(table.size()));
    // Counts the rows whose program column is REQUIRED or OPTIONAL: twelve rows less DLLConfigure,
    // DLLAbout and DLLIsSending.
    EXPECT_EQ(9, KitProgramPluginExportsFromC()) << "a program plugin's default export set has nine entry points";
    EXPECT_EQ(KIT_ARG_BYTES_DLLActivate, 20);
    EXPECT_EQ(KIT_ARG_BYTES_DLLDeactivate, 0);
}

TEST(Contract, TheValueLayoutInC) {
    EXPECT_EQ(0x0100, VT_ANSITEXT);
    // guard_test.cpp spells this code out in an expected text, so the two change together.
    EXPECT_EQ(0xE04B4954u, KIT_EXCEPTION_CODE);
    EXPECT_EQ(8u, sizeof(KitTextBlockHeader));
    EXPECT_EQ(0u, offsetof(KitTextBlockHeader, count));
    EXPECT_EQ(4u, offsetof(KitTextBlockHeader, length));
}
