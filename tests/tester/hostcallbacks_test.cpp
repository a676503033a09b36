// The five host callbacks: the lines each writes into the info box, the
// random answer, their stack accounting, and calls from a real plugin.
#include "plugintester/hostcallbacks.h"
#include "probes/stackprobe.h"
#include "testerwindow.h"

#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace testertests {

namespace {

using Lines = std::vector<std::string>;

// VariantInit has to come first, so that MakeIntegerValue writes into an empty value and not into
// stack garbage. An integer value owns no memory, so callers may copy it and drop it without
// clearing it.
KitValue Integer(int32_t value) {
    KitValue v;
    VariantInit(&v);
    zephyra::MakeIntegerValue(v, value);
    return v;
}

// Expected for integer, text and array arguments alike: the callback prints this line in place of
// the contents of the two values.
const char* const kDataLine =
    "Datentyp von Data1 und Data2 ist Nachrichtenabhängig. Inhalt wird hier nicht angezeigt...";

}  // namespace

// The whole list of lines is compared, so a missing line, an extra one or a wrong order fails, not
// just a wrong text.
TEST(HostCallbacks, EachWritesExactlyItsLines) {
    // The callbacks have different signatures; wrapping each call in a function without arguments
    // lets one table and one loop serve them all.
    struct Case {
        const char* what;
        std::function<void()> call;
        Lines lines;
    };
    // Both values are captured by reference in the last row, so they are declared before the table
    // and must outlive the loop that calls it.
    zephyra::ScopedValue text, array;
    zephyra::MakeTextValue(text.get(), zephyra::AnsiText("Szene"));
    zephyra::MakeArrayValue(array.get(), 0, 2);
    // The SendMessage rows pin down that just the low byte of the message counts: 270 is 256 + 14
    // and shows as 14, and 0xFFFFFF05 shows as 5. The smallest int is written as -2147483647 - 1
    // because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"SetDLLValues", [] { plugintester::CallbackSetDLLValues(1, 0, 255, 5000, 0); },
         {"CallbackSetDLLValues", "Adresse: 1", "Startwert: 0, Endwert: 255", "Fadetime: 5000ms, Delay: 0ms"}},
        {"SetDLLValues, negative", [] { plugintester::CallbackSetDLLValues(-1, -20, -2147483647 - 1, -5, -100); },
         {"CallbackSetDLLValues", "Adresse: -1", "Startwert: -20, Endwert: -2147483648",
          "Fadetime: -5ms, Delay: -100ms"}},
        {"GetDLLValueEvent", [] { plugintester::CallbackGetDLLValueEvent(512, 128); },
         {"CallbackGetDLLValueEvent", "Adresse: 512", "Wert: 128"}},
        {"GetDLLValueEvent, negative", [] { plugintester::CallbackGetDLLValueEvent(-7, -1); },
         {"CallbackGetDLLValueEvent", "Adresse: -7", "Wert: -1"}},
        {"GetDLLNames", [] { plugintester::CallbackGetDLLNames(3, "Kanal 3 ü"); },
         {"CallbackGetDLLNames", "Adresse: 3", "Kanalname: Kanal 3 ü"}},
        {"GetDLLNames, null name", [] { plugintester::CallbackGetDLLNames(0, nullptr); },
         {"CallbackGetDLLNames", "Adresse: 0", "Kanalname: "}},
        {"SetDLLValue", [] { plugintester::CallbackSetDLLValue(-3); },
         {"CallbackSetDLLValue", "Adresse: -3", "Sende Zufallswert zurück..."}},
        {"SendMessage 5", [] { plugintester::CallbackSendMessage(5, Integer(1), Integer(2)); },
         {"CallbackSendMessage", "MSG: 5", kDataLine}},
        {"SendMessage 270 is 14", [] { plugintester::CallbackSendMessage(270, Integer(1), Integer(2)); },
         {"CallbackSendMessage", "MSG: 14", kDataLine}},
        {"SendMessage with text and array", [&] { plugintester::CallbackSendMessage(0xFFFFFF05u, text.get(), array.get()); },
         {"CallbackSendMessage", "MSG: 5", kDataLine}},
    };
    TesterWindow tester;  // no plugin: the info box is written while its group is hidden
    for (const Case& c : cases) {
        // Two foreign lines go in before each call. A callback that appended to the box instead of
        // replacing its text would leave them in front of its own lines and fail the comparison.
        tester.SetText("Memo1", "typed by the user\r\nsecond line");
        c.call();
        EXPECT_EQ(c.lines, tester.InfoLines()) << c.what;
    }
    EXPECT_FALSE(tester.Shown("GroupBox2"));
    EXPECT_TRUE(tester.dialogs().Boxes().empty());
}

