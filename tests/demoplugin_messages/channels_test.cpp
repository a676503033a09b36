// The channel tables: what DLLSendData keeps, checked on the table code
// itself (nothing in the plugin shows the tables), and that the real export
// survives every address and every name block a host can hand it.
#include "demoplugin/channels.h"
#include "plugindriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// Counts every allocation of this program, so a test can see that storing a
// name allocates nothing.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(size_t bytes) {
    ++allocations;
    if (void* block = std::malloc(bytes != 0 ? bytes : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace messagetests {

namespace {

// A name block whose last byte is the last readable byte before a page that
// faults on access: a reader that goes one byte too far crashes.
class BlockBeforeGuardPage {
public:
    explicit BlockBeforeGuardPage(const std::string& bytes) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * page_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
        block_ = base_ + page_ - bytes.size();
        std::memcpy(block_, bytes.data(), bytes.size());
    }
    ~BlockBeforeGuardPage() { VirtualFree(base_, 0, MEM_RELEASE); }
    BlockBeforeGuardPage(const BlockBeforeGuardPage&) = delete;
    BlockBeforeGuardPage& operator=(const BlockBeforeGuardPage&) = delete;
    const KitNameBlock* get() const { return reinterpret_cast<const KitNameBlock*>(block_); }

private:
    DWORD page_ = 0;
    unsigned char* base_ = nullptr;
    unsigned char* block_ = nullptr;
};

// A counted channel name as a host builds it: count, characters, NUL.
std::string Counted(const std::string& name) { return char(name.size() + 1) + name + '\0'; }

struct NameCase {
    const char* what;
    std::string bytes;  // the block as the host hands it over
    std::string expected;
};

std::vector<NameCase> NameCases() {
    return {
        {"ordinary name", Counted("Kanalname"), "Kanalname"},
        {"empty name: count 1 and the NUL", Counted(""), ""},
        {"zero count byte, whatever follows", std::string("\0Kanal\0", 7), ""},
        {"the lone zero count byte", std::string(1, '\0'), ""},
        {"count byte not used as a length", std::string("\x03" "abcd\0", 6), "abcd"},
        {"254 characters, NUL in the last byte", Counted(std::string(254, 'n')), std::string(254, 'n')},
        {"no NUL within the 255 bytes after the count", '\xFF' + std::string(255, 'x'), std::string(255, 'x')},
    };
}

TEST(ChannelTables, TheNameIsReadFromByteOneToTheFirstNulAndNoFurther) {
    for (const NameCase& c : NameCases()) {
        SCOPED_TRACE(c.what);
        const BlockBeforeGuardPage block(c.bytes);
        demoplugin::ChannelName entry;
        entry.Assign(block.get());
        EXPECT_EQ(c.expected, std::string(entry.View()));
    }
    demoplugin::ChannelName entry;
    const BlockBeforeGuardPage before(Counted("vorher"));
    entry.Assign(before.get());
    entry.Assign(nullptr);
    EXPECT_EQ("", std::string(entry.View()));
}

TEST(ChannelTables, AddressesOneAndLastStoreIntoTheFirstAndLastEntry) {
    demoplugin::ChannelValueTable values{};
    demoplugin::ChannelNameTable names;
    const BlockBeforeGuardPage first(Counted("Kanalname")), last(Counted("Letzter"));
    demoplugin::StoreChannel(values, names, 1, 255, first.get());
    demoplugin::StoreChannel(values, names, KIT_CHANNEL_COUNT, -7, last.get());
    EXPECT_EQ(255, values.front());
    EXPECT_EQ("Kanalname", names.front().View());
    EXPECT_EQ(-7, values.back());
    EXPECT_EQ("Letzter", names.back().View());
    for (int i = 1; i < KIT_CHANNEL_COUNT - 1; ++i) {
        EXPECT_EQ(0, values[i]);
        EXPECT_EQ("", names[i].View());
    }
    // The same channel again, with other start values and fades: the same is kept.
    demoplugin::StoreChannel(values, names, 1, 255, first.get());
    EXPECT_EQ(255, values.front());
    EXPECT_EQ("Kanalname", names.front().View());
    // An empty name replaces the old one.
    demoplugin::StoreChannel(values, names, 1, 0, nullptr);
    EXPECT_EQ("", names.front().View());
}

TEST(ChannelTables, AnAddressOutsideTheTablesTouchesNothing) {
    const int32_t kFence = 0x5A5A5A5A;
    struct Fenced {
        int32_t before = kFence;
        demoplugin::ChannelValueTable values{};
        int32_t between = kFence;
        demoplugin::ChannelNameTable names;
        int32_t after = kFence;
    } tables;
    const BlockBeforeGuardPage name(Counted("fremd"));
    for (int address : {0, -1, KIT_CHANNEL_COUNT + 1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(address);
        demoplugin::StoreChannel(tables.values, tables.names, address, 99, name.get());
    }
    EXPECT_EQ(kFence, tables.before);
    EXPECT_EQ(kFence, tables.between);
    EXPECT_EQ(kFence, tables.after);
    for (int i = 0; i < KIT_CHANNEL_COUNT; ++i) {
        EXPECT_EQ(0, tables.values[i]);
        EXPECT_EQ("", tables.names[i].View());
    }
}

TEST(ChannelTables, StoringANameAllocatesNothing) {
    demoplugin::ChannelValueTable values{};
    demoplugin::ChannelNameTable names;
    const std::string longName(40, 'L');  // beyond any small-string buffer
    const BlockBeforeGuardPage first(Counted(longName)), same(Counted(std::string(40, 'S'))),
        shorter(Counted("kurz")), longer(Counted(std::string(80, 'G'))),
        longest('\xFF' + std::string(255, 'x'));

    long before = allocations;
    demoplugin::StoreChannel(values, names, 7, 1, first.get());
    demoplugin::StoreChannel(values, names, 7, 2, same.get());
    demoplugin::StoreChannel(values, names, 7, 3, shorter.get());
    demoplugin::StoreChannel(values, names, 7, 4, nullptr);
    EXPECT_EQ("", names[6].View());
    demoplugin::StoreChannel(values, names, 7, 5, longer.get());
    demoplugin::StoreChannel(values, names, 8, 6, longest.get());
    EXPECT_EQ(before, allocations.load());
    EXPECT_EQ(std::string(80, 'G'), names[6].View());
    EXPECT_EQ(std::string(255, 'x'), names[7].View());

    before = allocations;
    const std::string grown(80, 'G');
    EXPECT_LT(before, allocations.load()) << "the counter sees an allocation";
}

TEST(ChannelDataExport, EveryAddressAndEveryNameBlockIsSurvived) {
    PluginDriver plugin;
    plugin.Activate();
    std::vector<std::unique_ptr<BlockBeforeGuardPage>> blocks;
    for (const NameCase& c : NameCases()) blocks.push_back(std::make_unique<BlockBeforeGuardPage>(c.bytes));
    for (int address : {1, KIT_CHANNEL_COUNT, 0, -1, KIT_CHANNEL_COUNT + 1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(address);
        callguard::CallFailure failure;
        EXPECT_TRUE(plugin.SendData(address, 0, 255, 5000, nullptr, failure)) << failure.text;
        for (const auto& block : blocks)
            EXPECT_TRUE(plugin.SendData(address, 100, 255, 0, block->get(), failure)) << failure.text;
    }
    // The panel goes on working.
    callguard::CallFailure failure;
    ASSERT_TRUE(plugin.SendTexts(10, "danach", "", failure)) << failure.text;
    EXPECT_EQ("MSG_NEW, danach", plugin.Caption("Label6"));
    EXPECT_TRUE(plugin.sent.empty()) << "channel data calls no callback";
}

}  // namespace

}  // namespace messagetests
