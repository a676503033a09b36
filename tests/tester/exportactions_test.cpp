// The buttons of the three plugin groups, driven as a user drives them, each
// checked by what the fixture plugin received and by the boxes shown.
#include "plugintester/hostcallbacks.h"
#include "callguard/sehframe_gcc.h"
#include "testerwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace testertests {

namespace {

// The texts of the three guarded buttons. They are compared whole, line breaks included, and are
// expected for a missing entry point as well as for a failure inside the plugin.
const char* const kText1 = "Die About-Funktion ist bei diesem Plugin nicht verfügbar!";
const char* const kText2 =
    "Fehler: Konnte Konfigurationsfunktion nicht ausführen.\r\n\r\nDas Plugin muss vermutlich zunächst durch "
    "\"DLLCreate\" und \"DLLStart\" aktiviert werden, oder es ist ein Programmplugin!";
const char* const kText3 =
    "Fehler: Konnte Pluginfenster nicht anzeigen.\r\n\r\nDas Plugin muss vermutlich zunächst durch "
    "\"DLLCreate\" und \"DLLStart\" aktiviert werden, oder es ist ein Ausgabeplugin!";

using RecordSetUp = std::function<void(FixtureState&)>;

// Makes the chosen entry points fail in the given way from the next call on. The text has no full
// stop; the box for a C++ exception is expected to add one.
void Fail(FixtureState& r, unsigned entries, int kind) {
    r.failEntries = entries;
    r.failKind = kind;
    std::strcpy(r.failText, "Das Plugin ist kaputt");
}

// The one box a click showed, or a failure when it showed another number.
testsupport::RecordedBox OnlyBox(TesterWindow& tester) {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. With no box, the made-up one below is returned, and its icon matches neither
    // ExpectMessage nor ExpectError, so the caller's checks fail too and nothing reads the end of
    // an empty list.
    const auto& boxes = tester.dialogs().Boxes();
    EXPECT_EQ(1u, boxes.size());
    return boxes.empty() ? testsupport::RecordedBox{"", "(no box)", testsupport::BoxIcon::Other, false} : boxes.back();
}

// A plain message and an error share the caption and differ in the icon: none here, the error icon
// in ExpectError. A guarded button that fell through to the general error box would therefore be
// noticed even with the right text.
void ExpectMessage(TesterWindow& tester, const std::string& text, const std::string& context) {
    const testsupport::RecordedBox box = OnlyBox(tester);
    EXPECT_EQ(plugintester::kTesterTitle, box.caption) << context;
    EXPECT_EQ(text, box.text) << context;
    EXPECT_EQ(testsupport::BoxIcon::None, box.icon) << context;
}

void ExpectError(TesterWindow& tester, const std::string& text, const std::string& context) {
    const testsupport::RecordedBox box = OnlyBox(tester);
    EXPECT_EQ(plugintester::kTesterTitle, box.caption) << context;
    EXPECT_EQ(text, box.text) << context;
    EXPECT_EQ(testsupport::BoxIcon::Error, box.icon) << context;
}

// What a failing button must leave alone.
struct TesterState {
    // The loaded library, the bound entry points and the visibility of the plugin controls, taken
    // together so that one comparison covers them.
    HMODULE handle;
    plugintester::EntryPointSlots slots;
    std::vector<bool> shown;

    // Copies the values, so the snapshot keeps the old state while the window goes on changing.
    static TesterState Of(TesterWindow& t) {
        TesterState s{t.form().PluginHandle, t.form().Slots, {}};
        for (const char* name : kPluginControls) s.shown.push_back(t.Shown(name));
        return s;
    }
    bool operator==(const TesterState& o) const {
        // The slots are compared as raw bytes, so a newly added slot is covered without a change
        // here. This works as long as they are plain pointers.
        return handle == o.handle && std::memcmp(&slots, &o.slots, sizeof slots) == 0 && shown == o.shown;
    }
};

}  // namespace

// ---- Generelle Pluginfunktionen -------------------------------------------

