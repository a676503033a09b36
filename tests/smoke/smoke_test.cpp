// The interface headers compile in C++ and the test runner works under Wine.
#include "messagesystem.h"
#include "plugininterface.h"

#include <gtest/gtest.h>

TEST(Smoke, MessageNumbersAreBytes) {
    EXPECT_EQ(10, MSG_NEW);
    EXPECT_EQ(sizeof(KitMsg), 1u);
}
