// The output plugin example driven as a host drives it: the channel data it
// keeps and reports through DLLIsSending and its configure box, the show name
// it keeps from a message as a copy of its own, and a failing message that
// leaves as a platform exception while the plugin goes on working.
#include "dialogrecorder.h"
#include "callguard/guardedcall.h"
#include "loadedplugin.h"
#include "hostcontract/nameblock.h"

#include <zephyra/messagesystem.h>
#include <zephyra/plugininterface.h>
#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace examplestests {

namespace {

// One message from the plugin as plain data: the text is a std::string, so the entry stays valid
// after the values it came from are released.
struct LogLine {
    unsigned msg;
    std::string text;
};
std::vector<LogLine> sent;

// The callback handed to DLLCreate. Both values are adopted before data1 is read and both are
// released before returning, so nothing but the copied text outlives the call.
void KIT_CALL RecordMessage(KitMsgSlot msg, KitValue data1, KitValue data2) {
    zephyra::AdoptValue(data1);
    zephyra::AdoptValue(data2);
    sent.push_back({msg & 0xFF, zephyra::ValueToText(data1).str()});
    zephyra::ReleaseValue(data1);
    zephyra::ReleaseValue(data2);
}

class OutputPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryA(testsupport::BesideTestExecutable("outputplugin.dll").c_str());
        ASSERT_NE(module, nullptr);
        create = testsupport::ExportOf<DLLCreateFn>(module, "DLLCreate");
        destroy = testsupport::ExportOf<DLLDestroyFn>(module, "DLLDestroy");
        configure = testsupport::ExportOf<DLLActionFn>(module, "DLLConfigure");
        isSending = testsupport::ExportOf<DLLIsSendingFn>(module, "DLLIsSending");
        sendData = testsupport::ExportOf<DLLSendDataFn>(module, "DLLSendData");
        sendMessage = testsupport::ExportOf<DLLSendMessageFn>(module, "DLLSendMessage");
        // The log is shared by the whole file. Emptied before the plugin gets the callback, it
        // holds nothing from the test before, and the first test below can count exactly one
        // entry.
        sent.clear();
        create(nullptr, nullptr, nullptr, nullptr, &RecordMessage);
    }
    void TearDown() override {
        if (module != nullptr) FreeLibrary(module);
    }

    // The configure box's text; the box is confirmed at once.
    std::string ConfigureBox() {
        // The recorder has to exist before configure() runs, since the box blocks that call until
        // something confirms it.
        testsupport::DialogRecorder recorder;
        configure();
        EXPECT_EQ(recorder.Boxes().size(), 1u);
        return recorder.Boxes().empty() ? std::string() : recorder.Boxes().front().text;
    }

    // Sends one text message the way a host does: the values belong to the sender and are released
    // when the scope ends, so the plugin has to copy what it wants to keep.
    void SendText(unsigned msg, const char* text) {
        zephyra::ScopedValue data1, data2;
        zephyra::MakeTextValue(data1.get(), zephyra::AnsiText(text));
        zephyra::MakeByteValue(data2.get(), 0);
        sendMessage(msg, data1.get(), data2.get());
    }

    HMODULE module = nullptr;
    DLLCreateFn create = nullptr;
    DLLDestroyFn destroy = nullptr;
    DLLActionFn configure = nullptr;
    DLLIsSendingFn isSending = nullptr;
    DLLSendDataFn sendData = nullptr;
    DLLSendMessageFn sendMessage = nullptr;
};

TEST_F(OutputPlugin, ConfigureBoxShowsNothingYetAndLogsToTheHost) {
    EXPECT_EQ(ConfigureBox(), "Ausgabe: Keine Kanaldaten\r\nkeine Show");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].msg, static_cast<unsigned>(MSG_DEBUGLOG_ENTRY));
    EXPECT_EQ(sent[0].text, "Outputplugin: Konfiguration angezeigt");
    EXPECT_EQ(isSending() & 0xFF, 0);
}

TEST_F(OutputPlugin, SendsWhileAFadeRunsAndStopsAtDestroy) {
    KitNameBlock name = hostcontract::MakeNameBlock("Dimmer");
    sendData(7, 0, 255, 0, &name);
    EXPECT_EQ(isSending() & 0xFF, 0) << "a value without a fade is sent at once";
    sendData(7, 0, 200, 60000, &name);
    EXPECT_EQ(isSending() & 0xFF, 1);
    EXPECT_EQ(destroy() & 0xFF, 1);
    EXPECT_EQ(isSending() & 0xFF, 0);
}

TEST_F(OutputPlugin, KeepsChannelDataWithinTheTableAndCopiesNames) {
    struct Case {
        int address;
        int end;
        std::string name;
        bool countZero;  // the block's byte 0 is 0: the empty name
        std::string summary;
    };
    const std::string longest(KIT_NAME_MAX_CHARS, 'N');
    const Case cases[] = {
        {0, 10, "Null", false, "Keine Kanaldaten"},
        {KIT_CHANNEL_COUNT + 1, 10, "Zu weit", false, "Keine Kanaldaten"},
        {1, 128, "Erster", false, "1 Kanal mit Daten, zuletzt Kanal 1 = 128 (Erster)"},
        {KIT_CHANNEL_COUNT, 255, "Rest", true, "2 Kanäle mit Daten, zuletzt Kanal 512 = 255 ()"},
        {1, 5, longest, false, "2 Kanäle mit Daten, zuletzt Kanal 1 = 5 (" + longest + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        KitNameBlock name = hostcontract::MakeNameBlock(c.name);
        if (c.countZero) name.bytes[0] = 0;
        sendData(c.address, 0, c.end, 0, &name);
        name = hostcontract::MakeNameBlock("überschrieben");  // the plugin copied what it keeps
        EXPECT_EQ(ConfigureBox(), "Ausgabe: " + c.summary + "\r\nkeine Show");
    }
}

TEST_F(OutputPlugin, KeepsTheShowNameAfterTheSenderReleasedIt) {
    // Taken before the message; SendText has released its own values by the time it returns, so an
    // extra block would be one the plugin held on to.
    const zephyra::TextHeapUsage before = zephyra::CurrentTextHeapUsage();
    SendText(MSG_OPEN, "Sommerfest");
    EXPECT_EQ(zephyra::CurrentTextHeapUsage().blocks, before.blocks) << "the plugin keeps no block of the sender's";
    EXPECT_EQ(ConfigureBox(), "Ausgabe: Keine Kanaldaten\r\nShow \"Sommerfest\"");
    SendText(MSG_AUDIO_TIMECODE, "ignoriert");
    SendText(MSG_SAVE, "Herbstfest");
    EXPECT_EQ(ConfigureBox(), "Ausgabe: Keine Kanaldaten\r\nShow \"Herbstfest\"");
}

TEST_F(OutputPlugin, AMessageWithoutATextFormFailsAsAPlatformException) {
    zephyra::ScopedValue data1, data2;
    // An array with the bounds 0 to 2 has no text form, so the plugin fails while reading it.
    zephyra::MakeArrayValue(data1.get(), 0, 2);
    zephyra::MakeByteValue(data2.get(), 0);
    callguard::CallFailure failure;
    const bool returned = callguard::Guarded([&] { sendMessage(MSG_NEW, data1.get(), data2.get()); }, failure);
    EXPECT_FALSE(returned);
    EXPECT_EQ(failure.code, KIT_EXCEPTION_CODE);
    SendText(MSG_NEW, "Neu");
    EXPECT_EQ(ConfigureBox(), "Ausgabe: Keine Kanaldaten\r\nShow \"Neu\"");
}

}  // namespace

}  // namespace examplestests
