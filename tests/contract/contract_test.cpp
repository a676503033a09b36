// ABI facts of the contract headers that a plugin author relies on.
#include <zephyra/messagesystem.h>
#include <zephyra/plugininterface.h>

#include <gtest/gtest.h>

#include <cstddef>

extern "C" int KitHeadersCompileAsC(void);

TEST(Contract, HeadersCompileAsC) { EXPECT_EQ(KitHeadersCompileAsC(), 10 + 20); }

TEST(Contract, MessageValueIsTheVariantLayout) {
    EXPECT_EQ(sizeof(KitValue), 16u);
    EXPECT_EQ(offsetof(VARIANT, vt), 0u);
    EXPECT_EQ(offsetof(VARIANT, lVal), 8u);
}

TEST(Contract, HostCallbacksKeepTheirOrder) {
    EXPECT_EQ(offsetof(HostCallbacks, CallbackSetDLLValues), 0u);
    EXPECT_EQ(offsetof(HostCallbacks, CallbackGetDLLValueEvent), 4u);
    EXPECT_EQ(offsetof(HostCallbacks, CallbackGetDLLNames), 8u);
    EXPECT_EQ(offsetof(HostCallbacks, CallbackSetDLLValue), 12u);
    EXPECT_EQ(offsetof(HostCallbacks, CallbackSendMessage), 16u);
}

TEST(Contract, NameBlockHoldsTheLongestNameWithItsNul) {
    EXPECT_EQ(sizeof(KitNameBlock), 256u);
    EXPECT_EQ(1 + KIT_NAME_MAX_CHARS + 1, KIT_NAME_BLOCK_SIZE);
}
