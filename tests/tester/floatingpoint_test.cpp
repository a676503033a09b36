// The tester as the host it stands in for: plugins run under the host's x87
// control word 0x1372, so a plugin built for masked exceptions that divides
// by zero raises a floating-point exception. From an entry point it ends in
// the error box; from the plugin's window procedure, in the same box out of
// the tester's message loop; the tester goes on working after both, under
// its own word.
#include "plugintester/guardeddispatch.h"
#include "hostcontract/hostwords.h"
#include "testerwindow.h"

#include <gtest/gtest.h>

#include <regex>

namespace testertests {

namespace {

const std::regex kDivisionByZero(
    "Gleitkommaausnahme 0xC000008E \\(Division durch Null\\) im Plugin bei Adresse 0x[0-9A-F]{8}\\.");

// The tester still calls the plugin and shows what it returns.
void ExpectTesterGoesOn(TesterWindow& tester) {
    tester.dialogs().Clear();
    tester.Click("btnDLLGetName");
    ASSERT_EQ(1u, tester.dialogs().Boxes().size());
    EXPECT_EQ("Broken", tester.dialogs().Boxes()[0].text);
    EXPECT_EQ(hostcontract::kHostX87ControlWord, KitX87ControlWord());
}

TEST(FloatingPoint, TheTesterRunsUnderTheHostsWord) {
    TesterWindow tester;
    EXPECT_EQ(hostcontract::kHostX87ControlWord, KitX87ControlWord());
}

TEST(FloatingPoint, ADivisionByZeroInAnEntryPointEndsInTheErrorBox) {
    TesterWindow tester;
    tester.LoadThroughDialog(BinPath("broken_dividesbyzero.dll"));
    tester.Click("btnDLLSenddata");
    ASSERT_EQ(1u, tester.dialogs().Boxes().size());
    const testsupport::RecordedBox box = tester.dialogs().Boxes()[0];
    EXPECT_EQ(testsupport::BoxIcon::Error, box.icon);
    EXPECT_EQ(plugintester::kTesterTitle, box.caption);
    EXPECT_TRUE(std::regex_match(box.text, kDivisionByZero)) << box.text;
    ExpectTesterGoesOn(tester);
}

TEST(FloatingPoint, ADivisionByZeroInThePluginsWindowEndsInTheErrorBoxAndTheLoopGoesOn) {
    TesterWindow tester;
    tester.LoadThroughDialog(BinPath("broken_windowdivides.dll"));
    tester.Click("Button6");  // DLLShow: the plugin's window posts itself the message it divides at
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        plugintester::DispatchGuarded(msg);
    }
    ASSERT_EQ(1u, tester.dialogs().Boxes().size());
    const testsupport::RecordedBox box = tester.dialogs().Boxes()[0];
    EXPECT_EQ(testsupport::BoxIcon::Error, box.icon);
    EXPECT_TRUE(std::regex_match(box.text, kDivisionByZero)) << box.text;
    ExpectTesterGoesOn(tester);
}

}  // namespace

}  // namespace testertests
