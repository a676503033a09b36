// The message catalogue's table, read as hosts and plugins read it: every
// number once, every row one a sender can build and a receiver can read, and
// the numbers the contract's examples name.
#include <zephyra/messagesystem.h>

#include "hostcontract/messagecatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

namespace valuetests {

namespace {

using hostcontract::kMessageCatalogue;
using hostcontract::MessageRow;

static_assert(std::is_same<decltype(MSG_NEW), KitMessageNumber>::value, "message numbers are of the message number type");

// A content a sender builds as one value kind.
bool NamesOneKind(KitMessageData data) { return hostcontract::KindOf(data) != VT_EMPTY; }

TEST(MessageCatalogue, EveryNumberHasOneRowInRisingOrder) {
    std::set<int> numbers;
    int previous = -1;
    for (const MessageRow& row : kMessageCatalogue) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::string(row.name).compare(0, 4, "MSG_"), 0);
        EXPECT_TRUE(numbers.insert(row.msg).second);
        EXPECT_GT(row.msg, previous);
        previous = row.msg;
        EXPECT_EQ(hostcontract::FindMessage(row.msg), &row);
        EXPECT_EQ(hostcontract::FindMessage(256u * 3 + row.msg), &row) << "only the low byte of the slot counts";
    }
    // The tester's default 14, and 1 and 99 have no row.
    for (unsigned none : {1u, 14u, 99u}) EXPECT_EQ(hostcontract::FindMessage(none), nullptr) << none;
    EXPECT_EQ(hostcontract::FindMessage(270), nullptr) << "270 arrives as 14";
}

TEST(MessageCatalogue, EveryRowCanBeSentAndRead) {
    for (const MessageRow& row : kMessageCatalogue) {
        SCOPED_TRACE(row.name);
        // What a plugin sends is one kind in each value; a form is what a host may choose.
        if (row.ToHost()) {
            EXPECT_TRUE(NamesOneKind(row.data1));
            EXPECT_TRUE(NamesOneKind(row.data2));
        }
        // Data2 that a plugin does not read is the one-byte value 0 or "not read", by direction.
        if (row.data2 == KIT_DATA_BYTE_TO_HOST) {
            EXPECT_EQ(row.direction, KIT_MESSAGE_BOTH);
        }
        if (row.data2 == KIT_DATA_NOT_READ || row.data1 == KIT_DATA_TEXT_FORM || row.data1 == KIT_DATA_INTEGER_FORM) {
            EXPECT_EQ(row.direction, KIT_MESSAGE_TO_PLUGIN);
        }
        // A range belongs to an integer and is not empty.
        if (row.Ranged()) {
            EXPECT_EQ(row.data1, KIT_DATA_INTEGER);
            EXPECT_LT(row.low, row.high);
        }
    }
}

TEST(MessageCatalogue, TheNumbersTheContractNames) {
    // The examples of the contract: a slider's message, a command with its text, the time code.
    EXPECT_EQ(MSG_GRAND_MASTER, 5);
    EXPECT_EQ(MSG_NEW, 10);
    EXPECT_EQ(MSG_AUDIO_TIMECODE, 19);
    const MessageRow* grand = hostcontract::FindMessage(MSG_GRAND_MASTER);
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(grand->low, 0);
    EXPECT_EQ(grand->high, 255);
    EXPECT_EQ(hostcontract::FindMessage(MSG_PLUGINSCENE_RENAME)->direction, KIT_MESSAGE_BOTH);
    EXPECT_EQ(hostcontract::FindMessage(MSG_PLUGINSCENE_NEW)->data2, KIT_DATA_TEXT);
    EXPECT_EQ(ZEPHYRA_MESSAGE_ROWS, static_cast<int>(std::size(kMessageCatalogue)));
}

}  // namespace

}  // namespace valuetests
