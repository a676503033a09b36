#include "testvalues.h"

#include "plugincheck/harness/callimages.h"

#include "hostcontract/messagecatalogue.h"

namespace plugincheck {

TestValues::TestValues()
    : words_(new CheckerText("Neue Show")),
      number_(new CheckerText("42")),
      guid_(new CheckerText("{86F714CE-B376-45FB-847F-DCF81A4DB132}")),
      name_(new CheckerText("Szene 1")) {}

CheckerText* TestValues::TextOf(TestValue which) noexcept {
    switch (which) {
    case TestValue::TextWords: return words_.get();
    case TestValue::TextNumber: return number_.get();
    case TestValue::TextGuid: return guid_.get();
    case TestValue::TextName: return name_.get();
    default: return nullptr;
    }
}

KitValue TestValues::Build(TestValue which) {
    if (CheckerText* text = TextOf(which)) return text->Value();
    switch (which) {
    case TestValue::Integer1: return IntegerImage(1);
    case TestValue::IntegerMinus5: return IntegerImage(-5);
    case TestValue::Integer12345: return IntegerImage(12345);
    case TestValue::Byte0: return ByteImage(0);
    case TestValue::Byte200: return ByteImage(200);
    case TestValue::Byte255: return ByteImage(255);
    case TestValue::BooleanTrue: return BooleanImage(true);
    case TestValue::EmptyText: return EmptyTextImage();
    case TestValue::Null: return KindImage(VT_NULL);
    case TestValue::Array:
        arrays_.push_back(std::make_unique<PoisonedArray>(std::initializer_list<int32_t>{144, 60, 100}));
        return arrays_.back()->Value();
    default: return KindImage(VT_EMPTY);
    }
}

void TestValues::Return(const KitValue& sent, const std::string& lent) {
    if (sent.vt != (VT_ARRAY | VT_I4)) return;
    for (const std::unique_ptr<PoisonedArray>& array : arrays_)
        if (array->Value().parray == sent.parray) {
            PoisonedArray* poisoned = array.get();
            poisoned->Poison();
            lentArrays_.Add([poisoned](uintptr_t at) { return poisoned->Holds(at); }, lent);
        }
}

std::string TestValues::Describe(TestValue which) {
    switch (which) {
    case TestValue::Integer1: return "integer 1";
    case TestValue::IntegerMinus5: return "integer -5";
    case TestValue::Integer12345: return "integer 12345";
    case TestValue::Byte0: return "one-byte 0";
    case TestValue::Byte200: return "one-byte 200";
    case TestValue::Byte255: return "one-byte 255";
    case TestValue::BooleanTrue: return "boolean true";
    case TestValue::TextWords: return "text \"Neue Show\"";
    case TestValue::TextNumber: return "text \"42\"";
    case TestValue::TextGuid: return "text GUID";
    case TestValue::TextName: return "text \"Szene 1\"";
    case TestValue::EmptyText: return "empty text";
    case TestValue::Array: return "array [144, 60, 100]";
    case TestValue::Null: return "null value";
    }
    return "?";
}

std::string DescribeMessage(const MessageCase& c) {
    return std::string("DLLSendMessage(") + c.msgName + ", " + TestValues::Describe(c.data1) + ", " +
           TestValues::Describe(c.data2) + ")";
}

namespace {

using V = TestValue;

// A case of a catalogue message, under the catalogue's name.
MessageCase Named(KitMsg msg, V data1, V data2) { return {msg, hostcontract::FindMessage(msg)->name, data1, data2}; }

// The values worth sending for each content a message to a plugin carries.
std::vector<V> ValuesFor(KitMessageData data) {
    switch (data) {
    case KIT_DATA_TEXT_FORM: return {V::Integer1, V::Byte200, V::BooleanTrue, V::TextWords, V::EmptyText};
    case KIT_DATA_INTEGER_FORM: return {V::Integer12345, V::IntegerMinus5, V::Byte255, V::BooleanTrue, V::TextNumber};
    case KIT_DATA_TEXT: return {V::TextGuid};
    default: return {V::Byte0};  // not read: the one-byte value 0, as a sender passes it
    }
}

}  // namespace

const std::vector<MessageCase>& MessagesToPlugin() {
    static const std::vector<MessageCase> cases = [] {
        std::vector<MessageCase> list;
        // Every row to a plugin with each value of its Data1; Data2 a name where it carries a text.
        for (const hostcontract::MessageRow& row : hostcontract::kMessageCatalogue) {
            if (!row.ToPlugin()) continue;
            V data2 = row.data2 == KIT_DATA_TEXT ? V::TextName : V::Byte0;
            for (V data1 : ValuesFor(row.data1)) list.push_back({row.msg, row.name, data1, data2});
        }
        // Numbers without a row, and one that arrives as MSG_NEW through its low byte.
        list.push_back({14, "14", V::Integer1, V::Byte255});
        list.push_back({14, "14", V::Array, V::Array});
        list.push_back({14, "14", V::TextWords, V::TextName});
        list.push_back({0, "0", V::Integer1, V::Byte0});
        list.push_back({255, "255", V::Integer1, V::Byte0});
        list.push_back({256 + MSG_NEW, "266", V::Integer1, V::Byte0});
        list.push_back(Named(MSG_NEW, V::Integer1, V::Array));
        return list;
    }();
    return cases;
}

const std::vector<MessageCase>& FailingMessages() {
    static const std::vector<MessageCase> cases = {
        Named(MSG_NEW, V::Array, V::Byte0),
        Named(MSG_SAVE, V::Null, V::Byte0),
        Named(MSG_AUDIO_TIMECODE, V::TextWords, V::Byte0),
        Named(MSG_AUDIO_TIMECODE, V::Null, V::Byte0),
        Named(MSG_AUDIO_TIMECODE, V::Array, V::TextName),
    };
    return cases;
}

}  // namespace plugincheck
