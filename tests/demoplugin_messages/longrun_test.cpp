// A long run of host messages, every one carrying text values, some failing:
// afterwards the host's text heap and the process's heaps (the plugin's text
// heap and runtime heap among them) are where they were.
#include "heapusage.h"
#include "messagesystem.h"
#include "pluginsession.h"
#include "textheap.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kMessages = 100000;
// Growth of all heaps together that is not ours: the platform's own caches.
constexpr size_t kProcessSlackBytes = 64 * 1024;

TEST(LongRun, MixedHostMessagesLeaveTheHeapsWhereTheyStarted) {
    PluginSession plugin;
    plugin.Activate();
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        plugin.Click("NewPluginScene");
        ids.push_back(plugin.sent.back().text1);
    }
    int failures = 0;
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            const std::string& id = ids[i % 3];
            CallFailure failure;
            bool returned = true;
            switch (i % 9) {
                case 0: returned = plugin.SendTexts(MSG_NEW, "Projekt " + n, "", failure); break;
                case 1: returned = plugin.SendTexts(MSG_AUDIO_TIMECODE, n, "x", failure); break;
                case 2: returned = plugin.SendTexts(MSG_PLUGINSCENE_RENAME, id, "Name vom Host " + n, failure); break;
                case 3: returned = plugin.SendTexts(MSG_PLUGINSCENE_STARTED, id, "", failure); break;
                case 4: returned = plugin.SendTexts(MSG_PLUGINSCENE_STOPPED, id, "", failure); break;
                case 5: returned = plugin.SendTexts(MSG_PLUGINSCENE_DELETE, "{00000000-0000-0000-0000-00000000000A}", "", failure); break;
                case 6: returned = plugin.SendTexts(14, "nichts " + n, "nichts", failure); break;
                case 7: returned = !plugin.SendTexts(MSG_AUDIO_TIMECODE, "keine Zahl " + n, "", failure); break;
                case 8: returned = !plugin.SendTexts(MSG_PLUGINSCENE_STARTED, "keine GUID " + n, "", failure); break;
            }
            if (i % 9 >= 7) ++failures;
            ASSERT_TRUE(returned) << i << ": " << failure.text;
        }
    };
    run(900);  // the labels, the list box and the platform's caches reach their size
    const TextHeapUsage hostBefore = CurrentTextHeapUsage();
    const size_t processBefore = ProcessHeapBytesInUse();
    run(kMessages);
    const TextHeapUsage hostAfter = CurrentTextHeapUsage();
    const size_t processAfter = ProcessHeapBytesInUse();

    std::printf("host text heap: %zu blocks / %zu bytes before, %zu / %zu after\n", hostBefore.blocks,
                hostBefore.bytes, hostAfter.blocks, hostAfter.bytes);
    std::printf("process heaps: %zu bytes before, %zu after (%+ld) over %d messages, %d of them failing\n",
                processBefore, processAfter, long(processAfter) - long(processBefore), kMessages, failures);
    EXPECT_EQ(hostBefore.blocks, hostAfter.blocks);
    EXPECT_EQ(hostBefore.bytes, hostAfter.bytes);
    EXPECT_EQ(0, RefusedTextBlockFrees()) << "the plugin handed back no block of ours to free";
    EXPECT_LT(processAfter, processBefore + kProcessSlackBytes);
    const int lastNew = (kMessages - 1) / 9 * 9;
    EXPECT_EQ("MSG_NEW, Projekt " + std::to_string(lastNew), plugin.Caption("Label6")) << "the run reached the panel";
}

}  // namespace
#include <malloc.h>
#include <psapi.h>
TEST(Probe, HeapMeasures) {
    auto crt = [] { _HEAPINFO h{}; size_t used = 0; int r; while ((r = _heapwalk(&h)) == _HEAPOK) if (h._useflag == _USEDENTRY) used += h._size; return std::make_pair(used, r); };
    auto priv = [] { PROCESS_MEMORY_COUNTERS_EX c{}; c.cb = sizeof c; GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&c, sizeof c); return size_t(c.PrivateUsage); };
    size_t a = ProcessHeapBytesInUse(); auto ca = crt(); size_t pa = priv();
    for (int i = 0; i < 100000; ++i) { static volatile char* s; s = (char*)malloc(24); }
    size_t b = ProcessHeapBytesInUse(); auto cb = crt(); size_t pb = priv();
    std::printf("heapwalk %zu -> %zu; crt %zu(%d) -> %zu(%d); private %zu -> %zu; heaps %lu\n", a, b, ca.first, ca.second, cb.first, cb.second, pa, pb, GetProcessHeaps(0, nullptr));
}
