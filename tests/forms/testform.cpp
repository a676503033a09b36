/*
 * Describes the test form as data: one table row per control and one definition for the window,
 * both handed to the form base by the constructor. Small helpers build the settings of the rows
 * that need more than the defaults. Rows name their parent and handler, so a control's name here
 * must match the one the header looks up. Tab numbers start again at 0 inside GroupBox1, and the
 * rows are not listed in tab order.
 */
#include "testform.h"

#include <stdexcept>

namespace formstests {

namespace {

using forms::ControlKind;
using forms::ControlSettings;
using C = forms::Control<TestForm>;

constexpr forms::FontDef kBigFont = {"Arial", 19, true};
// Given to labels and shapes; real tab positions start at 0.
constexpr int kNoTab = -1;
constexpr const char* kOnForm = nullptr;

ControlSettings BigFont() {
    ControlSettings settings;
    // Only the address is stored, so the font has to outlive the settings; kBigFont lasts as long
    // as the program.
    settings.font = &kBigFont;
    return settings;
}

// Ticks on both sides come with `vertical`, so TrackBar2 has them and TrackBar1 does not.
// TrackBar1's maximum of 60000 is above 32767 and would turn negative in a signed 16-bit position.
ControlSettings Track(int minimum, int maximum, int position, bool vertical) {
    ControlSettings settings;
    settings.minimum = minimum;
    settings.maximum = maximum;
    settings.position = position;
    settings.vertical = vertical;
    settings.ticksBoth = vertical;
    return settings;
}

// Shape1 is the outlined one, a single pixel high at 279; FooterBand follows at 280 and its 40
// pixels reach the client height of 320.
ControlSettings Band(bool outline) {
    ControlSettings settings;
    settings.outline = outline;
    return settings;
}

// Button3 uses this yet keeps tab position 6, between TrackBar2 at 5 and Button4 at 7.
ControlSettings Hidden() {
    ControlSettings settings;
    settings.hidden = true;
    return settings;
}

// clang-format off
const C kControls[] = {
//kind                    name         caption          left top  width height tab     parent       event                        settings
 {ControlKind::Label,     "Label1",    "Verzeichnis:",    8,   8,   57, 13, kNoTab, kOnForm,     nullptr,                     {}},
 {ControlKind::Label,     "Label2",    "Schriftprobe",    8,  24,  120, 22, kNoTab, kOnForm,     nullptr,                     BigFont()},
 {ControlKind::GroupBox,  "GroupBox1", " Gruppe ",      200,   8,  209, 145,     2, kOnForm,     nullptr,                     {}},
 {ControlKind::Button,    "Button1",   "Eins",            8,  88,  113, 25,      1, kOnForm,     &TestForm::Button1Click,     {}},
 {ControlKind::Edit,      "Edit1",     "Eingabe",         8,  56,  121, 21,      0, kOnForm,     nullptr,                     {}},
 {ControlKind::Label,     "Label3",    "Tempo:",          8,  16,   33, 13, kNoTab, "GroupBox1", nullptr,                     {}},
 {ControlKind::CheckBox,  "CheckBox1", "Stumm",           8,  72,  185, 17,      2, "GroupBox1", &TestForm::CheckBox1MouseUp, {}},
 {ControlKind::TrackBar,  "TrackBar1", "",                8,  32,  169, 29,      1, "GroupBox1", &TestForm::TrackBar1Change,  Track(1, 60000, 1, false)},
 {ControlKind::Button,    "Button2",   "Fehler",          8, 104,   97, 25,      0, "GroupBox1", &TestForm::Button2Click,     {}},
 {ControlKind::Memo,      "Memo1",     "",                8, 160,  185, 57,      3, kOnForm,     nullptr,                     {}},
 {ControlKind::ListBox,   "ListBox1",  "",              200, 160,  150, 97,      4, kOnForm,     nullptr,                     {}},
 {ControlKind::TrackBar,  "TrackBar2", "",              360, 160,   45, 110,     5, kOnForm,     nullptr,                     Track(0, 255, 0, true)},
 {ControlKind::Shape,     "Shape1",    "",                0, 279,  420,  1, kNoTab, kOnForm,     nullptr,                     Band(true)},
 {ControlKind::Shape,     "FooterBand","",                0, 280,  420, 40, kNoTab, kOnForm,     nullptr,                     Band(false)},
 {ControlKind::Button,    "Button3",   "Versteckt",       8, 287,  113, 25,      6, kOnForm,     nullptr,                     Hidden()},
 {ControlKind::Button,    "Button4",   "Unten",         128, 287,  113, 25,      7, kOnForm,     nullptr,                     {}},
};
// clang-format on

const forms::FormDef<TestForm> kDefinition = {
    TestForm::kClassName, "Formtest", TestForm::kClientWidth, TestForm::kClientHeight,
    forms::Position::ScreenCenter, 0, {"MS Sans Serif", 11, false},
    &TestForm::FormShow, &TestForm::FormHide, &TestForm::FormDestroy, &TestForm::FormClose,
};

}  // namespace

// The base is constructed before the members, so it has both tables before the header's control
// references are looked up by name.
TestForm::TestForm() : FormOf(kDefinition, kControls) {}

// Gives tests a handler that fails with a known text.
void TestForm::Button2Click() { throw std::runtime_error(kHandlerError); }

}  // namespace formstests