TEST(ExportActions, TextButtonsShowTheReturnedText) {
    struct Case {
        const char* button;
        RecordSetUp prepare;
        const char* expected;
        // The index into entryCounts for the call this button must make.
        FixtureEntry entry;
    };
    // In the second row the plugin returns a null pointer instead of a text, and the expected
    // result is an empty message, not an error.
    const Case cases[] = {
        {"btnDLLIdentify", [](FixtureState& r) { std::strcpy(r.identifyText, "Input"); }, "Input", FX_DLLIdentify},
        {"btnDLLIdentify", [](FixtureState& r) { r.identifyReturnsNull = 1; }, "", FX_DLLIdentify},
        {"btnDLLGetVersion", [](FixtureState& r) { std::strcpy(r.versionText, "v2.5 (Test)"); }, "v2.5 (Test)",
         FX_DLLGetVersion},
        {"btnDLLGetName", [](FixtureState& r) { std::strcpy(r.nameText, "Bühnenlicht"); }, "Bühnenlicht",
         FX_DLLGetName},
    };
    for (const Case& c : cases) {
        PluginUnderTest plugin("fx_recorder.dll");
        c.prepare(plugin.record());
        TesterWindow& tester = plugin.Load();
        tester.Click(c.button);
        ExpectMessage(tester, c.expected, c.button);
        // The two counts together show that the right entry point was called once and that no
        // other call came with it.
        EXPECT_EQ(1, plugin.record().entryCounts[c.entry]) << c.button;
        EXPECT_EQ(1, plugin.record().callCount) << c.button;
    }
}

TEST(ExportActions, ActivationCallsDLLCreateWithTheCallbacksThenDLLStartIfBound) {
    struct Case {
        const char* fixture;
        // Activation keeps no memory of an earlier press: the second one runs the same calls
        // again. Without DLLStart, two presses therefore give two calls and not four.
        std::vector<std::string> calls;  // for two presses
    };
    const Case cases[] = {
        {"fx_recorder.dll", {"DLLCreate", "DLLStart", "DLLCreate", "DLLStart"}},
        {"fx_nostart.dll", {"DLLCreate", "DLLCreate"}},
        {"fx_activate.dll", {"DLLActivate", "DLLStart", "DLLActivate", "DLLStart"}},
        {"fx_both.dll", {"DLLCreate", "DLLStart", "DLLCreate", "DLLStart"}},
    };
    for (const Case& c : cases) {
        PluginUnderTest plugin(c.fixture);
        TesterWindow& tester = plugin.Load();
        tester.Click("btnDLLActivate");
        tester.Click("btnDLLActivate");
        const FixtureState& r = plugin.record();
        std::vector<std::string> calls;
        for (int i = 0; i < r.callCount; ++i) calls.push_back(r.calls[i].name);
        EXPECT_EQ(c.calls, calls) << c.fixture;
        // Compares the whole set of callbacks at once with the tester's own. The first record is
        // the creating call in each row, whichever name it has.
        EXPECT_EQ(0, std::memcmp(&plugintester::kTesterCallbacks, &r.calls[0].callbacks, sizeof(HostCallbacks))) << c.fixture;
        EXPECT_TRUE(tester.dialogs().Boxes().empty()) << c.fixture;
    }
}

// Both results must lead to the same outcome: one call, no box, and a window that still holds the
// handle of the loaded module.
TEST(ExportActions, DLLDestroyIgnoresItsResultAndKeepsTheLibraryLoaded) {
    for (unsigned char result : {0, 1}) {
        PluginUnderTest plugin("fx_recorder.dll");
        plugin.record().destroyResult = result;
        TesterWindow& tester = plugin.Load();
        tester.Click("btnDLLDeactivate");
        EXPECT_EQ(1, plugin.record().entryCounts[FX_DLLDestroy]);
        EXPECT_EQ(plugin.fixture().module(), tester.form().PluginHandle);
        EXPECT_TRUE(tester.dialogs().Boxes().empty());
    }
}

