// What the plugin does with the host's messages: Label6 shows New, Open and
// Save, Label17 the audio time code, every other number changes nothing, and
// a value without the needed form fails the call and leaves the labels alone.
#include "plugindriver.h"
#include "valuerows.h"

#include <zephyra/messagesystem.h>
#include <zephyra/values.hpp>

#include <gtest/gtest.h>

namespace messagetests {

namespace {

class IncomingMessages : public ::testing::Test {
protected:
    void SetUp() override { plugin.Activate(); }

    // Sends msg with data1 and the one-byte value 0 as Data2; true when it returned.
    bool Send(KitMsgSlot msg, const BuildValue& data1, callguard::CallFailure& failure) {
        zephyra::ScopedValue value1, value2;
        data1(value1.get());
        zephyra::MakeByteValue(value2.get(), 0);
        return plugin.Send(msg, value1.get(), value2.get(), failure);
    }

    // A snapshot of the three labels and the list items, taken before and after a call and
    // compared as a whole. The selection in the list is not part of it.
    struct PanelState {
        std::string label6, label17, label18;
        std::vector<std::string> scenes;
        bool operator==(const PanelState& o) const {
            return label6 == o.label6 && label17 == o.label17 && label18 == o.label18 && scenes == o.scenes;
        }
    };
    PanelState State() const {
        return {plugin.Caption("Label6"), plugin.Caption("Label17"), plugin.Caption("Label18"), plugin.ListItems()};
    }

