#include "mainform.h"

#include "commandline.h"
#include "hostcontract/entrynames.h"
#include "hostcallbacks.h"
#include "loadfailure.h"
#include "hostcontract/nameblock.h"
#include "entrypointcall.h"
#include "hosttext/programpath.h"
#include "testerresources.h"

#include <zephyra/values.hpp>

#include <commdlg.h>

namespace plugintester {

using hostcontract::EntryName;

TForm1* Form1 = nullptr;

namespace {

using forms::ControlKind;
using forms::ControlSettings;
using C = forms::Control<TForm1>;

constexpr forms::FontDef kTitleFont = {"MS Sans Serif", 13, true};

ControlSettings HiddenAtStart() {
    ControlSettings settings;
    settings.hidden = true;
    return settings;
}

ControlSettings TitleFont() {
    ControlSettings settings;
    settings.font = &kTitleFont;
    return settings;
}

// The two captions too long for the table.
constexpr const char* kIsSendingCaption = "DLLIsSending (um Feedbacks z.B. bei DMX-In zu vermeiden)";
constexpr const char* kMessageHint = "Bitte entsprechend die Datei messagesystem einsehen...";

constexpr int kNoTab = -1;
constexpr const char* kOnForm = nullptr;

// clang-format off
const C kControls[] = {
//kind                   name                caption                             left   top width height      tab parent       on click                        settings
 {ControlKind::Label,    "Label13",          kTesterTitle,                         8,    8,  207,   16,  kNoTab, kOnForm,     nullptr,                        TitleFont()},
 {ControlKind::Button,   "Button4",          "Plugin laden",                       8,   48,  169,   25,       5, kOnForm,     &TForm1::Button4Click,          {}},
 {ControlKind::Button,   "Button5",          "Plugin schließen",                 184,   48,  161,   25,       6, kOnForm,     &TForm1::Button5Click,          HiddenAtStart()},
 {ControlKind::GroupBox, "GroupBox4",        " Generelle Pluginfunktionen ",       8,   88,  345,  153,       3, kOnForm,     nullptr,                        HiddenAtStart()},
 {ControlKind::GroupBox, "GroupBox3",        " Kanalwerte zur DLL senden ",      360,   88,  345,  153,       2, kOnForm,     nullptr,                        HiddenAtStart()},
 {ControlKind::GroupBox, "GroupBox1",        " Nachrichtensystem ",                8,  248,  345,   97,       0, kOnForm,     nullptr,                        HiddenAtStart()},
 {ControlKind::GroupBox, "GroupBox2",        " Infos ",                          360,  248,  345,   97,       1, kOnForm,     nullptr,                        HiddenAtStart()},
 {ControlKind::Button,   "Button3",          "Beenden",                           16,  352,  129,   25,       4, kOnForm,     &TForm1::Button3Click,          {}},

 {ControlKind::Button,   "btnDLLActivate",   "DLLCreate + DLLStart",               8,   24,  161,   25,       0, "GroupBox4", &TForm1::btnDLLActivateClick,   {}},
 {ControlKind::Button,   "btnDLLDeactivate", "DLLDestroy",                       176,   24,  161,   25,       1, "GroupBox4", &TForm1::btnDLLDeactivateClick, {}},
 {ControlKind::Button,   "btnDLLIdentify",   "DLLIdentify",                        8,   56,  161,   25,       2, "GroupBox4", &TForm1::btnDLLIdentifyClick,   {}},
 {ControlKind::Button,   "btnDLLGetVersion", "DLLGetVersion",                    176,   56,  161,   25,       3, "GroupBox4", &TForm1::btnDLLGetVersionClick, {}},
 {ControlKind::Button,   "btnDLLGetName",    "DLLGetName",                       176,   88,  161,   25,       4, "GroupBox4", &TForm1::btnDLLGetNameClick,    {}},
 {ControlKind::Button,   "btnDLLAbout",      "DLLAbout (nur Outputplugin)",        8,   88,  161,   25,       5, "GroupBox4", &TForm1::btnDLLAboutClick,      {}},
 {ControlKind::Button,   "btnDLLConfigure",  "DLLConfigure (nur Outputplugin)",    8,  120,  161,   25,       6, "GroupBox4", &TForm1::btnDLLConfigureClick,  {}},
 {ControlKind::Button,   "Button6",          "DLLShow (nur Programmplugin)",     176,  120,  161,   25,       7, "GroupBox4", &TForm1::Button6Click,          {}},

 {ControlKind::Label,    "Label7",           "Kanal:",                             8,   32,   30,   13,  kNoTab, "GroupBox3", nullptr,                        {}},
 {ControlKind::Label,    "Label9",           "Startwert:",                        56,   32,   45,   13,  kNoTab, "GroupBox3", nullptr,                        {}},
 {ControlKind::Label,    "Label10",          "Endwert:",                         104,   32,   42,   13,  kNoTab, "GroupBox3", nullptr,                        {}},
 {ControlKind::Label,    "Label11",          "Zeit [ms]:",                       152,   32,   43,   13,  kNoTab, "GroupBox3", nullptr,                        {}},
 {ControlKind::Label,    "Label12",          "Kanalname:",                       208,   32,   56,   13,  kNoTab, "GroupBox3", nullptr,                        {}},
 {ControlKind::Edit,     "Edit1",            "1",                                  8,   48,   41,   21,       1, "GroupBox3", nullptr,                        {}},
 {ControlKind::Edit,     "Edit2",            "0",                                 56,   48,   41,   21,       2, "GroupBox3", nullptr,                        {}},
 {ControlKind::Edit,     "Edit3",            "255",                              104,   48,   41,   21,       3, "GroupBox3", nullptr,                        {}},
 {ControlKind::Edit,     "Edit4",            "5000",                             152,   48,   49,   21,       4, "GroupBox3", nullptr,                        {}},
 {ControlKind::Edit,     "Edit5",            "Kanalname",                        208,   48,  129,   21,       5, "GroupBox3", nullptr,                        {}},
 {ControlKind::Button,   "btnDLLSenddata",   "DLLSendData",                        8,   88,  329,   25,       0, "GroupBox3", &TForm1::btnDLLSenddataClick,   {}},
 {ControlKind::Button,   "Button1",          kIsSendingCaption,                    8,  120,  329,   25,       6, "GroupBox3", &TForm1::Button1Click,          {}},

 {ControlKind::Label,    "Label15",          kMessageHint,                         8,   24,  286,   13,  kNoTab, "GroupBox1", nullptr,                        {}},
 {ControlKind::Label,    "Label16",          "MSG:",                             144,   48,   27,   13,  kNoTab, "GroupBox1", nullptr,                        {}},
 {ControlKind::Label,    "Label17",          "Data1:",                           192,   48,   32,   13,  kNoTab, "GroupBox1", nullptr,                        {}},
 {ControlKind::Label,    "Label18",          "Data2:",                           240,   48,   32,   13,  kNoTab, "GroupBox1", nullptr,                        {}},
 {ControlKind::Button,   "Button2",          "DLLSendMessage",                     8,   64,  129,   25,       0, "GroupBox1", &TForm1::Button2Click,          {}},
 {ControlKind::Edit,     "Edit6",            "14",                               144,   64,   41,   21,       1, "GroupBox1", nullptr,                        {}},
 {ControlKind::Edit,     "Edit7",            "1",                                192,   64,   41,   21,       2, "GroupBox1", nullptr,                        {}},
 {ControlKind::Edit,     "Edit8",            "255",                              240,   64,   41,   21,       3, "GroupBox1", nullptr,                        {}},

 {ControlKind::Memo,     "Memo1",            "",                                   8,   16,  329,   73,       0, "GroupBox2", nullptr,                        {}},
};
// clang-format on

const forms::FormDef<TForm1> kForm1 = {
    "TForm1", kTesterTitle, 713, 385, forms::Position::ScreenCenter, IDI_WINDOW,
    {"MS Sans Serif", 11, false},
    &TForm1::FormShow, nullptr, nullptr, &TForm1::FormClose,
};

// Shown after every load, hidden by "Plugin schließen", in this order.
constexpr const char* kPluginControls[] = {"GroupBox4", "GroupBox3", "GroupBox2", "GroupBox1", "Button5"};

forms::OpenDialog PluginOpenDialog() {
    forms::OpenDialog dialog;
    dialog.filter = "ZEPHYRA2010 Plugins (*.dll)|*.dll|Alle Dateien (*.*)|*.*";
    dialog.defaultExt = "*.dll";
    // Resizable only: the read-only box stays and a name that does not exist is
    // accepted (its load then fails silently).
    dialog.options = OFN_ENABLESIZING;
    return dialog;
}

const char* const kAboutUnavailable = "Die About-Funktion ist bei diesem Plugin nicht verfügbar!";
const char* const kConfigureFailed =
    "Fehler: Konnte Konfigurationsfunktion nicht ausführen.\r\n\r\n"
    "Das Plugin muss vermutlich zunächst durch \"DLLCreate\" und \"DLLStart\" aktiviert werden, "
    "oder es ist ein Programmplugin!";
const char* const kShowFailed =
    "Fehler: Konnte Pluginfenster nicht anzeigen.\r\n\r\n"
    "Das Plugin muss vermutlich zunächst durch \"DLLCreate\" und \"DLLStart\" aktiviert werden, "
    "oder es ist ein Ausgabeplugin!";

void ShowMessage(const std::string& text) { forms::Application::Instance().ShowMessage(text); }

}  // namespace

TForm1::TForm1(std::string commandLine)
    : FormOf(kForm1, kControls), OpenDialog1(PluginOpenDialog()), commandLine_(std::move(commandLine)) {}

// ---- Loading and closing ----------------------------------------------------

void TForm1::LoadPlugin(const std::string& path) {
    // A library loaded before is neither shut down nor released. A failure
    // is reported only by the buttons that then find nothing to call.
    PluginHandle = LoadLibraryA(path.c_str());
    loadFailure_ = PluginHandle ? std::string() : LoadFailureText(path, GetLastError());
    BindEntryPoints(PluginHandle, Slots);
}

void TForm1::ThrowUnbound(const char* name) const {
    if (!loadFailure_.empty()) throw std::runtime_error(loadFailure_);
    throw UnboundEntryPoint(name);
}

std::string TForm1::CallText(DLLTextFn slot, const char* name) const {
    if (!slot) ThrowUnbound(name);
    return CallTextEntryPoint(slot, name);
}

void TForm1::ShowPluginControls(bool visible) {
    for (const char* name : kPluginControls) Find(name).SetVisible(visible);
}

void TForm1::Activate() {
    const HostCallbacks& c = kTesterCallbacks;
    Call(Slots.DLLCreate, EntryName::DLLCreate, c.CallbackSetDLLValues, c.CallbackGetDLLValueEvent,
                   c.CallbackGetDLLNames, c.CallbackSetDLLValue, c.CallbackSendMessage);
    if (Slots.DLLStart) Call(Slots.DLLStart, EntryName::DLLStart);
}

// An output plugin gets its configuration, a program plugin its window.
void TForm1::OpenByKind() {
    if (CallText(Slots.DLLIdentify, EntryName::DLLIdentify) == KIT_KIND_OUTPUT_PLUGIN)
        Call(Slots.DLLConfigure, EntryName::DLLConfigure);
    else if (CallText(Slots.DLLIdentify, EntryName::DLLIdentify) == KIT_KIND_PROGRAM_PLUGIN)
        Call(Slots.DLLShow, EntryName::DLLShow);
}

void TForm1::FormShow() {
    const auto path = AutoLoadPath(CommandLineArguments(commandLine_.c_str()), hosttext::ProgramFolder());
    if (!path) return;
    LoadPlugin(*path);
    // A failure from here on ends the load with the error box and leaves the
    // plugin's controls hidden; the focus then waits on "Plugin laden" for
    // the next try, not on "Beenden", which Return would end the program with.
    FocusOn(Find("Button4"));
    Activate();
    OpenByKind();
    ShowPluginControls(true);
}

void TForm1::FormClose() {
    if (!PluginHandle) return;
    // The program ends whatever the plugin does here.
    TryEntryPoint(Slots.DLLDestroy);
    FreeLibrary(PluginHandle);
    PluginHandle = nullptr;
}

void TForm1::Button4Click() {
    OpenDialog1.initialDir = hosttext::ProgramFolder();
    if (!OpenDialog1.Execute(Handle())) return;
    LoadChosen(OpenDialog1.fileName);
}

void TForm1::LoadChosen(const std::string& path) {
    LoadPlugin(path);
    ShowPluginControls(true);
}

void TForm1::Button5Click() {
    // DLLDestroy is the user's own button; the slots stay as they are.
    if (PluginHandle) FreeLibrary(PluginHandle);
    PluginHandle = nullptr;
    loadFailure_.clear();
    ShowPluginControls(false);
    FocusOn(Find("Button4"));  // its own button is gone: the next step is a load
}

void TForm1::Button3Click() { Close(); }

// ---- Generelle Pluginfunktionen ---------------------------------------------

void TForm1::btnDLLActivateClick() { Activate(); }

void TForm1::btnDLLDeactivateClick() { Call(Slots.DLLDestroy, EntryName::DLLDestroy); }

void TForm1::btnDLLIdentifyClick() { ShowMessage(CallText(Slots.DLLIdentify, EntryName::DLLIdentify)); }

void TForm1::btnDLLGetVersionClick() { ShowMessage(CallText(Slots.DLLGetVersion, EntryName::DLLGetVersion)); }

void TForm1::btnDLLGetNameClick() { ShowMessage(CallText(Slots.DLLGetName, EntryName::DLLGetName)); }

void TForm1::btnDLLAboutClick() {
    if (!TryEntryPoint(Slots.DLLAbout)) ShowMessage(kAboutUnavailable);
}

void TForm1::btnDLLConfigureClick() {
    if (!TryEntryPoint(Slots.DLLConfigure)) ShowMessage(kConfigureFailed);
}

void TForm1::Button6Click() {
    if (!TryEntryPoint(Slots.DLLShow)) ShowMessage(kShowFailed);
}

// ---- Kanalwerte zur DLL senden ----------------------------------------------

void TForm1::btnDLLSenddataClick() {
    // Read in this order, so a bad field that comes first here is the one named.
    const KitNameBlock name = hostcontract::MakeNameBlock(Edit5.Text());
    const int fadeTimeMs = zephyra::TextToInteger(Edit4.Text());
    const int endValue = zephyra::TextToInteger(Edit3.Text());
    const int startValue = zephyra::TextToInteger(Edit2.Text());
    const int address = zephyra::TextToInteger(Edit1.Text());
    Call(Slots.DLLSendData, EntryName::DLLSendData, address, startValue, endValue, fadeTimeMs, &name);
}

void TForm1::Button1Click() {
    ShowMessage(Call(Slots.DLLIsSending, EntryName::DLLIsSending) ? "True" : "False");
}

// ---- Nachrichtensystem --------------------------------------------------------

void TForm1::Button2Click() {
    zephyra::ScopedValue data1, data2;
    zephyra::MakeIntegerValue(data2.get(), zephyra::TextToInteger(Edit8.Text()));
    zephyra::MakeIntegerValue(data1.get(), zephyra::TextToInteger(Edit7.Text()));
    // Passed whole: the plugin reads the low byte, so 270 arrives as 14.
    const auto msg = static_cast<KitMsgSlot>(zephyra::TextToInteger(Edit6.Text()));
    Call(Slots.DLLSendMessage, EntryName::DLLSendMessage, msg, data1.get(), data2.get());
}

}  // namespace plugintester