// Five causes with three buttons make fifteen runs. Each must show the button's own text without
// an icon and leave the window's state as it was.
TEST(ExportActions, GuardedButtonsShowTheirOwnTextOnAnyFailure) {
    struct Case {
        const char* what;
        const char* fixture;
        RecordSetUp prepare;
    };
    // An empty function and not null, because the loop calls prepare without testing it.
    const RecordSetUp nothing = [](FixtureState&) {};
    const Case cases[] = {
        {"library without these entry points", nullptr, nothing},
        {"failed load", "no_such_plugin.dll", nothing},
        {"C++ error inside the plugin", "fx_recorder.dll",
         [](FixtureState& r) { Fail(r, FX_ALL_ENTRIES, FX_FAIL_CPP_EXCEPTION); }},
        {"foreign platform exception", "fx_recorder.dll",
         [](FixtureState& r) { Fail(r, FX_ALL_ENTRIES, FX_FAIL_FOREIGN_EXCEPTION); }},
        {"access violation", "fx_recorder.dll", [](FixtureState& r) { Fail(r, FX_ALL_ENTRIES, FX_FAIL_WRITE_FAULT); }},
    };
    const struct {
        const char* button;
        const char* text;
        // Differs by button because one library cannot serve all three: fx_activate.dll lacks
        // DLLAbout and DLLConfigure but does have DLLShow, so Button6 needs fx_output.dll.
        const char* libraryWithout;  // a fixture that lacks the entry point
    } buttons[] = {
        {"btnDLLAbout", kText1, "fx_activate.dll"},
        {"btnDLLConfigure", kText2, "fx_activate.dll"},
        {"Button6", kText3, "fx_output.dll"},
    };
    for (const Case& c : cases) {
        for (const auto& b : buttons) {
            const char* fixture = c.fixture ? c.fixture : b.libraryWithout;
            // A library that does not exist cannot serve as a fixture. PluginUnderTest then gets
            // fx_recorder.dll, and the missing name goes to LoadChosen alone.
            const bool loads = std::strcmp(fixture, "no_such_plugin.dll") != 0;
            PluginUnderTest plugin(loads ? fixture : "fx_recorder.dll");
            c.prepare(plugin.record());
            TesterWindow& tester = plugin.tester();
            tester.LoadChosen(BinPath(fixture));
            // Taken after the load, so the comparison below sees only what the click changed.
            const TesterState before = TesterState::Of(tester);
            tester.Click(b.button);
            ExpectMessage(tester, b.text, std::string(c.what) + ": " + b.button);
            EXPECT_TRUE(TesterState::Of(tester) == before) << c.what << ": " << b.button;
        }
    }
}

// The counterpart to the failures above: when the call returns normally the guarded text must not
// appear, and each entry point is reached exactly once.
TEST(ExportActions, GuardedButtonsShowNothingWhenTheCallSucceeds) {
    PluginUnderTest plugin("fx_recorder.dll");
    TesterWindow& tester = plugin.Load();
    for (const char* button : {"btnDLLAbout", "btnDLLConfigure", "Button6"}) tester.Click(button);
    EXPECT_TRUE(tester.dialogs().Boxes().empty());
    EXPECT_EQ(1, plugin.record().entryCounts[FX_DLLAbout]);
    EXPECT_EQ(1, plugin.record().entryCounts[FX_DLLConfigure]);
    EXPECT_EQ(1, plugin.record().entryCounts[FX_DLLShow]);
}

// ---- Kanalwerte zur DLL senden --------------------------------------------

namespace {

// The table name of an edit field and the text to put in it. Fields a case does not list keep
// their initial text.
struct Field {
    const char* name;
    std::string text;
};

void Fill(TesterWindow& tester, const std::vector<Field>& fields) {
    for (const Field& f : fields) tester.SetText(f.name, f.text);
}

// Builds the expected block: a length byte that counts the terminator, the characters, then the
// zero. Kanalname has 9 characters, so the block starts with 10 and is 11 bytes long; an empty
// name gives 1 and 0. With 254 characters the length byte reaches 255, the most it can hold, so
// longer names must be cut before they come here.
std::vector<unsigned char> NameBlockOf(const std::string& name) {
    std::vector<unsigned char> block(1, static_cast<unsigned char>(name.size() + 1));
    for (char c : name) block.push_back(static_cast<unsigned char>(c));
    block.push_back(0);
    return block;
}

}  // namespace

