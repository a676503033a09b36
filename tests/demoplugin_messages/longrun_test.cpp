// A long run of host messages, every one carrying text values, some failing:
// afterwards the host's text heap and the process's heaps (the plugin's text
// heap and runtime heap among them) are where they were.
#include "processwatch/heapusage.h"
#include "plugindriver.h"

#include <zephyra/messagesystem.h>
#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace messagetests {

namespace {

constexpr int kMessages = 100000;
// Growth of all heaps together that is not ours: the platform's own caches.
// A leak of one small block per message would be a hundred times more.
constexpr size_t kProcessSlackBytes = 64 * 1024;

struct Step {
    KitMsgSlot msg;
    std::function<std::string(int i)> data1;
    std::string data2;
    bool fails;
};

TEST(LongRun, MixedHostMessagesLeaveTheHeapsWhereTheyStarted) {
    PluginDriver plugin;
    plugin.Activate();
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        plugin.Click("NewPluginScene");
        ids.push_back(plugin.sent.back().text1);
    }
    const auto n = [](const char* text) { return [text](int i) { return text + std::to_string(i); }; };
    const auto scene = [&](int i) { return ids[i % ids.size()]; };
    const auto always = [](const char* text) { return [text](int) { return std::string(text); }; };
    const Step steps[] = {
        {MSG_NEW, n("Projekt "), "", false},
        {MSG_AUDIO_TIMECODE, n(""), "x", false},
        {MSG_PLUGINSCENE_RENAME, scene, "Name vom Host", false},
        {MSG_PLUGINSCENE_STARTED, scene, "", false},
        {MSG_PLUGINSCENE_STOPPED, scene, "", false},
        {MSG_PLUGINSCENE_DELETE, always("{0000000A-0000-0000-0000-000000000000}"), "", false},  // no such scene
        {14, n("nichts "), "nichts", false},
        {MSG_AUDIO_TIMECODE, n("keine Zahl "), "", true},
        {MSG_PLUGINSCENE_STARTED, n("keine GUID "), "", true},
    };
    const int kSteps = sizeof steps / sizeof steps[0];
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const Step& step = steps[i % kSteps];
            callguard::CallFailure failure;
            const bool returned = plugin.SendTexts(step.msg, step.data1(i), step.data2, failure);
            ASSERT_NE(step.fails, returned) << i << ": " << failure.text;
        }
    };
    run(10 * kSteps);  // the labels, the list box and the platform's caches reach their size
    const zephyra::TextHeapUsage hostBefore = zephyra::CurrentTextHeapUsage();
    const size_t processBefore = processwatch::ProcessHeapBytesInUse();
    run(kMessages);
    const zephyra::TextHeapUsage hostAfter = zephyra::CurrentTextHeapUsage();
    const size_t processAfter = processwatch::ProcessHeapBytesInUse();

    std::printf("host text heap: %zu blocks / %zu bytes before, %zu / %zu after\n", hostBefore.blocks,
                hostBefore.bytes, hostAfter.blocks, hostAfter.bytes);
    std::printf("process heaps: %zu bytes in use before, %zu after (%+ld) over %d messages\n", processBefore,
                processAfter, long(processAfter) - long(processBefore), kMessages);
    EXPECT_EQ(hostBefore.blocks, hostAfter.blocks) << "the plugin dropped every reference it took";
    EXPECT_EQ(hostBefore.bytes, hostAfter.bytes);
    EXPECT_EQ(0, KitRefusedTextBlockFrees()) << "the plugin handed back no block of ours to free";
    EXPECT_LT(processAfter, processBefore + kProcessSlackBytes);
    const int lastNew = (kMessages - 1) / kSteps * kSteps;
    EXPECT_EQ("MSG_NEW, Projekt " + std::to_string(lastNew), plugin.Caption("Label6")) << "the run reached the panel";
}

}  // namespace

}  // namespace messagetests
