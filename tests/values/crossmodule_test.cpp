// Text and array values between two modules, each with its own text heap:
// valuepeer_a.dll and valuepeer_b.dll send to each other through a function
// of the DLLSendMessage shape.
#include "probes/stackprobe.h"
#include "valuebytes.h"
#include "valuepeer.h"

#include <gtest/gtest.h>

#include <vector>

namespace valuetests {

namespace {

struct Peer {
    const char* file;
    HMODULE module = nullptr;
    DLLSendMessageFn sendMessage = nullptr;
    PeerSendTextAndArrayFn sendTextAndArray = nullptr;
    PeerLastObservationFn lastObservation = nullptr;
    PeerTextHeapUsageFn textHeapUsage = nullptr;
    PeerRefusedFreesFn refusedFrees = nullptr;
    PeerKeptTextFn keptText = nullptr;
    PeerDropKeptFn dropKept = nullptr;

    template <class Fn>
    void Bind(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        ASSERT_NE(nullptr, fn) << file << " lacks " << name;
    }
    void Load() {
        module = LoadLibraryA(file);
        ASSERT_NE(nullptr, module) << file;
        Bind(sendMessage, "PeerSendMessage");
        Bind(sendTextAndArray, "PeerSendTextAndArray");
        Bind(lastObservation, "PeerLastObservation");
        Bind(textHeapUsage, "PeerTextHeapUsage");
        Bind(refusedFrees, "PeerRefusedFrees");
        Bind(keptText, "PeerKeptText");
        Bind(dropKept, "PeerDropKept");
    }
    size_t BlocksInUse() const {
        zephyra::TextHeapUsage usage;
        textHeapUsage(&usage);
        return usage.blocks;
    }
    size_t BytesInUse() const {
        zephyra::TextHeapUsage usage;
        textHeapUsage(&usage);
        return usage.bytes;
    }
};

// The busy blocks of the process heap, where the platform keeps SAFEARRAYs.
size_t ProcessHeapBlocks() {
    HANDLE heap = GetProcessHeap();
    size_t blocks = 0;
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) blocks += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ? 1 : 0;
    HeapUnlock(heap);
    return blocks;
}

class CrossModule : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        a_.Load();
        b_.Load();
    }
    void SetUp() override {
        ASSERT_NE(nullptr, a_.module);
        ASSERT_NE(nullptr, b_.module);
    }
    // Sender and receiver, both ways round.
    static std::vector<std::pair<Peer*, Peer*>> Directions() { return {{&a_, &b_}, {&b_, &a_}}; }

    static Peer a_;
    static Peer b_;
};

Peer CrossModule::a_{"valuepeer_a.dll"};
Peer CrossModule::b_{"valuepeer_b.dll"};

TEST_F(CrossModule, ACallLeavesTheCountAsItWasAndTheCalleeFreesNothing) {
    for (auto [sender, receiver] : Directions()) {
        SCOPED_TRACE(std::string(sender->file) + " to " + receiver->file);
        size_t senderBlocks = sender->BlocksInUse(), receiverBlocks = receiver->BlocksInUse();
        long refused = sender->refusedFrees() + receiver->refusedFrees();

        PeerSendReport report = {};
        sender->sendTextAndArray(receiver->sendMessage, kPeerInspect, "Szene Nord", &report);
        const PeerObservation& seen = *receiver->lastObservation();

        EXPECT_EQ(1, report.countBefore);
        EXPECT_EQ(2, seen.textCountDuringCall);  // the receiver's reference on the sender's block
        EXPECT_EQ(1, report.countAfter);
        EXPECT_STREQ("Szene Nord", seen.text);
        EXPECT_TRUE(seen.arrayIsSeparate);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(kPeerArray[i], seen.elements[i]);
            EXPECT_EQ(kPeerArray[i], report.elementsAfter[i]);  // the receiver wrote only its copy
        }
        EXPECT_EQ(senderBlocks, sender->BlocksInUse());
        EXPECT_EQ(receiverBlocks, receiver->BlocksInUse());
        EXPECT_EQ(refused, sender->refusedFrees() + receiver->refusedFrees());
    }
}

TEST_F(CrossModule, AKeptTextIsTheReceiversOwnAndOutlivesTheSendersRelease) {
    for (auto [sender, receiver] : Directions()) {
        SCOPED_TRACE(std::string(sender->file) + " to " + receiver->file);
        size_t senderBlocks = sender->BlocksInUse(), receiverBlocks = receiver->BlocksInUse();

        PeerSendReport report = {};
        sender->sendTextAndArray(receiver->sendMessage, kPeerKeepOwnCopy, "Neuer Name", &report);

        EXPECT_EQ(senderBlocks, sender->BlocksInUse());  // the sender's block is gone
        EXPECT_EQ(receiverBlocks + 1, receiver->BlocksInUse());
        ASSERT_NE(nullptr, receiver->keptText());
        EXPECT_STREQ("Neuer Name", receiver->keptText());
        receiver->dropKept();
        EXPECT_EQ(receiverBlocks, receiver->BlocksInUse());
        EXPECT_EQ(0, receiver->refusedFrees());
    }
}