TEST(ExportActions, SendDataPassesTheFieldsAndTheCountedName) {
    struct Case {
        const char* what;
        std::vector<Field> fields;
        // In the order in which DLLSendData receives them. The numbers are passed on without a
        // range check, so 0, 513 and -1 are all valid addresses here.
        int address, start, end, fade;
        std::vector<unsigned char> block;  // the bytes that count: up to the NUL
    };
    // Five more characters make 259, which must be cut to the same 254 and so give the same block
    // as the unextended name.
    const std::string longest(KIT_NAME_MAX_CHARS, 'a');
    const Case cases[] = {
        {"initial fields", {}, 1, 0, 255, 5000, NameBlockOf("Kanalname")},
        {"empty name", {{"Edit5", ""}}, 1, 0, 255, 5000, {1, 0}},
        {"254 characters", {{"Edit5", longest}}, 1, 0, 255, 5000, NameBlockOf(longest)},
        {"longer names are cut to 254", {{"Edit5", longest + "bcdef"}}, 1, 0, 255, 5000, NameBlockOf(longest)},
        {"address 0", {{"Edit1", "0"}}, 0, 0, 255, 5000, NameBlockOf("Kanalname")},
        {"address 513", {{"Edit1", "513"}}, 513, 0, 255, 5000, NameBlockOf("Kanalname")},
        {"address -1", {{"Edit1", "-1"}}, -1, 0, 255, 5000, NameBlockOf("Kanalname")},
        {"values unchecked, hexadecimal and blanks before",
         {{"Edit2", "$1F"}, {"Edit3", "  -300"}, {"Edit4", "0x10"}, {"Edit5", "Dimmer ä"}},
         1, 31, -300, 16, NameBlockOf("Dimmer ä")},
    };
    for (const Case& c : cases) {
        PluginUnderTest plugin("fx_recorder.dll");
        TesterWindow& tester = plugin.Load();
        Fill(tester, c.fields);
        tester.Click("btnDLLSenddata");
        EXPECT_TRUE(tester.dialogs().Boxes().empty()) << c.what;
        // Must hold before the first record is read; otherwise the checks below would look at a
        // call that never took place.
        ASSERT_EQ(1, plugin.record().callCount) << c.what;
        const FixtureCall& call = plugin.record().calls[0];
        EXPECT_EQ(FX_DLLSendData, call.entry) << c.what;
        // The fields are converted as integers: $1F arrives as 31, 0x10 as 16, and the blanks
        // before -300 are skipped.
        EXPECT_EQ((std::vector<int>{c.address, c.start, c.end, c.fade}), std::vector<int>(call.args, call.args + 4))
            << c.what;
        ASSERT_TRUE(call.hasNameBlock) << c.what;
        // Only as many bytes as the expected block has are compared; what lies behind the
        // terminator is left open.
        EXPECT_EQ(c.block, std::vector<unsigned char>(call.nameBlock, call.nameBlock + c.block.size())) << c.what;
    }
}

// The result is one byte, and the rest of the register may hold anything. With low byte 0 and
// upper bits 0xFFFFFF00 the full number is not zero, yet False must be shown. A low byte of 0x80
// is True although it is not 1.
TEST(ExportActions, DLLIsSendingReadsTheLowByteOnly) {
    struct Case {
        unsigned char low;
        unsigned upper;
        const char* shown;
    };
    const Case cases[] = {
        {0, FIXTURE_DEFAULT_BOOL_UPPER_BITS, "False"},
        {0, 0xFFFFFF00u, "False"},
        {1, FIXTURE_DEFAULT_BOOL_UPPER_BITS, "True"},
        {0x80, 0, "True"},
        {0xFF, 0xFFFFFF00u, "True"},
    };
    for (const Case& c : cases) {
        PluginUnderTest plugin("fx_recorder.dll");
        // The two parts are set separately, so the fixture can return a byte together with upper
        // bits that do not belong to it.
        plugin.record().isSendingResult = c.low;
        plugin.record().boolUpperBits = c.upper;
        TesterWindow& tester = plugin.Load();
        tester.Click("Button1");
        ExpectMessage(tester, c.shown, std::to_string(c.low));
    }
}

// ---- Nachrichtensystem --------------------------------------------------------

namespace {

// The value as the plugin must receive it: type VT_I4, the number, and zeros elsewhere. Clearing
// it first matters because the test compares all its bytes, including those an integer does not
// use.
KitValue IntegerImage(int32_t value) {
    KitValue image;
    std::memset(&image, 0, sizeof image);
    image.vt = VT_I4;
    image.lVal = value;
    return image;
}

}  // namespace

