// The message numbers, row by row as host and plugin exchange them.
#include <zephyra/messagesystem.h>

#include <gtest/gtest.h>

#include <set>
#include <type_traits>

namespace valuetests {

namespace {

struct Row {
    const char* name;
    KitMsg constant;
    int number;
};

#define KIT_ROW(name, number) {#name, name, number}
const Row kCatalogue[] = {
    KIT_ROW(MSG_AUDIO_VOLUME, 2),         KIT_ROW(MSG_AUDIO_MUTE, 3),
    KIT_ROW(MSG_GRAND_MASTER, 5),         KIT_ROW(MSG_FLASH_MASTER, 6),
    KIT_ROW(MSG_DEBUGLOG_ENTRY, 7),       KIT_ROW(MSG_BEATBOX_TEMPO, 9),
    KIT_ROW(MSG_NEW, 10),                 KIT_ROW(MSG_OPEN, 11),
    KIT_ROW(MSG_SAVE, 12),                KIT_ROW(MSG_BEAT_IMPULSE, 13),
    KIT_ROW(MSG_MIDI_IN, 15),             KIT_ROW(MSG_SCENE_START, 16),
    KIT_ROW(MSG_SCENE_STOP, 17),          KIT_ROW(MSG_SPEED_MASTER, 18),
    KIT_ROW(MSG_AUDIO_TIMECODE, 19),      KIT_ROW(MSG_MIDI_OUT, 21),
    KIT_ROW(MSG_OPEN_LIBRARY, 23),        KIT_ROW(MSG_PLUGINSCENE_NEW, 25),
    KIT_ROW(MSG_PLUGINSCENE_RENAME, 26),  KIT_ROW(MSG_PLUGINSCENE_DELETE, 27),
    KIT_ROW(MSG_PLUGINSCENE_STARTED, 28), KIT_ROW(MSG_PLUGINSCENE_STOPPED, 29),
    KIT_ROW(MSG_PLUGINSCENE_EDIT, 30),
};
#undef KIT_ROW

static_assert(std::is_same<decltype(MSG_NEW), KitMessageNumber>::value, "message numbers are of the message number type");

TEST(MessageCatalogue, EveryRowHasItsNumberAndNoNumberIsTakenTwice) {
    std::set<int> numbers;
    for (const Row& row : kCatalogue) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.number, row.constant);
        EXPECT_TRUE(numbers.insert(row.constant).second);
    }
    // 14, the tester's default, and 1 have no row.
    EXPECT_EQ(0u, numbers.count(14));
    EXPECT_EQ(0u, numbers.count(1));
}

}  // namespace

}  // namespace valuetests