// The unsound form: a receiver that keeps the sender's block ends up with its
// last reference. Its module refuses to free the block through its own heap;
// the block stays allocated in the sender's heap instead of corrupting either.
TEST_F(CrossModule, AReceiverThatKeepsTheSendersBlockLeaksItRatherThanFreeIt) {
    size_t senderBlocks = a_.BlocksInUse();
    long refused = b_.refusedFrees();
    PeerSendReport report = {};
    a_.sendTextAndArray(b_.sendMessage, kPeerKeepShared, "geteilt", &report);
    EXPECT_EQ(senderBlocks + 1, a_.BlocksInUse());  // held by the receiver alone
    EXPECT_STREQ("geteilt", b_.keptText());

    b_.dropKept();
    EXPECT_EQ(refused + 1, b_.refusedFrees());
    EXPECT_EQ(senderBlocks + 1, a_.BlocksInUse());
}

// Process heap blocks that the platform may add for its own use during a run.
constexpr size_t kPlatformHeapBlocks = 16;

TEST_F(CrossModule, ALongRunReturnsEveryHeapToItsStart) {
    const char* const kTexts[] = {"x", "Szene 12", "{86F714CE-B376-45FB-847F-DCF81A4DB132}"};
    auto roundTrip = [&](int i) {
        for (auto [sender, receiver] : Directions()) {
            PeerSendReport report = {};
            PeerAction action = i % 2 ? kPeerKeepOwnCopy : kPeerInspect;
            sender->sendTextAndArray(receiver->sendMessage, action, kTexts[i % 3], &report);
            ASSERT_EQ(report.countBefore, report.countAfter);
            receiver->dropKept();
        }
    };
    roundTrip(1);  // first use: the platform sets up its own state
    size_t blocksA = a_.BlocksInUse(), blocksB = b_.BlocksInUse();
    size_t bytesA = a_.BytesInUse(), bytesB = b_.BytesInUse();
    size_t processBlocks = ProcessHeapBlocks();
    long refused = a_.refusedFrees() + b_.refusedFrees();

    for (int i = 0; i < 20000; ++i) roundTrip(i);

    EXPECT_EQ(blocksA, a_.BlocksInUse());
    EXPECT_EQ(blocksB, b_.BlocksInUse());
    EXPECT_EQ(bytesA, a_.BytesInUse());
    EXPECT_EQ(bytesB, b_.BytesInUse());
    // Every SAFEARRAY copy destroyed: a copy left behind by one round trip in
    // a thousand would be 40 blocks. Fewer are not the peers' (seen: 6 more
    // once, in a run beside 14 other tests on a busy machine; never in 60
    // runs of this test alone).
    EXPECT_LE(ProcessHeapBlocks(), processBlocks + kPlatformHeapBlocks);
    EXPECT_EQ(refused, a_.refusedFrees() + b_.refusedFrees());
}

// MSG in the low byte of the first slot, Data1 in the next four, Data2 in the
// four after that; the callee removes all nine.
TEST_F(CrossModule, TheCalleeReadsTheStackImageAndRemovesThirtySixBytes) {
    zephyra::ScopedValue data1, data2;
    zephyra::MakeTextValue(data1.get(), zephyra::AnsiText("Bild"));
    zephyra::MakeArrayValue(data2.get(), 0, 2);
    uint32_t slots[9];
    slots[0] = 0xABCDEF00u | kPeerInspect;  // the upper bytes are not read
    std::memcpy(&slots[1], &data1.get(), 16);
    std::memcpy(&slots[5], &data2.get(), 16);

    int removed = probes::ProbeStdcall(reinterpret_cast<const void*>(b_.sendMessage), slots, 9).bytesRemoved;
    const PeerObservation& seen = *b_.lastObservation();

    EXPECT_EQ(36, removed);
    EXPECT_EQ(kPeerInspect, seen.msg);
    EXPECT_EQ(BytesOf(data1.get()), BytesOf(*reinterpret_cast<const KitValue*>(seen.pushedData1)));
    EXPECT_EQ(BytesOf(data2.get()), BytesOf(*reinterpret_cast<const KitValue*>(seen.pushedData2)));
    EXPECT_STREQ("Bild", seen.text);
    EXPECT_EQ(1, BlockCount(data1.get().pcVal));
}

}  // namespace

}  // namespace valuetests