TEST(ExportActions, SendMessagePassesTheNumberWholeAndTwoIntegerValues) {
    struct Case {
        std::vector<Field> fields;
        // The whole number as passed, next to the byte the plugin reads from it. 270 is 0x10E, so
        // its low byte is 14; -1 fills the slot with 0xFFFFFFFF and reads as 255.
        KitMsgSlot slot;
        KitMsg msg;  // what the plugin reads
        int32_t data1, data2;
    };
    const Case cases[] = {
        {{}, 14, 14, 1, 255},
        {{{"Edit6", "270"}}, 270, 14, 1, 255},
        {{{"Edit6", "-1"}}, 0xFFFFFFFFu, 255, 1, 255},
        {{{"Edit6", "5"}, {"Edit7", "-5"}, {"Edit8", "$10"}}, 5, 5, -5, 16},
    };
    for (const Case& c : cases) {
        PluginUnderTest plugin("fx_recorder.dll");
        TesterWindow& tester = plugin.Load();
        Fill(tester, c.fields);
        tester.Click("Button2");
        EXPECT_TRUE(tester.dialogs().Boxes().empty());
        ASSERT_EQ(1, plugin.record().callCount);
        const FixtureCall& call = plugin.record().calls[0];
        EXPECT_EQ(c.slot, call.msgSlot);
        // The cast narrows the slot to one byte, as a plugin that declares the parameter as KitMsg
        // does.
        EXPECT_EQ(c.msg, static_cast<KitMsg>(call.msgSlot));
        const KitValue data1 = IntegerImage(c.data1), data2 = IntegerImage(c.data2);
        // Compared byte for byte, so stray data beside the number would fail the test as well as a
        // wrong number.
        EXPECT_EQ(0, std::memcmp(&data1, &call.data1, sizeof data1)) << c.slot;
        EXPECT_EQ(0, std::memcmp(&data2, &call.data2, sizeof data2)) << c.slot;
    }
}

// ---- Failures of the unguarded buttons -------------------------------------

TEST(ExportActions, ABadNumberNamesTheFirstBadFieldInReadingOrderAndSendsNothing) {
    struct Case {
        const char* button;
        std::vector<Field> fields;
        const char* shown;
    };
    // Where two fields are bad, the one with the higher number is named: Edit4 before Edit1, Edit8
    // before Edit6. Blanks after a number are refused, although blanks before it are accepted.
    // 2147483648 is one more than a signed 32-bit integer can hold, and 0x has no digits.
    const Case cases[] = {
        {"btnDLLSenddata", {{"Edit4", "abc"}, {"Edit1", "xyz"}}, "'abc' ist kein gültiger Integerwert."},
        {"btnDLLSenddata", {{"Edit3", "12 "}, {"Edit2", "?"}}, "'12 ' ist kein gültiger Integerwert."},
        {"btnDLLSenddata", {{"Edit2", ""}, {"Edit1", "q"}}, "'' ist kein gültiger Integerwert."},
        {"btnDLLSenddata", {{"Edit1", "2147483648"}}, "'2147483648' ist kein gültiger Integerwert."},
        {"Button2", {{"Edit8", "zz"}, {"Edit6", "yy"}}, "'zz' ist kein gültiger Integerwert."},
        {"Button2", {{"Edit7", "1 2"}, {"Edit6", "yy"}}, "'1 2' ist kein gültiger Integerwert."},
        {"Button2", {{"Edit6", "0x"}}, "'0x' ist kein gültiger Integerwert."},
    };
    for (const Case& c : cases) {
        PluginUnderTest plugin("fx_recorder.dll");
        TesterWindow& tester = plugin.Load();
        Fill(tester, c.fields);
        const TesterState before = TesterState::Of(tester);
        tester.Click(c.button);
        ExpectError(tester, c.shown, c.shown);
        // A bad field must stop the click before the plugin is reached, so not even a call with
        // partly converted values is recorded.
        EXPECT_EQ(0, plugin.record().callCount) << c.shown;
        EXPECT_TRUE(TesterState::Of(tester) == before) << c.shown;
    }
}

namespace {

// The unguarded buttons and the entry point each one calls.
const struct {
    const char* button;
    // The name expected in the error text. For activation it is DLLCreate, even though a library
    // may offer DLLActivate in its place.
    const char* entry;
} kUnguardedButtons[] = {
    {"btnDLLActivate", "DLLCreate"},   {"btnDLLDeactivate", "DLLDestroy"}, {"btnDLLIdentify", "DLLIdentify"},
    {"btnDLLGetVersion", "DLLGetVersion"}, {"btnDLLGetName", "DLLGetName"}, {"btnDLLSenddata", "DLLSendData"},
    {"Button1", "DLLIsSending"},       {"Button2", "DLLSendMessage"},
};

}  // namespace

