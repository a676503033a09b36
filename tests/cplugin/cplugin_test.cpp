// The C example plugin driven as a host drives it: its messages read through
// the C value library, its failures raised to the host's guard with the
// values already released, and its counted channel names copied.
#include "callguard/guardedcall.h"
#include "loadedplugin.h"
#include "hostcontract/nameblock.h"
#include "hostdesktop/windowtext.h"

#include <zephyra/messagesystem.h>
#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <string>

namespace cplugintests {

namespace {

class CPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA(testsupport::BesideTestExecutable("cplugin.dll").c_str());
        ASSERT_NE(nullptr, module_);
        sendMessage_ = testsupport::ExportOf<DLLSendMessageFn>(module_, "DLLSendMessage");
        sendData_ = testsupport::ExportOf<DLLSendDataFn>(module_, "DLLSendData");
        ASSERT_TRUE(sendMessage_ && sendData_);
        testsupport::ExportOf<DLLCreateFn>(module_, "DLLCreate")(nullptr, nullptr, nullptr, nullptr, nullptr);
        // Searched by title, so this has to come before any message changes the caption.
        window_ = FindWindowA("Static", "C plugin");
        ASSERT_NE(nullptr, window_);
    }
    // Runs even when SetUp stopped at a failed assertion, so module_ may still be null.
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }

    std::string Caption() const { return hostdesktop::WindowTextOf(window_); }
    // The caption once the plugin's timer, which shows the latest channel a
    // few times a second, has shown `expected` (or after two seconds).
    std::string CaptionOnceShown(const std::string& expected) const {
        for (DWORD start = GetTickCount(); Caption() != expected && GetTickCount() - start < 2000;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(10);
        }
        return Caption();
    }
    // DLLSendMessage under the host's guard; false, with `failure`, when it failed.
    bool Send(KitMsgSlot msg, const KitValue& data1, callguard::CallFailure& failure) {
        zephyra::ScopedValue data2;
        zephyra::MakeByteValue(data2.get(), 0);
        return callguard::Guarded([&] { sendMessage_(msg, data1, data2.get()); }, failure);
    }

    HMODULE module_ = nullptr;
    HWND window_ = nullptr;
    DLLSendMessageFn sendMessage_ = nullptr;
    DLLSendDataFn sendData_ = nullptr;
};

TEST_F(CPlugin, ShowsWhatItReadsAndLeavesEveryTextCountAsItWas) {
    struct Case {
        KitMsgSlot msg;
        const char* text;  // Data1 as a text value, or null for the integer 4711
        const char* caption;
    } const cases[] = {
        {MSG_AUDIO_TIMECODE, nullptr, "Timecode 4711"},
        {MSG_AUDIO_TIMECODE, "  $FF", "Timecode 255"},
        {256 + MSG_AUDIO_TIMECODE, "-12", "Timecode -12"},
        {MSG_NEW, "Neue Show", "MSG_NEW, Neue Show"},
        {MSG_OPEN, nullptr, "MSG_OPEN, 4711"},
        {MSG_SAVE, "", "MSG_SAVE, "},
        {14, "nicht gelesen", "MSG_SAVE, "},  // no row: the caption stays
    };
    // The rows build on each other: the last one shows nothing and expects the caption of the row
    // before it. Slot 256 + MSG_AUDIO_TIMECODE has to act as MSG_AUDIO_TIMECODE, since the message
    // is in the low byte.
    for (const Case& c : cases) {
        zephyra::ScopedValue data1;
        if (c.text) {
            zephyra::MakeTextValue(data1.get(), zephyra::AnsiText(c.text));
        } else {
            zephyra::MakeIntegerValue(data1.get(), 4711);
        }
        // c.text is checked because pcVal shares storage with the integer: for 4711 it would be a
        // non-null pointer to nowhere. pcVal is checked because a null text pointer has no header
        // to read.
        const LONG countBefore = data1.get().pcVal && c.text ? KitTextHeader(data1.get().pcVal)->count : 0;
        callguard::CallFailure failure;
        ASSERT_TRUE(Send(c.msg, data1.get(), failure)) << c.msg << ": " << failure.text;
        EXPECT_EQ(c.caption, Caption()) << c.msg;
        if (c.text && data1.get().pcVal) {
            // An unchanged count means the plugin gave back each reference it took.
            EXPECT_EQ(countBefore, KitTextHeader(data1.get().pcVal)->count) << c.msg;
        }
    }
}

TEST_F(CPlugin, AFailedConversionReachesTheHostWithItsTextAfterTheValuesAreReleased) {
    {
        zephyra::ScopedValue text;
        zephyra::MakeTextValue(text.get(), zephyra::AnsiText("abc"));
        callguard::CallFailure failure;
        EXPECT_FALSE(Send(MSG_AUDIO_TIMECODE, text.get(), failure));
        EXPECT_EQ(KIT_EXCEPTION_CODE, failure.code);
        EXPECT_EQ("'abc' ist kein gültiger Integerwert", failure.text);
        EXPECT_EQ(1, KitTextHeader(text.get().pcVal)->count) << "the plugin released its reference before raising";
    }
    {
        zephyra::ScopedValue array;
        zephyra::MakeArrayValue(array.get(), 0, 2);
        callguard::CallFailure failure;
        EXPECT_FALSE(Send(MSG_NEW, array.get(), failure));
        EXPECT_EQ(KIT_EXCEPTION_CODE, failure.code);
        // 0x2003 is VT_ARRAY (0x2000) combined with VT_I4 (3).
        EXPECT_EQ("Ungültige Typumwandlung: ein Wert vom Typ 0x2003 hat keine Textform", failure.text);
        EXPECT_EQ(1u, SafeArrayGetDim(array.get().parray)) << "the caller's array is untouched";
    }
    // Still the title found in SetUp, as both messages failed.
    EXPECT_EQ("C plugin", Caption()) << "a failed message shows nothing";
}

TEST_F(CPlugin, CopiesTheCountedNameAndReadsACountOfZeroAsTheEmptyName) {
    const KitNameBlock dimmer = hostcontract::MakeNameBlock("Dimmer");
    sendData_(3, 0, 255, 10, &dimmer);
    EXPECT_EQ("C plugin", Caption()) << "DLLSendData keeps the line for the timer, within a host's frame";
    EXPECT_EQ("Kanal 3: 0 -> 255 in 10 ms, Dimmer", CaptionOnceShown("Kanal 3: 0 -> 255 in 10 ms, Dimmer"));

    KitNameBlock zeroCount{};
    zeroCount.bytes[0] = 0;
    zeroCount.bytes[1] = 'X';  // behind a count of 0: not part of the name
    sendData_(1, 5, 6, 0, &zeroCount);
    EXPECT_EQ("Kanal 1: 5 -> 6 in 0 ms, ", CaptionOnceShown("Kanal 1: 5 -> 6 in 0 ms, "));

    const KitNameBlock longest = hostcontract::MakeNameBlock(std::string(300, 'n'));
    sendData_(512, 0, 0, 0, &longest);
    const std::string longestLine = "Kanal 512: 0 -> 0 in 0 ms, " + std::string(KIT_NAME_MAX_CHARS, 'n');
    EXPECT_EQ(longestLine, CaptionOnceShown(longestLine));
}

}  // namespace

}  // namespace cplugintests
