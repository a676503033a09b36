#include "main.h"

#include "panelresources.h"

namespace demoplugin {

Tmainform* mainform = nullptr;

namespace {

using forms::ControlKind;
using forms::ControlSettings;
using Row = forms::Control<Tmainform>;

const forms::FontDef kTitleFont{"Arial", 19, true};

ControlSettings Font(const forms::FontDef& font) {
    ControlSettings settings;
    settings.font = &font;
    return settings;
}

// Horizontal, tick marks on the lower side.
ControlSettings Slider(int minimum, int maximum, int position) {
    ControlSettings settings;
    settings.minimum = minimum;
    settings.maximum = maximum;
    settings.position = position;
    return settings;
}

// Vertical, minimum at the top, tick marks on both sides.
ControlSettings Fader(int minimum, int maximum, int position) {
    ControlSettings settings = Slider(minimum, maximum, position);
    settings.vertical = true;
    settings.ticksBoth = true;
    return settings;
}

ControlSettings WhiteBand(bool outline) {
    ControlSettings settings;
    settings.fill = RGB(255, 255, 255);
    settings.outline = outline;
    return settings;
}

constexpr int kNoTab = -1;
constexpr const char* kOnForm = nullptr;

const forms::FormDef<Tmainform> kPanel{
    "Tmainform", "Kontrollpanel", 665, 608,
    // The library has no main form, so this centres on the screen the first time.
    forms::Position::MainFormCenter, IDI_PANEL, {"MS Sans Serif", 11, false},
    &Tmainform::FormShow, &Tmainform::FormHide, &Tmainform::FormDestroy, nullptr};

// clang-format off
const Row kControls[] = {
    // kind                 name                 caption                                   left top  width height tab     parent       event                               settings
    {ControlKind::Label,    "Label1",            "ZEPHYRA PluginSDK Programmplugin Demo",   8,   8,  442, 22,  kNoTab, kOnForm,     nullptr,                            Font(kTitleFont)},
    {ControlKind::Label,    "Label2",            "- Anwendungsfenster -",                   8,  32,  106, 13,  kNoTab, kOnForm,     nullptr,                            {}},
    {ControlKind::Label,    "Label3",            "Verzeichnis:",                            8,  64,   57, 13,  kNoTab, kOnForm,     nullptr,                            {}},
    {ControlKind::Label,    "Label4",            "...",                                     8,  80,    9, 13,  kNoTab, kOnForm,     nullptr,                            {}},
    {ControlKind::Label,    "Label5",            "Letzte Message:",                         8, 104,   78, 13,  kNoTab, kOnForm,     nullptr,                            {}},
    {ControlKind::Label,    "Label6",            "...",                                     8, 120,    9, 13,  kNoTab, kOnForm,     nullptr,                            {}},
    {ControlKind::Label,    "Label16",           "Audioeffektplayer-Timecode:",           408,  64,  135, 13,  kNoTab, kOnForm,     nullptr,                            {}},
    {ControlKind::Label,    "Label17",           "...",                                   408,  80,    9, 13,  kNoTab, kOnForm,     nullptr,                            {}},
    {ControlKind::Shape,    "Shape1",            "",                                        0, 569,  665,  1,  kNoTab, kOnForm,     nullptr,                            WhiteBand(true)},
    {ControlKind::Shape,    "Shape2",            "",                                        0, 570,  665, 38,  kNoTab, kOnForm,     nullptr,                            WhiteBand(false)},
    {ControlKind::Button,   "Button1",           "Schließen",                               8, 576,  113, 25,  0,      kOnForm,     &Tmainform::Button1Click,           {}},
    {ControlKind::GroupBox, "GroupBox1",         " Beatbox ",                             472, 144,  185, 105, 1,      kOnForm,     nullptr,                            {}},
    {ControlKind::GroupBox, "GroupBox2",         " Hauptprogrammszenen ",                 216, 144,  249, 105, 2,      kOnForm,     nullptr,                            {}},
    {ControlKind::GroupBox, "GroupBox3",         " Master ",                                8, 144,  201, 193, 3,      kOnForm,     nullptr,                            {}},
    {ControlKind::GroupBox, "GroupBox4",         " MIDI-Senden ",                         216, 256,  249, 81,  4,      kOnForm,     nullptr,                            {}},
    {ControlKind::GroupBox, "GroupBox5",         " Debuglogeintrag ",                     472, 256,  185, 81,  5,      kOnForm,     nullptr,                            {}},
    {ControlKind::GroupBox, "GroupBox6",         " Pluginszenen ",                          8, 344,  457, 217, 6,      kOnForm,     nullptr,                            {}},

    {ControlKind::Label,    "Label8",            "Temposlider:",                            8,  24,   60, 13,  kNoTab, "GroupBox1", nullptr,                            {}},
    {ControlKind::TrackBar, "TrackBar1",         "",                                        8,  36,  169, 29,  0,      "GroupBox1", &Tmainform::TrackBar1Change,        Slider(1, 60000, 1)},
    {ControlKind::Button,   "Button4",           "Beat-Impuls senden",                      8,  72,  169, 25,  1,      "GroupBox1", &Tmainform::Button4Click,           {}},

    {ControlKind::Label,    "Label7",            "Szenen- und Effekt-ID:",                  8,  24,  108, 13,  kNoTab, "GroupBox2", nullptr,                            {}},
    {ControlKind::Edit,     "Edit1",             "{86F714CE-B376-45FB-847F-DCF81A4DB132}",  8,  40,  233, 21,  1,      "GroupBox2", nullptr,                            {}},
    {ControlKind::Button,   "Button2",           "Starten",                                 8,  72,  113, 25,  0,      "GroupBox2", &Tmainform::Button2Click,           {}},
    {ControlKind::Button,   "Button3",           "Stoppen",                               128,  72,  113, 25,  2,      "GroupBox2", &Tmainform::Button3Click,           {}},

    {ControlKind::Label,    "Label9",            "Grand",                                   8,  16,   29, 13,  kNoTab, "GroupBox3", nullptr,                            {}},
    {ControlKind::Label,    "Label10",           "Flash",                                  64,  16,   25, 13,  kNoTab, "GroupBox3", nullptr,                            {}},
    {ControlKind::Label,    "Label11",           "Speed",                                 104,  16,   31, 13,  kNoTab, "GroupBox3", nullptr,                            {}},
    {ControlKind::Label,    "Label15",           "Volume",                                152,  16,   35, 13,  kNoTab, "GroupBox3", nullptr,                            {}},
    {ControlKind::TrackBar, "TrackBar2",         "",                                        8,  32,   45, 135, 0,      "GroupBox3", &Tmainform::TrackBar2Change,        Fader(0, 255, 0)},
    {ControlKind::TrackBar, "TrackBar3",         "",                                       56,  32,   45, 135, 1,      "GroupBox3", &Tmainform::TrackBar3Change,        Fader(0, 255, 0)},
    {ControlKind::TrackBar, "TrackBar4",         "",                                      104,  32,   45, 135, 2,      "GroupBox3", &Tmainform::TrackBar4Change,        Fader(0, 512, 255)},
    {ControlKind::CheckBox, "CheckBox1",         "Audio mute",                              8, 168,  185, 17,  3,      "GroupBox3", &Tmainform::CheckBox1MouseUp,       {}},
    {ControlKind::TrackBar, "TrackBar5",         "",                                      152,  32,   45, 135, 4,      "GroupBox3", &Tmainform::TrackBar5Change,        Fader(0, 100, 0)},

    {ControlKind::Label,    "Label12",           "MSG",                                     8,  32,   24, 13,  kNoTab, "GroupBox4", nullptr,                            {}},
    {ControlKind::Label,    "Label13",           "Data1",                                  64,  32,   29, 13,  kNoTab, "GroupBox4", nullptr,                            {}},
    {ControlKind::Label,    "Label14",           "Data2",                                 112,  32,   29, 13,  kNoTab, "GroupBox4", nullptr,                            {}},
    {ControlKind::Edit,     "Edit2",             "144",                                     8,  48,   49, 21,  0,      "GroupBox4", nullptr,                            {}},
    {ControlKind::Edit,     "Edit3",             "52",                                     64,  48,   41, 21,  1,      "GroupBox4", nullptr,                            {}},
    {ControlKind::Edit,     "Edit4",             "64",                                    112,  48,   49, 21,  2,      "GroupBox4", nullptr,                            {}},
    {ControlKind::Button,   "Button5",           "als MIDI-IN",                           168,  16,   73, 25,  3,      "GroupBox4", &Tmainform::Button5Click,           {}},
    {ControlKind::Button,   "Button7",           "als MIDI-OUT",                          168,  48,   73, 25,  4,      "GroupBox4", &Tmainform::Button7Click,           {}},

    {ControlKind::Edit,     "Edit5",             "Testeintrag",                             8,  24,  169, 21,  0,      "GroupBox5", nullptr,                            {}},
    {ControlKind::Button,   "Button6",           "Eintrag hinzufügen",                      8,  48,  169, 25,  1,      "GroupBox5", &Tmainform::Button6Click,           {}},

    {ControlKind::ListBox,  "ListBox1",          "",                                        8,  24,  441, 97,  1,      "GroupBox6", nullptr,                            {}},
    {ControlKind::Label,    "Label18",           "...",                                     8, 128,    9, 13,  kNoTab, "GroupBox6", nullptr,                            {}},
    {ControlKind::Button,   "NewPluginScene",    "Neue Szene",                              8, 144,  145, 25,  0,      "GroupBox6", &Tmainform::NewPluginSceneClick,    {}},
    {ControlKind::Button,   "RenamePluginScene", "Szene umbennen",                        160, 144,  145, 25,  3,      "GroupBox6", &Tmainform::RenamePluginSceneClick, {}},
    {ControlKind::Button,   "DeletePluginScene", "Szene löschen",                         312, 144,  137, 25,  2,      "GroupBox6", &Tmainform::DeletePluginSceneClick, {}},
    {ControlKind::Button,   "Button8",           "Bibliothek mit Szenen-ID öffnen",         8, 176,  217, 25,  4,      "GroupBox6", &Tmainform::Button8Click,           {}},
    {ControlKind::Button,   "Button9",           "Bibliothek ohne Szenen-ID öffnen",      232, 176,  217, 25,  5,      "GroupBox6", &Tmainform::Button9Click,           {}},
};
// clang-format on

}  // namespace

Tmainform::Tmainform() : FormOf(kPanel, kControls) { FormCreate(); }

void Tmainform::FormCreate() {
    forms::Application::Instance().ShowMessage("PluginSDK Programmplugin: FormCreate");
    Label4.SetText(GetPluginFileName());
}

void Tmainform::FormShow() { forms::Application::Instance().ShowMessage("PluginSDK Programmplugin: FormShow"); }

void Tmainform::FormHide() { forms::Application::Instance().ShowMessage("PluginSDK Programmplugin: FormHide"); }

void Tmainform::FormDestroy() {
    forms::Application::Instance().ShowMessage("PluginSDK Programmplugin: FormDestroy");
}

void Tmainform::Button1Click() { Close(); }

std::string GetPluginFileName() {
    // The allocation base of the region that holds this very code is the
    // library's module handle, whichever program loaded it.
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(reinterpret_cast<const void*>(&GetPluginFileName), &region, sizeof region) == 0) return {};
    std::string name(MAX_PATH, '\0');
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), &name[0], MAX_PATH);
    name.resize(length);
    return name;
}

}  // namespace demoplugin