TEST(ExportActions, AnUnboundEntryPointEndsInTheErrorBox) {
    // After a failed load every button names the library that did not load.
    const std::string path = BinPath("no_such_plugin.dll");
    const std::string loadFailed = LoadFailed(path);
    for (const auto& b : kUnguardedButtons) {
        // A fresh window for each button, so that its one box is the only one in the record.
        TesterWindow tester;
        tester.LoadChosen(path);
        const TesterState before = TesterState::Of(tester);
        tester.Click(b.button);
        const testsupport::RecordedBox box = OnlyBox(tester);
        // Only the beginning is compared, because the box may go on after the expected text.
        EXPECT_EQ(loadFailed, box.text.substr(0, loadFailed.size())) << b.button;
        EXPECT_EQ(testsupport::BoxIcon::Error, box.icon) << b.button;
        EXPECT_TRUE(TesterState::Of(tester) == before) << b.button;
    }
    // A library that loaded but lacks the entry point.
    for (const auto& b : kUnguardedButtons) {
        TesterWindow tester;
        // A Windows library that loads normally but has none of the plugin entry points.
        tester.LoadChosen(SystemLibrary("version.dll"));
        // Separates this half from the first: without a handle the box would report the failed
        // load and not the missing entry point.
        ASSERT_NE(nullptr, tester.form().PluginHandle);
        tester.Click(b.button);
        ExpectError(tester, std::string("Der Einsprungpunkt ") + b.entry + " ist im Plugin nicht vorhanden.", b.button);
        tester.Close();
    }
}

TEST(ExportActions, AFailureInsideThePluginEndsInTheErrorBoxAndTheWindowGoesOn) {
    // Four kinds of failure with eight buttons, the buttons of one kind sharing one window, so
    // damage left by an earlier failure would show in a later round.
    for (int kind : {FX_FAIL_CPP_EXCEPTION, FX_FAIL_FOREIGN_EXCEPTION, FX_FAIL_READ_FAULT, FX_FAIL_WRITE_FAULT}) {
        PluginUnderTest plugin("fx_recorder.dll");
        TesterWindow& tester = plugin.Load();
        const TesterState before = TesterState::Of(tester);
        for (const auto& b : kUnguardedButtons) {
            const std::string context = std::string(b.button) + " kind " + std::to_string(kind);
            // Set again in each round, because the recovery check at the end of the loop switches
            // the failures off.
            Fail(plugin.record(), FX_ALL_ENTRIES, kind);
            tester.dialogs().Clear();
            tester.Click(b.button);
            const testsupport::RecordedBox box = OnlyBox(tester);
            EXPECT_EQ(testsupport::BoxIcon::Error, box.icon) << context;
            // Only the C++ exception carries the fixture's text. For the other kinds it is enough
            // that the box says something.
            if (kind == FX_FAIL_CPP_EXCEPTION)
                EXPECT_EQ("Das Plugin ist kaputt.", box.text) << context;
            else
                EXPECT_FALSE(box.text.empty()) << context;
            EXPECT_TRUE(TesterState::Of(tester) == before) << context;
            // The window goes on working: the next call goes through.
            plugin.record().failEntries = 0;
            // The failure's box has to go first, because ExpectMessage demands exactly one.
            tester.dialogs().Clear();
            tester.Click("btnDLLGetVersion");
            ExpectMessage(tester, plugin.record().versionText, context + ", then DLLGetVersion");
        }
    }
}

