// The form layer through its real windows: messages to the real controls, a
// plain message loop as a foreign host would run it, and a hook that records
// and closes every message box.
#include "dialogrecorder.h"
#include "pump.h"
#include "testform.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace formstests {

namespace {

using Strings = std::vector<std::string>;

// Takes a size like the control table and turns it into edges: Rect(8, 56, 121, 21) is {8, 56,
// 129, 77}.
RECT Rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

void ExpectRect(const RECT& expected, const RECT& actual, const char* what) {
    EXPECT_EQ(expected.left, actual.left) << what;
    EXPECT_EQ(expected.top, actual.top) << what;
    EXPECT_EQ(expected.right, actual.right) << what;
    EXPECT_EQ(expected.bottom, actual.bottom) << what;
}

int Width(const forms::Widget& widget) {
    const RECT r = widget.BoundsInParent();
    return r.right - r.left;
}

int Height(const forms::Widget& widget) {
    const RECT r = widget.BoundsInParent();
    return r.bottom - r.top;
}

// Asks under the executable's own module, so the answer turns false as soon as the form layer
// unregisters the class.
bool ClassRegistered(const char* name) {
    WNDCLASSEXA info = {};
    info.cbSize = sizeof info;
    return GetClassInfoExA(GetModuleHandleA(nullptr), name, &info) != FALSE;
}

// Sends a press and a release straight to the window, so the real mouse pointer plays no part.
// Both use the same point inside the control, because a button counts a click only if the release
// is over it too.
void Click(HWND window, UINT down, UINT up) {
    SendMessageA(window, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(4, 4));
    SendMessageA(window, up, 0, MAKELPARAM(4, 4));
}

// The last argument is what a real key message carries: a repeat count of 1 here, and for the
// release below also the two top bits, which say that the key was down and is now going up.
void KeyDown(HWND window, WPARAM key) { SendMessageA(window, WM_KEYDOWN, key, 1); }
void KeyUp(HWND window, WPARAM key) { SendMessageA(window, WM_KEYUP, key, 0xC0000001); }

// Gives each test a new form that is built but not yet shown. Tests that need focus or activation
// call ShowActive first; the others work on the hidden form.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TestForm>(); }
    void TearDown() override {
        // The form goes first, then the queue is emptied, so that messages left over from this
        // test do not reach the next one.
        form.reset();
        PumpMessages();
    }
    // Pumping lets the activation and focus messages arrive before the test looks. The check fails
    // here, and not somewhere later, if another window keeps the foreground.
    void ShowActive() {
        form->Show();
        PumpMessages();
        ASSERT_EQ(form->Handle(), GetForegroundWindow());
    }
    std::unique_ptr<TestForm> form;
};

// ---- Texts --------------------------------------------------------------------

TEST(FullStop, AppendedUnlessTheLastCharacterIsAFullStopOrBelowIt) {
    // The full stop is 0x2E. Space, '!', ')' and '-' have lower codes and stay as they are, while
    // '/' is 0x2F and gets one. The row ending in 'ü' demands an unsigned comparison: as a signed
    // char its last byte would be negative and count as lower.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"abc", "abc."}, {"abc.", "abc."}, {"abc!", "abc!"}, {"abc)", "abc)"}, {"a b", "a b."}, {"", "."},
        {"abc ", "abc "}, {"abc/", "abc/."}, {"Größe ü", "Größe ü."}, {"abc-", "abc-"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, forms::WithFullStop(c.text)) << '"' << c.text << '"';
}

TEST(ApplicationTitle, IsTheExecutableNameBeforeTheFirstDotWithTheRestInLowerCase) {
    // This program's file is FORMSTEST.LAYER.exe.
    EXPECT_EQ("Formstest", forms::Application::Instance().Title());
    EXPECT_EQ(GetModuleHandleA(nullptr), forms::Application::Instance().Module());
}

// ---- Layout -------------------------------------------------------------------

