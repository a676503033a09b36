// Counted text blocks: who counts, who copies, who frees, in one module.
#include "valuebytes.h"

#include <zephyra/values.hpp>

#include <gtest/gtest.h>

namespace valuetests {

namespace {

// A block as a sender might lay it out, constant or in a foreign heap.
struct PlainBlock {
    // A value points at chars, not at the start of the block, so the count lies 8 bytes before
    // that pointer and the length 4 bytes before it. Reordering the members would break the tests
    // that lay out a block by hand. A count of -1 marks a constant block.
    LONG count;
    LONG length;
    char chars[8];
};

class TextBlocks : public ::testing::Test {
protected:
    void SetUp() override { start_ = zephyra::CurrentTextHeapUsage(); }
    // Call this once the texts and values of a test have let go of their blocks; a holder still
    // alive shows up as an extra block.
    void ExpectHeapAtStart() const {
        zephyra::TextHeapUsage now = zephyra::CurrentTextHeapUsage();
        EXPECT_EQ(start_.blocks, now.blocks);
        EXPECT_EQ(start_.bytes, now.bytes);
    }
    size_t BlocksSinceStart() const { return zephyra::CurrentTextHeapUsage().blocks - start_.blocks; }

private:
    zephyra::TextHeapUsage start_;
};

// Takes no reference: the image just points at characters the caller laid out. The zeroed start
// matters to the empty-text test, which compares the whole image byte for byte.
KitValue TextImage(char* chars) {
    KitValue value{};
    value.vt = VT_ANSITEXT;
    value.pcVal = chars;
    return value;
}

TEST_F(TextBlocks, EveryReferenceCountsOnTheSameBlock) {
    {
        zephyra::AnsiText text("Szene 1");
        EXPECT_EQ(1u, BlocksSinceStart());
        EXPECT_EQ(1, BlockCount(text.Payload()));
        zephyra::ScopedValue sent;
        zephyra::MakeTextValue(sent.get(), text);
        EXPECT_EQ(text.Payload(), sent.get().pcVal);
        EXPECT_EQ(2, BlockCount(text.Payload()));

        KitValue adopted = sent.get();
        // The plain copy above took no reference of its own. Adopting adds the receiver's, so the
        // count goes from 2 (text and sent) to 3.
        zephyra::AdoptValue(adopted);
        EXPECT_EQ(3, BlockCount(text.Payload()));
        {
            zephyra::AnsiText received = zephyra::ValueToText(adopted);  // shares the block
            EXPECT_EQ(text.Payload(), received.Payload());
            EXPECT_EQ(4, BlockCount(text.Payload()));
            zephyra::AnsiText kept = received.OwnCopy();  // a block of its own
            EXPECT_NE(text.Payload(), kept.Payload());
            EXPECT_EQ(1, BlockCount(kept.Payload()));
            EXPECT_EQ(text, kept);
            EXPECT_EQ(2u, BlocksSinceStart());
        }
        // A bare KitValue is released by hand. The inner scope has already dropped received,
        // taking the count from 4 to 3, and this takes it to 2.
        zephyra::ReleaseValue(adopted);
        EXPECT_EQ(2, BlockCount(text.Payload()));
        EXPECT_EQ(1u, BlocksSinceStart());
    }
    ExpectHeapAtStart();
}

TEST_F(TextBlocks, RebuildingFromTheTextTheTargetHoldsKeepsTheBlock) {
    zephyra::ScopedValue value;
    zephyra::MakeTextValue(value.get(), zephyra::AnsiText("einzig"));
    ASSERT_EQ(1, BlockCount(value.get().pcVal));
    // The temporary text shares the block and holds a second reference during the call, so
    // dropping the value's old content cannot free the characters being stored. The temporary dies
    // with the statement, which brings the count back to 1.
    zephyra::MakeTextValue(value.get(), zephyra::ValueToText(value.get()));
    ASSERT_EQ(1, BlockCount(value.get().pcVal));
    EXPECT_STREQ("einzig", value.get().pcVal);
    zephyra::ReleaseValue(value.get());
    ExpectHeapAtStart();
}

TEST_F(TextBlocks, AConstantBlockIsCopiedAndNeverCounted) {
    PlainBlock constant = {-1, 3, "abc"};
    KitValue image = TextImage(constant.chars);
    KitValue adopted = image;
    // Adopting swaps the pointer in place for a heap copy with a count of 1, since a constant
    // block cannot record another holder.
    zephyra::AdoptValue(adopted);
    EXPECT_NE(constant.chars, adopted.pcVal);
    EXPECT_EQ(1, BlockCount(adopted.pcVal));
    EXPECT_STREQ("abc", adopted.pcVal);
    EXPECT_EQ(1u, BlocksSinceStart());
    zephyra::ReleaseValue(adopted);

    zephyra::AnsiText shared = zephyra::AnsiText::Share(constant.chars);
    EXPECT_NE(constant.chars, shared.Payload());
    EXPECT_EQ("abc", shared.str());
    shared = zephyra::AnsiText();

    zephyra::ReleaseValue(image);  // a value on a constant block releases nothing
    EXPECT_EQ(-1, constant.count);
    ExpectHeapAtStart();
}

TEST_F(TextBlocks, TheEmptyTextHasNoBlock) {
    EXPECT_EQ(nullptr, zephyra::AnsiText("").Payload());
    EXPECT_EQ(nullptr, zephyra::AnsiText(static_cast<const char*>(nullptr)).Payload());
    EXPECT_EQ(nullptr, zephyra::AnsiText(std::string()).OwnCopy().Payload());
    EXPECT_STREQ("", zephyra::AnsiText().c_str());

    KitValue empty = TextImage(nullptr);
    zephyra::AdoptValue(empty);
    EXPECT_EQ(Image(0x0100, 0), BytesOf(empty));
    EXPECT_TRUE(zephyra::ValueToText(empty).empty());
    zephyra::ReleaseValue(empty);
    EXPECT_EQ(VT_EMPTY, empty.vt);
    ExpectHeapAtStart();
}

TEST_F(TextBlocks, TheLengthNotTheNulEndsTheText) {
    // A comparison that stopped at the NUL would find this text equal to "a".
    zephyra::AnsiText text("a\0b", 3);
    EXPECT_EQ(3u, text.size());
    EXPECT_EQ(std::string("a\0b", 3), text.OwnCopy().str());
    EXPECT_FALSE(text == zephyra::AnsiText("a"));
}

TEST_F(TextBlocks, AForeignBlockIsNeverFreedThroughThisModule) {
    HANDLE foreignHeap = HeapCreate(0, 0, 0);
    auto* block = static_cast<PlainBlock*>(HeapAlloc(foreignHeap, 0, sizeof(PlainBlock)));
    *block = {1, 3, "abc"};
    // The counter runs on across tests, so the check below is on the difference.
    long refusedBefore = KitRefusedTextBlockFrees();

    KitValue last = TextImage(block->chars);  // this module holds the last reference
    zephyra::ReleaseValue(last);

    EXPECT_EQ(refusedBefore + 1, KitRefusedTextBlockFrees());
    EXPECT_TRUE(HeapValidate(foreignHeap, 0, block));  // still allocated, heap intact
    EXPECT_TRUE(HeapValidate(foreignHeap, 0, nullptr));
    ExpectHeapAtStart();
    // The refused release left the block allocated; destroying its heap is what finally returns
    // it.
    HeapDestroy(foreignHeap);
}

}  // namespace

}  // namespace valuetests