TEST(ExportActions, TheGuardHoldsOverAThousandFailuresInARow) {
    PluginUnderTest plugin("fx_recorder.dll");
    // Limited to DLLIdentify, so DLLGetVersion can show at the end that the window still works
    // without the failures being switched off.
    Fail(plugin.record(), FX_BIT(FX_DLLIdentify), FX_FAIL_WRITE_FAULT);
    TesterWindow& tester = plugin.Load();
    // The head of this thread's chain of exception handlers. A frame left linked by a failed call
    // would leave another head behind, and a thousand clicks would pile such frames up; the same
    // head afterwards means that they were all removed.
    const auto* chainBefore = sehframe::ChainHead();
    constexpr int kClicks = 1000;
    for (int i = 0; i < kClicks; ++i) {
        // Alternately an access violation and a foreign platform exception.
        plugin.record().failKind = i % 2 ? FX_FAIL_FOREIGN_EXCEPTION : FX_FAIL_WRITE_FAULT;
        tester.Click("btnDLLIdentify");
    }
    EXPECT_EQ(chainBefore, sehframe::ChainHead());
    // Shows that each click reached the plugin, so the guard did not start to refuse calls after
    // the first failures.
    EXPECT_EQ(kClicks, plugin.record().entryCounts[FX_DLLIdentify]);
    const auto& boxes = tester.dialogs().Boxes();
    // The record is not cleared in the loop, so it must hold one box for each click.
    ASSERT_EQ(static_cast<size_t>(kClicks), boxes.size());
    // ASSERT ends the test at the first wrong icon, where EXPECT could report up to a thousand.
    for (const testsupport::RecordedBox& box : boxes) ASSERT_EQ(testsupport::BoxIcon::Error, box.icon) << box.text;
    tester.dialogs().Clear();
    tester.Click("btnDLLGetVersion");
    ExpectMessage(tester, plugin.record().versionText, "after the failures");
}

// ---- The demo plugin ----------------------------------------------------------

TEST(ExportActions, OnTheDemoPluginTheOutputFunctionsAndDLLIsSendingAreMissing) {
    TesterWindow tester;
    tester.LoadChosen(BinPath("demoplugin.dll"));
    ASSERT_NE(nullptr, tester.form().PluginHandle);
    // Activated first, so the boxes below come from entry points that are missing and not from a
    // plugin that was never started.
    tester.Click("btnDLLActivate");  // its notice box is confirmed by the recorder
    const struct {
        const char* button;
        const char* text;
        // Tells the two ways of failing apart: the guarded buttons show their own text without an
        // icon, while Button1 ends in the general error box.
        testsupport::BoxIcon icon;
    } cases[] = {
        {"btnDLLConfigure", kText2, testsupport::BoxIcon::None},
        {"btnDLLAbout", kText1, testsupport::BoxIcon::None},
        {"Button1", "Der Einsprungpunkt DLLIsSending ist im Plugin nicht vorhanden.", testsupport::BoxIcon::Error},
    };
    for (const auto& c : cases) {
        // In the first round this also removes the notice box from activation, which would
        // otherwise be counted as a second box.
        tester.dialogs().Clear();
        tester.Click(c.button);
        const testsupport::RecordedBox box = OnlyBox(tester);
        EXPECT_EQ(plugintester::kTesterTitle, box.caption) << c.button;
        EXPECT_EQ(c.text, box.text) << c.button;
        EXPECT_EQ(c.icon, box.icon) << c.button;
    }
}

// ---- The keyboard around the boxes ----------------------------------------------

TEST(ExportActions, EnterOnAFocusedButtonCallsItAndTheWindowIsActiveAfterTheBox) {
    PluginUnderTest plugin("fx_recorder.dll");
    TesterWindow& tester = plugin.Load();
    for (const char* button : {"btnDLLIdentify", "btnDLLGetVersion"}) {
        tester.dialogs().Clear();
        SetFocus(tester.Control(button));  // as a click gives it: no Tab made it the default button
        // Posted, so the key passes through the loop below. That loop does not call
        // IsDialogMessage, so Enter reaches the focused button itself and is not turned into a
        // press of a default button on the way.
        PostMessageA(tester.Control(button), WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(tester.Control(button), WM_KEYUP, VK_RETURN, 0xC0000001);
        MSG msg;
        // Runs until the queue is empty. The box opens within a dispatch and has its own loop, so
        // control is back here only after the recorder has confirmed it.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        ASSERT_EQ(1u, tester.dialogs().Boxes().size()) << button;
        // Closing the box must give both activation and focus back; otherwise the next key would
        // not reach the button.
        EXPECT_EQ(tester.form().Handle(), GetActiveWindow()) << button;
        EXPECT_EQ(tester.Control(button), GetFocus()) << button;
    }
    // Checked after both rounds: one Enter makes one call, and the release of the key does not
    // cause a second.
    EXPECT_EQ(1, plugin.record().entryCounts[FX_DLLIdentify]);
    EXPECT_EQ(1, plugin.record().entryCounts[FX_DLLGetVersion]);
}

}  // namespace testertests
