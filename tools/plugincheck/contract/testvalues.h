// The message values the checker sends, by name: each kind of the catalogue
// with the edge values worth sending, the checker's own text blocks among
// them. One set lives for a group; its text blocks are verified after every
// call that carried them, and its arrays, each made for one call, are
// poisoned once that call has returned and kept for the set's life.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugincheck/memory/checkertext.h"
#include "plugincheck/memory/lentarrays.h"
#include "plugincheck/memory/poisonedblocks.h"
#include <zephyra/values.hpp>
#include "plugincheck/harness/plugincall.h"

namespace plugincheck {

enum class TestValue {
    Integer1,
    IntegerMinus5,
    Integer12345,
    Byte0,
    Byte200,
    Byte255,
    BooleanTrue,
    TextWords,   // "Neue Show": a text without an integer form
    TextNumber,  // "42"
    TextGuid,    // GUID text of a scene nobody has
    TextName,    // "Szene 1"
    EmptyText,
    Array,       // [144, 60, 100]
    Null,        // VT_NULL: no text form, no integer form
};

struct MessageCase {
    KitMsgSlot msg;
    const char* msgName;
    TestValue data1;
    TestValue data2;
};

class TestValues {
public:
    TestValues();

    // The image to push; an array is made fresh, for one call.
    KitValue Build(TestValue which);
    // After the call that carried `sent` (the image as pushed): an array of
    // the set is poisoned, noted as `lent` ("the array in Data1 of ...").
    void Return(const KitValue& sent, const std::string& lent);
    // The arrays poisoned so far: what a later call touched of them.
    const PoisonedBlocks& lentArrays() const noexcept { return lentArrays_; }
    static std::string Describe(TestValue which);
    // The checker's block behind a text value, or null.
    CheckerText* TextOf(TestValue which) noexcept;

private:
    std::unique_ptr<CheckerText> words_, number_, guid_, name_;
    std::vector<std::unique_ptr<PoisonedArray>> arrays_;
    PoisonedBlocks lentArrays_;
};

// "DLLSendMessage(MSG_NEW, integer 1, one-byte 0)"
std::string DescribeMessage(const MessageCase& c);
// Every message the catalogue sends to a plugin, in the value kinds it gives,
// and a few numbers without a row (ignored): none of them may fail.
const std::vector<MessageCase>& MessagesToPlugin();
// Messages whose Data1 has no form the plugin needs: the plugin may fail
// them, but only as a platform exception.
const std::vector<MessageCase>& FailingMessages();

struct MessageSendOutcome {
    CallOutcome outcome;
    std::vector<std::string> blockProblems;  // what a call did to the checker's text blocks
    std::vector<std::string> arrayProblems;  // what it did to the checker's arrays
    size_t arraysLent = 0;
};

// Sends one case through DLLSendMessage and verifies the text blocks and arrays it carried.
MessageSendOutcome SendCase(const PluginLibrary& library, CallLog& log, TestValues& values, const MessageCase& c);

}  // namespace plugincheck
