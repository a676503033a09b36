// Both example plugins that read messages, in C and in C++: when Data1
// cannot be adopted, the call fails as a platform exception and Data2 stays
// the caller's, untouched (its text block keeps the count the caller gave it).
#include "callguard/guardedcall.h"
#include "loadedplugin.h"

#include <zephyra/messagesystem.h>
#include <zephyra/messagevalue.h>

#include <gtest/gtest.h>

#include <climits>

namespace examplestests {

TEST(ExamplePlugins, AFailedAdoptionOfData1LeavesData2TheCallers) {
    for (const char* dll : {"cplugin.dll", "outputplugin.dll"}) {
        SCOPED_TRACE(dll);
        HMODULE module = LoadLibraryA(testsupport::BesideTestExecutable(dll).c_str());
        ASSERT_NE(module, nullptr);
        auto sendMessage = testsupport::ExportOf<DLLSendMessageFn>(module, "DLLSendMessage");
        ASSERT_NE(sendMessage, nullptr);

        // A constant text block claiming more characters than a block can
        // hold: the callee's copy of it fails before it reads a character.
        struct {
            KitTextBlockHeader header;
            char chars[4];
        } tooLong = {{KIT_CONSTANT_TEXT_BLOCK, LONG_MAX}, "abc"};
        KitValue data1{}, data2{};
        data1.vt = VT_ANSITEXT;
        data1.pcVal = tooLong.chars;
        KitFailure failure = {KIT_OK, nullptr};
        ASSERT_EQ(KitMakeTextValue(&data2, "Name", 4, &failure), KIT_OK);
        callguard::CallFailure callFailure;
        EXPECT_FALSE(callguard::Guarded([&] { sendMessage(MSG_NEW, data1, data2); }, callFailure));
        EXPECT_EQ(callFailure.code, KIT_EXCEPTION_CODE);
        EXPECT_EQ(KitTextHeader(data2.pcVal)->count, 1);
        EXPECT_STREQ(data2.pcVal, "Name");
        KitReleaseValue(&data2);
        FreeLibrary(module);
    }
}

}  // namespace examplestests