// The longer output comes first: four lines, then three. A box that was overwritten only in part
// would still show the old fourth line.
TEST(HostCallbacks, TwoInARowLeaveOnlyTheSecondsLines) {
    TesterWindow tester;
    plugintester::CallbackSetDLLValues(1, 2, 3, 4, 5);
    plugintester::CallbackGetDLLValueEvent(9, 8);
    EXPECT_EQ((Lines{"CallbackGetDLLValueEvent", "Adresse: 9", "Wert: 8"}), tester.InfoLines());
}

TEST(HostCallbacks, TheRandomAnswerCoversZeroTo255AndNothingElse) {
    TesterWindow tester;
    for (int i = 0; i < 200; ++i) {
        const int value = plugintester::CallbackSetDLLValue(i);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 255);
    }
    // The draw behind it, without the info box: 10,000 uniform draws miss one
    // of the 256 values with a chance of about 1e-15.
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int value = plugintester::RandomChannelValue();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 255);
        seen.insert(value);
    }
    // The range checks above let in only 0 to 255 and the set keeps each value once, so a size of
    // 256 means that every value was drawn.
    EXPECT_EQ(256u, seen.size());
}

TEST(HostCallbacks, RemoveExactlyTheirArgumentBytes) {
    TesterWindow tester;
    const KitValue one = Integer(1);
    struct Case {
        const char* name;
        const void* fn;
        probes::StackImage args;
        int bytes;
    };
    const Case cases[] = {
        {"CallbackSetDLLValues", reinterpret_cast<const void*>(&plugintester::CallbackSetDLLValues),
         probes::StackImage().Int(1).Int(0).Int(255).Int(5000).Int(0), 20},
        {"CallbackGetDLLValueEvent", reinterpret_cast<const void*>(&plugintester::CallbackGetDLLValueEvent),
         probes::StackImage().Int(1).Int(2), 8},
        {"CallbackGetDLLNames", reinterpret_cast<const void*>(&plugintester::CallbackGetDLLNames),
         probes::StackImage().Int(1).Pointer("Kanal"), 8},
        {"CallbackSetDLLValue", reinterpret_cast<const void*>(&plugintester::CallbackSetDLLValue), probes::StackImage().Int(1), 4},
        {"CallbackSendMessage", reinterpret_cast<const void*>(&plugintester::CallbackSendMessage),
         probes::StackImage().Word(270).Value(one).Value(one), 36},
    };
    for (const Case& c : cases) {
        const probes::ProbeResult result = c.args.Call(c.fn);
        EXPECT_EQ(c.bytes, result.bytesRemoved) << c.name;
        EXPECT_EQ(c.name, tester.InfoLines().at(0)) << c.name;
    }
}

TEST(HostCallbacks, APluginCallsThemDuringATesterCall) {
    PluginUnderTest plugin("fx_callbacks.dll");
    TesterWindow& tester = plugin.Load();
    tester.Click("btnDLLActivate");
    tester.Click("Button2");  // its DLLSendMessage calls all five, DLLSendMessage's last
    const FixtureState& r = plugin.record();
    ASSERT_EQ(1, r.callbackRuns);
    // In the order in which the plugin makes its calls; index 3 is CallbackSetDLLValue with its
    // single int.
    const int bytes[5] = {20, 8, 8, 4, 36};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(r.callbackCalls[i].made) << i;
        EXPECT_EQ(bytes[i], r.callbackCalls[i].bytesRemoved) << i;
    }
    // The random answer comes back in eax. The comparison is unsigned, so a negative answer would
    // fail as well.
    EXPECT_LE(r.callbackCalls[3].eax, 255u);
    // The plugin records the full stack slot it passed; the cast narrows it to the message type
    // before it is compared with the number shown.
    EXPECT_EQ((Lines{"CallbackSendMessage", "MSG: " + std::to_string(static_cast<KitMsg>(r.callbackArgs.msgSlot)),
                     kDataLine}),
              tester.InfoLines());
    EXPECT_TRUE(tester.dialogs().Boxes().empty());
}

}  // namespace testertests