TEST_F(FormTest, ClientAreaHasExactlyTheGivenSizeAndTheBorderIsFixed) {
    // A client rectangle starts at 0, 0, so its right and bottom edges are the width and height.
    RECT client;
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(TestForm::kClientWidth, client.right);
    EXPECT_EQ(TestForm::kClientHeight, client.bottom);
    const LONG style = GetWindowLongA(form->Handle(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_EQ(nullptr, GetWindow(form->Handle(), GW_OWNER));
}

TEST_F(FormTest, ControlsSitWhereTheTableSaysRelativeToTheirParent) {
    ExpectRect(Rect(8, 56, 121, 21), form->Edit1.BoundsInParent(), "Edit1");
    ExpectRect(Rect(200, 8, 209, 145), form->GroupBox1.BoundsInParent(), "GroupBox1");
    // Measured from the group, not from the form: with the group at 200, 8 this track bar sits at
    // 208, 40 on the form.
    ExpectRect(Rect(8, 32, 169, 29), form->TrackBar1.BoundsInParent(), "TrackBar1 in the group");
    ExpectRect(Rect(8, 104, 97, 25), form->Button2.BoundsInParent(), "Button2 in the group");
    EXPECT_EQ(form->GroupBox1.Handle(), GetParent(form->TrackBar1.Handle()));
    EXPECT_EQ(form->GroupBox1.Handle(), GetParent(form->CheckBox1.Handle()));
    EXPECT_EQ(form->Handle(), GetParent(form->Edit1.Handle()));
}

// The height of one line of `label`'s font.
int LineHeight(const forms::Label& label) {
    // Measures with the font the label really uses, so the expected heights hold even where the
    // system substitutes another font.
    HDC dc = GetDC(label.Handle());
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label.Handle(), WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    // The DC must have its old font back before it is released.
    SelectObject(dc, previous);
    ReleaseDC(label.Handle(), dc);
    return metrics.tmHeight;
}

TEST_F(FormTest, LabelsTakeTheSizeOfTheirCaptionInTheirFont) {
    const RECT small = form->Label1.BoundsInParent();
    const RECT big = form->Label2.BoundsInParent();
    // Printed so that a failure on a machine with substituted fonts can be judged by the real
    // sizes.
    std::cout << "measured: \"Verzeichnis:\" " << small.right - small.left << " x " << small.bottom - small.top
              << " (MS Sans Serif 11), \"Schriftprobe\" " << big.right - big.left << " x " << big.bottom - big.top
              << " (Arial 19 bold)\n";
    EXPECT_EQ(8, small.left);
    EXPECT_EQ(8, small.top);
    // 57 x 13 with the bitmap font of that name; a substitute differs a little.
    EXPECT_NEAR(57, small.right - small.left, 4);
    EXPECT_EQ(LineHeight(form->Label1), small.bottom - small.top);
    EXPECT_EQ(LineHeight(form->Label2), big.bottom - big.top);
    // A line is taller than the font's nominal 19 because it also has room for the leading above
    // the letters.
    EXPECT_GT(big.bottom - big.top, 19);
}

TEST_F(FormTest, LabelGrowsAndShrinksWithItsCaption) {
    forms::Label& label = form->Label1;
    const int line = LineHeight(label);
    const int original = Width(label);
    label.SetText("Verzeichnis: C:\\Programme\\Beispiel\\demoplugin.dll");
    const int longer = Width(label);
    // The new caption has 49 characters against 12, so even with letters of uneven width it must
    // be more than three times as wide.
    EXPECT_GT(longer, original * 3);
    label.SetText("...");
    const int dots = Width(label);
    EXPECT_LT(dots, original);
    EXPECT_GT(dots, 0);
    EXPECT_EQ(line, Height(label));
    label.SetText("");
    EXPECT_GT(Width(label), 0);  // a blank's width: the label does not vanish
    EXPECT_LT(Width(label), dots);
    EXPECT_EQ(line, Height(label));
    EXPECT_EQ("", label.Text());
    label.SetText("Zeile eins\r\nZeile zwei");
    // The line break in the caption counts: two lines give exactly twice the height, without extra
    // spacing.
    EXPECT_EQ(2 * line, Height(label));
}

TEST_F(FormTest, ZOrderIsTheTabOrderThenTheOtherControlsLaterRowsOnTop) {
    Strings stacked;  // the form's children from the top down
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one beneath it. The walk stays on the
    // form's direct children, so the controls inside GroupBox1 do not appear. Windows tabs through
    // siblings in this order, which is why the tab stops have to come first.
    for (HWND child = GetWindow(form->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        stacked.push_back(forms::ControlName(child));
    EXPECT_EQ(Strings({"Edit1", "Button1", "GroupBox1", "Memo1", "ListBox1", "TrackBar2", "Button3", "Button4",
                       "FooterBand", "Shape1", "Label2", "Label1"}),
              stacked);
    // A label grown over a later one stays beneath it.
    form->Label1.SetText("Drei\r\nZeilen\r\nhoch");
    POINT inLabel2 = {form->Label2.BoundsInParent().left + 2, form->Label2.BoundsInParent().top + 2};
    // CWP_ALL takes the topmost child at the point and skips none, so getting Label2 means the
    // enlarged Label1 lies below it.
    EXPECT_EQ(form->Label2.Handle(), ChildWindowFromPointEx(form->Handle(), inLabel2, CWP_ALL));
}

TEST_F(FormTest, HiddenControlsStartHiddenAndCanBeShown) {
    // The form itself is not shown here, so Visible() has to report the control's own state;
    // IsWindowVisible would say false for every control.
    EXPECT_FALSE(form->Button3.Visible());
    EXPECT_TRUE(form->Button4.Visible());
    form->Button3.SetVisible(true);
    EXPECT_TRUE(form->Button3.Visible());
    form->Button3.SetVisible(false);
    EXPECT_FALSE(form->Button3.Visible());
}

TEST_F(FormTest, EveryControlWindowCarriesItsTableName) {
    // TrackBar1 is a child of the group, so the search from the form has to go down into nested
    // controls.
    EXPECT_EQ(form->TrackBar1.Handle(), forms::FindControl(form->Handle(), "TrackBar1"));
    EXPECT_EQ(form->Edit1.Handle(), forms::FindControl(form->Handle(), "Edit1"));
    EXPECT_EQ("CheckBox1", forms::ControlName(form->CheckBox1.Handle()));
    EXPECT_EQ(nullptr, forms::FindControl(form->Handle(), "NichtDa"));
    EXPECT_EQ("", forms::ControlName(form->Handle()));
    // The two lookups treat an unknown name differently: FindControl returns null, Find throws.
    // The form window itself has an empty name.
    EXPECT_THROW(form->Find("NichtDa"), std::logic_error);
    EXPECT_EQ("Label3", form->Get<forms::Label>("Label3").Name());
}

// ---- Control events -------------------------------------------------------------

TEST_F(FormTest, ButtonClickRunsItsHandler) {
    ShowActive();
    SendMessageA(form->Button1.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(1, form->clicks);
    SendMessageA(form->Button4.Handle(), BM_CLICK, 0, 0);  // no handler bound
    EXPECT_EQ(1, form->clicks);
}

// Follows the handler's record in tempo: the key moves the bar from 1 to 2 and reports 2,
// releasing it reports 2 again. Handlers therefore have to cope with the same position twice.
TEST_F(FormTest, TrackBarInAGroupReportsEveryNotificationButNotProgramPositions) {
    ShowActive();
    EXPECT_EQ(1, form->TrackBar1.Minimum());
    EXPECT_EQ(60000, form->TrackBar1.Maximum());
    EXPECT_EQ(1, form->TrackBar1.Position());

    KeyDown(form->TrackBar1.Handle(), VK_DOWN);
    EXPECT_EQ(std::vector<int>({2}), form->tempo);
    KeyUp(form->TrackBar1.Handle(), VK_DOWN);  // the end of the move is one more notification
    EXPECT_EQ(std::vector<int>({2, 2}), form->tempo);

    // Positions set by the program, by raw message or through SetPosition, change the bar without
    // adding to tempo; otherwise a handler that sets the position would call itself.
    SendMessageA(form->TrackBar1.Handle(), TBM_SETPOS, TRUE, 500);
    form->TrackBar1.SetPosition(60000);
    EXPECT_EQ(60000, form->TrackBar1.Position());
    EXPECT_EQ(2u, form->tempo.size());

    KeyDown(form->TrackBar1.Handle(), VK_HOME);
    EXPECT_EQ(std::vector<int>({2, 2, 1}), form->tempo);
}

TEST_F(FormTest, VerticalTrackBarHasItsMinimumAtTheTop) {
    const LONG style = GetWindowLongA(form->TrackBar2.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & TBS_VERT);
    EXPECT_TRUE(style & TBS_BOTH);
    // End goes to the maximum of 255. The thumb then has to be in the lower half, which puts the
    // minimum at the top.
    KeyDown(form->TrackBar2.Handle(), VK_END);
    EXPECT_EQ(255, form->TrackBar2.Position());
    RECT thumb;
    SendMessageA(form->TrackBar2.Handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    EXPECT_GT(thumb.top, Height(form->TrackBar2) / 2);
}

// The handler hangs on the mouse release, not on the change of state. So a right click is reported
// although nothing changed, and the space key changes the state without a report.
TEST_F(FormTest, CheckBoxReportsMouseReleasesWithTheNewStateAndIgnoresTheKeyboard) {
    ShowActive();
    HWND box = form->CheckBox1.Handle();
    // The recorded value is true after the first click, so the box must have toggled before the
    // handler is called.
    Click(box, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(std::vector<bool>({true}), form->mute);
    Click(box, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(std::vector<bool>({true, false}), form->mute);
    Click(box, WM_RBUTTONDOWN, WM_RBUTTONUP);  // another button: the state stays
    EXPECT_EQ(std::vector<bool>({true, false, false}), form->mute);

    SetFocus(box);
    KeyDown(box, VK_SPACE);
    KeyUp(box, VK_SPACE);
    // The clicks left the box unchecked, so being checked now comes from the space key alone; the
    // count of three shows that no report went out.
    EXPECT_TRUE(form->CheckBox1.Checked());
    EXPECT_EQ(3u, form->mute.size());

    form->CheckBox1.SetChecked(false);
    EXPECT_FALSE(form->CheckBox1.Checked());
    EXPECT_EQ(3u, form->mute.size());
}

// ---- Form events ------------------------------------------------------------------

TEST_F(FormTest, ShowAndHideRunTheirEventsOnlyWhenTheStateChanges) {
    EXPECT_FALSE(form->Visible());
    form->Show();
    EXPECT_TRUE(form->Visible());
    // The event list must still hold a single "show" after this, and likewise a single "hide"
    // after the two Hide calls below.
    form->Show();  // already shown: to the front only
    EXPECT_EQ(Strings({"show"}), form->events);
    form->Hide();
    form->Hide();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(Strings({"show", "hide"}), form->events);
}

TEST_F(FormTest, FirstShowCentresTheFormOnTheScreen) {
    form->Show();
    RECT bounds;
    GetWindowRect(form->Handle(), &bounds);
    const int centreX = (bounds.left + bounds.right) / 2, centreY = (bounds.top + bounds.bottom) / 2;
    // A tolerance of 1 covers the halves lost in integer division when a size is odd.
    EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, centreX, 1);
    EXPECT_NEAR(GetSystemMetrics(SM_CYSCREEN) / 2, centreY, 1);
    // Later shows keep the place the form had.
    SetWindowPos(form->Handle(), nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The form now stands at 10, 20, well away from the centre, so a second centring would be
    // noticed.
    form->Hide();
    form->Show();
    GetWindowRect(form->Handle(), &bounds);
    EXPECT_EQ(10, bounds.left);
    EXPECT_EQ(20, bounds.top);
}

TEST_F(FormTest, ClosingRunsTheCloseEventAndOnlyHides) {
    form->Show();
    // The order matters to handlers: the close event runs while the form is still visible, and the
    // hide event follows. The window survives and can be shown again.
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);  // the title bar's close button
    EXPECT_EQ(Strings({"show", "close", "hide"}), form->events);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(IsWindow(form->Handle()));
    form->Close();  // already hidden: the close event, no hide
    EXPECT_EQ(Strings({"show", "close", "hide", "close"}), form->events);
}

TEST_F(FormTest, ACloseRequestWhileTheCloseEventRunsIsIgnored) {
    // The close event shows a box; while it is open, the user closes again.
    struct BoxOnClose : forms::Form {
        int closes = 0;
        BoxOnClose() {
            Build("TFormsBoxOnClose", "Schliesst", 100, 50, forms::Position::ScreenCenter, 0,
                  {"MS Sans Serif", 11, false});
            onClose_ = [this] {
                ++closes;
                forms::Application::Instance().ShowMessage("Wirklich?");
            };
        }
    } closing;
    closing.Show();
    int boxes = 0;
    hostdesktop::DialogCatcher catcher([&](HWND box) {
        ++boxes;
        PostMessageA(closing.Handle(), WM_CLOSE, 0, 0);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    PostMessageA(closing.Handle(), WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_EQ(1, closing.closes);
    EXPECT_EQ(1, boxes);
    EXPECT_FALSE(closing.Visible());
}

TEST_F(FormTest, DestroyHidesFirstThenRunsItsEventOnce) {
    form->Show();
    // Kept beforehand, because Handle() is null once the form is destroyed.
    HWND window = form->Handle();
    form->Destroy();
    form->Destroy();
    EXPECT_EQ(Strings({"show", "hide", "destroy"}), form->events);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, form->Handle());
}

TEST_F(FormTest, DestroyOfAHiddenFormRunsNoHideEvent) {
    form->Destroy();
    EXPECT_EQ(Strings({"destroy"}), form->events);
}

TEST_F(FormTest, RunEndsWhenTheMainFormCloses) {
    // Posted before Run, the close request waits in the queue until Run's loop takes it. By then
    // Run has shown the form, hence "show" comes first in the events; without a waiting request
    // the loop would not end.
    PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
    const int result = forms::Application::Instance().Run(*form);
    EXPECT_EQ(0, result);
    EXPECT_EQ(Strings({"show", "close", "hide"}), form->events);
    EXPECT_EQ(nullptr, forms::Application::Instance().MainForm());
}

// ---- Boxes --------------------------------------------------------------------------

TEST_F(FormTest, HandlerExceptionShowsTheErrorBoxAndTheFormGoesOn) {
    ShowActive();
    // The recorder watches the form itself, to see that it is disabled while the error box is open
    // and enabled again afterwards.
    testsupport::DialogRecorder boxes(form->Handle());
    // SendMessageA returns after the box is closed, so the record is complete on the next line.
    // The exception has to be caught inside the form layer and must not travel out through this
    // call.
    SendMessageA(form->Button2.Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(1u, boxes.Boxes().size());
    const testsupport::RecordedBox& box = boxes.Boxes()[0];
    // The handler's text has no closing mark, so the box adds a full stop as in the FullStop test.
    EXPECT_EQ(std::string(TestForm::kHandlerError) + ".", box.text);
    EXPECT_EQ("Formstest", box.caption);
    EXPECT_NE(testsupport::BoxIcon::None, box.icon);
    EXPECT_FALSE(box.watchedEnabled);
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));

    SendMessageA(form->Button1.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(1, form->clicks);
    SendMessageA(form->Button2.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(2u, boxes.Boxes().size());
}

TEST_F(FormTest, PlainBoxHasNoIconAndDisablesEveryWindowOfTheThread) {
    ShowActive();
    TestForm second;  // a window of the same thread the box knows nothing of
    second.Show();
    // Watches the second form, not the one that was set up: a box that disabled just its owner
    // would leave this one enabled.
    testsupport::DialogRecorder boxes(second.Handle());
    forms::Application::Instance().ShowMessage("Hallo Welt");
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Hallo Welt", boxes.Boxes()[0].text);
    EXPECT_EQ("Formstest", boxes.Boxes()[0].caption);
    EXPECT_EQ(testsupport::BoxIcon::None, boxes.Boxes()[0].icon);
    EXPECT_FALSE(boxes.Boxes()[0].watchedEnabled);
    EXPECT_TRUE(IsWindowEnabled(second.Handle()));
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
}

TEST_F(FormTest, AfterEachBoxTheWindowThatWasActiveIsActiveAgainWithItsFocus) {
    struct Case {
        const char* box;
        std::function<void(TestForm&)> open;
    };
    const Case cases[] = {
        {"plain box", [](TestForm&) { forms::Application::Instance().ShowMessage("Hallo Welt"); }},
        {"error box of a handler", [](TestForm& f) { SendMessageA(f.Button2.Handle(), BM_CLICK, 0, 0); }},
    };
    ShowActive();
    for (const Case& c : cases) {
        SetFocus(form->Button2.Handle());
        // Made anew for every row, so each one starts with no boxes and must end with exactly one.
        testsupport::DialogRecorder boxes;
        c.open(*form);
        PumpMessages();
        ASSERT_EQ(1u, boxes.Boxes().size()) << c.box;
        EXPECT_EQ(form->Handle(), GetActiveWindow()) << c.box;
        EXPECT_EQ(form->Button2.Handle(), GetFocus()) << c.box;
        PostKeyPress(GetFocus(), VK_TAB);  // the keyboard works at once, without a click
        // TrackBar1 follows Button2 inside the group. Reaching it shows that the restored focus is
        // real and that keys get through to it.
        EXPECT_EQ(form->TrackBar1.Handle(), GetFocus()) << c.box;
    }
}

TEST_F(FormTest, FormEventExceptionIsShownAndTheFormStillShows) {
    struct Throwing : forms::Form {
        Throwing() {
            Build("TFormsThrowing", "Wirft", 100, 50, forms::Position::ScreenCenter, 0, {"MS Sans Serif", 11, false});
            onShow_ = [] { throw std::runtime_error("Anzeige misslungen!"); };
        }
    } throwing;
    testsupport::DialogRecorder boxes;
    throwing.Show();
    ASSERT_EQ(1u, boxes.Boxes().size());
    // The text ends in '!', so unlike the handler's error it gets no full stop.
    EXPECT_EQ("Anzeige misslungen!", boxes.Boxes()[0].text);
    EXPECT_TRUE(throwing.Visible());
}

// ---- Keyboard ---------------------------------------------------------------------------

TEST_F(FormTest, TabFollowsTheTableIntoAndOutOfTheGroupOnAPlainLoop) {
    ShowActive();
    EXPECT_EQ(form->Edit1.Handle(), GetFocus()) << "the first control in the tab order starts with the focus";
    // The group's three controls come between Button1 and Memo1, at the place the group has among
    // the form's children. Button3 is hidden and skipped, and the last step from Button4 wraps
    // round to Edit1.
    const Strings forward = {"Button1", "Button2", "TrackBar1", "CheckBox1", "Memo1",
                             "ListBox1", "TrackBar2", "Button4", "Edit1"};
    Strings visited;
    for (size_t i = 0; i < forward.size(); ++i) {
        PostKeyPress(GetFocus(), VK_TAB);
        visited.push_back(forms::ControlName(GetFocus()));
    }
    EXPECT_EQ(forward, visited);

    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit marks a key as held. A posted Tab says nothing about Shift, so it has to be set
    // in the thread's keyboard state, where GetKeyState looks.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    visited.clear();
    // The forward run ended on Edit1, so the first step back wraps round to Button4.
    for (int i = 0; i < 3; ++i) {
        PostKeyPress(GetFocus(), VK_TAB);
        visited.push_back(forms::ControlName(GetFocus()));
    }
    // Shift has to be released again, or the keys of later tests on this thread would count as
    // shifted.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(Strings({"Button4", "TrackBar2", "ListBox1"}), visited);
}

TEST_F(FormTest, FocusReturnsToTheLastControlWhenTheFormIsActivatedAgain) {
    ShowActive();
    SetFocus(form->CheckBox1.Handle());
    TestForm other;
    other.Show();
    PumpMessages();
    // Makes sure the focus has really left the first form; otherwise finding it on CheckBox1
    // afterwards would prove nothing.
    ASSERT_EQ(other.Edit1.Handle(), GetFocus());
    SetForegroundWindow(form->Handle());
    PumpMessages();
    EXPECT_EQ(form->CheckBox1.Handle(), GetFocus());
}

TEST_F(FormTest, EnterClicksTheFocusedButtonAndEscapeDoesNothing) {
    ShowActive();
    PostKeyPress(GetFocus(), VK_TAB);
    ASSERT_EQ(form->Button1.Handle(), GetFocus());
    PostKeyPress(GetFocus(), VK_RETURN);
    EXPECT_EQ(1, form->clicks);
    PostKeyPress(GetFocus(), VK_ESCAPE);
    EXPECT_EQ(1, form->clicks);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(Strings({"show"}), form->events);
}

TEST_F(FormTest, EnterClicksAPushButtonFocusedByClickOrActivationButNothingElse) {
    struct Case {
        const char* focused;
        HWND window;
        int clicks;  // of Button1 after Enter
    };
    ShowActive();
    // All rows use the same form one after another. Button1 comes twice, so that Enter is also
    // tried after the focus has been on controls that are not push buttons.
    const Case cases[] = {
        {"Button1", form->Button1.Handle(), 1},
        {"Edit1", form->Edit1.Handle(), 0},
        {"CheckBox1", form->CheckBox1.Handle(), 0},
        {"Button1 again", form->Button1.Handle(), 1},
    };
    for (const Case& c : cases) {
        form->clicks = 0;
        SetFocus(c.window);  // as a mouse click or the activation gives it, not by Tab
        PostKeyPress(GetFocus(), VK_RETURN);
        EXPECT_EQ(c.clicks, form->clicks) << c.focused;
        // Enter must not toggle the check box either, not even when it has the focus.
        EXPECT_FALSE(form->CheckBox1.Checked()) << c.focused;
    }
}

TEST_F(FormTest, EscapeInTheMemoNeitherClosesNorChangesAnything) {
    ShowActive();
    form->Memo1.AddLine("Zeile");
    SetFocus(form->Memo1.Handle());
    PostKeyPress(GetFocus(), VK_ESCAPE);
    PostKeyPress(GetFocus(), VK_RETURN);  // a line break: the memo takes Enter
    EXPECT_TRUE(form->Visible());
    // No "close" in the list: Escape did not reach the form as a request to close.
    EXPECT_EQ(Strings({"show"}), form->events);
    // AddLine left the caret behind its line break, so Enter adds a second, empty line at the end.
    EXPECT_EQ(Strings({"Zeile", ""}), form->Memo1.Lines());
}

TEST_F(FormTest, TabStillMovesAfterAKeyTypedIntoAnEdit) {
    ShowActive();
    PostKeyPress(form->Edit1.Handle(), 'X');
    // Whether the key gives a small or a capital letter depends on the keyboard state, so just the
    // length is checked: 7 characters become 8.
    EXPECT_EQ(std::string("Eingabe").size() + 1, form->Edit1.Text().size()) << form->Edit1.Text();
    PostKeyPress(GetFocus(), VK_TAB);
    EXPECT_EQ(form->Button1.Handle(), GetFocus());
}

// ---- Memo and list box ----------------------------------------------------------------------

TEST_F(FormTest, MemoAppendsLinesEachEndingInALineBreak) {
    forms::Memo& memo = form->Memo1;
    memo.AddLine("CallbackSendMessage");
    memo.AddLine("MSG: 5");
    EXPECT_EQ("CallbackSendMessage\r\nMSG: 5\r\n", memo.Text());
    // The break after the last line ends that line and does not start another, so Lines() returns
    // two entries and not three.
    EXPECT_EQ(Strings({"CallbackSendMessage", "MSG: 5"}), memo.Lines());
    memo.Clear();
    EXPECT_EQ("", memo.Text());
    EXPECT_TRUE(memo.Lines().empty());
    memo.AddLine("");
    // An added empty line still leaves its break and so differs from a cleared memo.
    EXPECT_EQ("\r\n", memo.Text());
}

TEST_F(FormTest, MemoWrapsLongLinesAtItsWidthWithoutScrollBars) {
    forms::Memo& memo = form->Memo1;
    const std::string line = "Ein langer Text, der nicht in die Breite des Feldes passt und umbricht";
    memo.AddLine(line);
    // Lines() gives back the text as it was added, without the breaks made by wrapping.
    EXPECT_EQ(Strings({line}), memo.Lines());
    // The edit control counts displayed lines. Unwrapped there would be two, the text and the
    // empty line after its break, so more than two proves the wrapping.
    EXPECT_GT(SendMessageA(memo.Handle(), EM_GETLINECOUNT, 0, 0), 2);
    const LONG style = GetWindowLongA(memo.Handle(), GWL_STYLE);
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL | WS_BORDER | ES_READONLY));
}

TEST_F(FormTest, ListBoxKeepsItemsInTheOrderAdded) {
    forms::ListBox& list = form->ListBox1;
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(-1, list.ItemIndex());
    // Added against the alphabet on purpose: a sorting list would put "Erste" first.
    list.Add("Zweite");
    list.Add("Erste");
    EXPECT_EQ(2, list.Count());
    EXPECT_EQ("Zweite", list.Item(0));
    EXPECT_EQ("Erste", list.Item(1));
    // Two items have the indexes 0 and 1, so 2 is the first one out of range. For the selection,
    // -1 means none.
    EXPECT_THROW(list.Item(2), std::out_of_range);
    list.SetItemIndex(1);
    EXPECT_EQ(1, list.ItemIndex());
    list.SetItemIndex(-1);
    EXPECT_EQ(-1, list.ItemIndex());
    EXPECT_EQ(13, SendMessageA(list.Handle(), LB_GETITEMHEIGHT, 0, 0));
    list.Clear();
    EXPECT_EQ(0, list.Count());
}

// ---- Window class and names -----------------------------------------------------------------

TEST(FormLifetime, WindowClassGoesWithTheLastFormAndComesBack) {
    auto first = std::make_unique<TestForm>();
    auto second = std::make_unique<TestForm>();
    EXPECT_TRUE(ClassRegistered(TestForm::kClassName));
    // The other form still has its window, so the class has to stay registered.
    first->Destroy();
    EXPECT_TRUE(ClassRegistered(TestForm::kClassName));
    second.reset();  // without Destroy: the window goes silently
    EXPECT_FALSE(ClassRegistered(TestForm::kClassName));
    // This form's window went with Destroy; deleting the object must not give up its share of the
    // class a second time.
    first.reset();
    EXPECT_FALSE(ClassRegistered(TestForm::kClassName));

    TestForm again;
    EXPECT_TRUE(ClassRegistered(TestForm::kClassName));
    EXPECT_TRUE(IsWindow(again.Handle()));
}

// Global atoms are shared by every process on the desktop: the name checked
// is one that only this form uses.
TEST(FormLifetime, ControlNamesAreReleasedWithTheWindow) {
    // Starts from a clean state: an atom of this name still held elsewhere would make the last
    // check meaningless.
    ASSERT_EQ(0, GlobalFindAtomA(TestForm::kUniqueName));
    {
        TestForm form;
        EXPECT_NE(nullptr, forms::FindControl(form.Handle(), TestForm::kUniqueName));
    }
    EXPECT_EQ(0, GlobalFindAtomA(TestForm::kUniqueName));
}

// Shared by the tests below, so each clears it before it creates its forms.
Strings lifeEvents;

// A form without controls whose hide and destroy events are recorded outside
// it, so they can be checked after it is gone.
struct Named : forms::Form {
    explicit Named(std::string name) {
        Build("TFormsNamed", name.c_str(), 100, 50, forms::Position::ScreenCenter, 0, {"MS Sans Serif", 11, false});
        // The name is captured by copy, since the constructor's parameter is gone when the event
        // runs.
        onHide_ = [name] { lifeEvents.push_back(name + " hide"); };
        onDestroy_ = [name] { lifeEvents.push_back(name + " destroy"); };
    }
};

TEST(FormLifetime, AdoptedFormsAreDestroyedNewestFirst) {
    lifeEvents.clear();
    auto older = std::make_unique<Named>("alt");
    auto newer = std::make_unique<Named>("neu");
    // Just this form is shown, which is why "neu" has a hide event and "alt" has none.
    newer->Show();
    // Adopt takes over ownership, and both pointers are empty afterwards. Adding the older form
    // first makes the expected order the reverse of adoption.
    forms::Application::Instance().Adopt(std::move(older));
    forms::Application::Instance().Adopt(std::move(newer));
    forms::Application::Instance().DestroyForms();
    EXPECT_EQ(Strings({"neu hide", "neu destroy", "alt destroy"}), lifeEvents);
    EXPECT_FALSE(ClassRegistered("TFormsNamed"));
}

TEST(FormLifetime, DeletingAFormWithoutDestroyRunsNoEvents) {
    lifeEvents.clear();
    HWND window;
    {
        Named form("still");
        form.Show();
        // Saved outside the block, so the window can be checked after the form object is gone.
        window = form.Handle();
    }
    EXPECT_FALSE(IsWindow(window));
    // The form was visible when it was deleted, yet not even its hide event runs; cleanup that
    // depends on the events needs a call to Destroy.
    EXPECT_TRUE(lifeEvents.empty());
}

}  // namespace

}  // namespace formstests