    PluginDriver plugin;
};

TEST_F(IncomingMessages, LabelsShowTheTextAndIntegerForms) {
    struct Row {
        KitMsgSlot msg;
        BuildValue data1;
        const char* label;
        const char* expected;
    };
    // The time code rows pin down the integer conversion: a Boolean true arrives as -1 but the
    // text True as 1, and 2.5 becomes 2, so the label shows the converted integer and not the
    // source text. The Label6 rows keep the text form, and an empty text leaves just the prefix.
    const Row rows[] = {
        {MSG_NEW, Integer(1), "Label6", "MSG_NEW, 1"},
        {MSG_SAVE, Text("Show 7"), "Label6", "MSG_SAVE, Show 7"},
        {MSG_OPEN, Text(""), "Label6", "MSG_OPEN, "},
        {256 + MSG_NEW, Integer(7), "Label6", "MSG_NEW, 7"},  // only the low byte counts
        {MSG_OPEN, Byte(200), "Label6", "MSG_OPEN, 200"},
        {MSG_AUDIO_TIMECODE, Byte(255), "Label17", "255"},
        {MSG_AUDIO_TIMECODE, Integer(-5), "Label17", "-5"},
        {MSG_AUDIO_TIMECODE, Text("42"), "Label17", "42"},
        {MSG_AUDIO_TIMECODE, Boolean(true), "Label17", "-1"},
        {MSG_AUDIO_TIMECODE, Real(2.5), "Label17", "2"},
        {MSG_AUDIO_TIMECODE, Text("True"), "Label17", "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("MSG ") + std::to_string(row.msg) + " -> " + row.expected);
        const std::string otherLabel = std::string(row.label) == "Label6" ? "Label17" : "Label6";
        // An earlier row may have written this label, so it is compared with its caption just
        // before the call and not with a start value.
        const std::string otherBefore = plugin.Caption(otherLabel.c_str());
        callguard::CallFailure failure;
        ASSERT_TRUE(Send(row.msg, row.data1, failure)) << failure.text;
        EXPECT_EQ(row.expected, plugin.Caption(row.label));
        EXPECT_EQ(otherBefore, plugin.Caption(otherLabel.c_str())) << "one kind never writes the other label";
    }
    EXPECT_TRUE(plugin.sent.empty()) << "no message answers the host";
    EXPECT_EQ(std::vector<testsupport::RecordedBox>{}, plugin.OtherBoxes());
}

TEST_F(IncomingMessages, NumbersWithoutAnActionChangeNothing) {
    plugin.Click("NewPluginScene");  // a scene in the list, so a stray scene action would show
    // The click made the plugin announce its new scene. That record is dropped so that the final
    // check sees only what the messages caused.
    plugin.sent.clear();
    const PanelState before = State();
    // 256 + 14 has the low byte 14 and must behave like 14. The casts give the braced list a
    // single element type, which the loop needs to compile.
    for (KitMsgSlot msg : {14u, 0u, 31u, 255u, 256u + 14u, unsigned(MSG_PLUGINSCENE_NEW), unsigned(MSG_GRAND_MASTER)}) {
        SCOPED_TRACE(msg);
        callguard::CallFailure failure;
        // The text abc has no integer form, so a number wrongly handled as the time code would
        // fail here, and the integer sent next would show in a label.
        EXPECT_TRUE(Send(msg, Text("abc"), failure)) << failure.text;
        EXPECT_TRUE(Send(msg, Integer(1), failure)) << failure.text;
        EXPECT_TRUE(State() == before);
    }
    EXPECT_TRUE(plugin.sent.empty());
    EXPECT_EQ(std::vector<testsupport::RecordedBox>{}, plugin.OtherBoxes());
}

TEST_F(IncomingMessages, AFailedConversionFailsTheCallAndKeepsTheLabels) {
    callguard::CallFailure failure;
    ASSERT_TRUE(Send(MSG_NEW, Text("before"), failure));
    // The labels now hold known captions, the second one 12. The rows share this session, so each
    // failed call must leave both as they are for the next.
    ASSERT_TRUE(Send(MSG_AUDIO_TIMECODE, Integer(12), failure));
    struct Row {
        KitMsgSlot msg;
        BuildValue data1;
        const char* error;  // nullptr: any text
    };
    const Row rows[] = {
        {MSG_AUDIO_TIMECODE, Text("abc"), "'abc' ist kein gültiger Integerwert"},
        {MSG_AUDIO_TIMECODE, NullValue(), nullptr},
        {MSG_AUDIO_TIMECODE, IntegerArray(), nullptr},
        {MSG_NEW, IntegerArray(), nullptr},
        {MSG_SAVE, NullValue(), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.msg);
        zephyra::ScopedValue value1, value2;
        row.data1(value1.get());
        // Data2 is a text here because its block carries a reference count. After the failed call,
        // 1 means that only value2 still holds the block; a copy lost while the exception unwound
        // would leave 2.
        zephyra::MakeTextValue(value2.get(), "second value");
        callguard::CallFailure rowFailure;
        EXPECT_FALSE(plugin.Send(row.msg, value1.get(), value2.get(), rowFailure));
        EXPECT_EQ(KIT_EXCEPTION_CODE, rowFailure.code);
        if (row.error != nullptr) {
            EXPECT_EQ(row.error, rowFailure.text);
        }
        EXPECT_FALSE(rowFailure.text.empty());
        EXPECT_EQ(1, KitTextHeader(value2.get().pcVal)->count) << "the plugin released its copy on the way out";
        EXPECT_EQ("MSG_NEW, before", plugin.Caption("Label6"));
        EXPECT_EQ("12", plugin.Caption("Label17"));
    }
    EXPECT_EQ(std::vector<testsupport::RecordedBox>{}, plugin.OtherBoxes()) << "the failure goes to the caller, not into a box";
}

TEST_F(IncomingMessages, Data2OfTheLabelMessagesIsNotRead) {
    zephyra::ScopedValue value1, value2;
    zephyra::MakeIntegerValue(value1.get(), 3);
    // An array as a new scene name makes a rename fail for want of a text form, so a label message
    // that converted Data2 would fail here as well.
    zephyra::MakeArrayValue(value2.get(), 0, 2);
    callguard::CallFailure failure;
    ASSERT_TRUE(plugin.Send(MSG_NEW, value1.get(), value2.get(), failure)) << failure.text;
    EXPECT_EQ("MSG_NEW, 3", plugin.Caption("Label6"));
    ASSERT_TRUE(plugin.Send(MSG_AUDIO_TIMECODE, value1.get(), value2.get(), failure)) << failure.text;
    EXPECT_EQ("3", plugin.Caption("Label17"));
}

TEST(IncomingBeforeCreate, MessagesAndChannelDataHaveNoEffect) {
    PluginDriver plugin;
    callguard::CallFailure failure;
    EXPECT_TRUE(plugin.SendTexts(MSG_NEW, "early", "", failure)) << failure.text;
    EXPECT_TRUE(plugin.SendTexts(MSG_PLUGINSCENE_DELETE, "{00000000-0000-0000-0000-000000000001}", "", failure))
        << failure.text;
    KitNameBlock name = {{4, 'a', 'b', 'c', 0}};
    EXPECT_TRUE(plugin.SendData(1, 0, 255, 0, &name, failure)) << failure.text;
    EXPECT_TRUE(plugin.recorder.Boxes().empty()) << "no notice without a panel";
    plugin.Activate();
    EXPECT_EQ("...", plugin.Caption("Label6"));
}

}  // namespace

}  // namespace messagetests
