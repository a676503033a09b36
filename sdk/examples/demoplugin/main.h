// The control panel, Tmainform: the plugin's one window. DLLCreate makes it
// (hidden), DLLShow shows it, "Schließen" and the title-bar close only hide
// it, and the library's unload destroys it. From its controls the user sends
// messages to the host through the panel's own CallbackSendMessage.
#pragma once

#include "channels.h"
#include "forms/forms.h"
#include "pluginscene.h"

#include <zephyra/plugininterface.h>
#include <zephyra/values.hpp>

#include <functional>
#include <string>

namespace demoplugin {

// Builds one message value into a target that holds a value (16 zero bytes
// will do); see SendToHost.
using ValueBuilder = std::function<void(KitValue&)>;

ValueBuilder IntegerValue(int32_t value);
ValueBuilder ByteValue(uint8_t value);
ValueBuilder BooleanValue(bool value);
ValueBuilder TextValue(const std::string& text);

class Tmainform : public forms::FormOf<Tmainform> {
public:
    // Builds every control hidden, then runs FormCreate.
    Tmainform();

    // Lifecycle handlers: each shows its notice.
    void FormCreate();   // then Label4 gets the library's own file name
    void FormShow();     // hidden to shown
    void FormHide();     // shown to hidden
    void FormDestroy();  // at unload
    void Button1Click();  // "Schließen": hides the panel

    // The sending controls, one message each.
    void TrackBar1Change();   // MSG_BEATBOX_TEMPO
    void TrackBar2Change();   // MSG_GRAND_MASTER
    void TrackBar3Change();   // MSG_FLASH_MASTER
    void TrackBar4Change();   // MSG_SPEED_MASTER
    void TrackBar5Change();   // MSG_AUDIO_VOLUME
    void CheckBox1MouseUp();  // MSG_AUDIO_MUTE
    void Button2Click();      // MSG_SCENE_START with Edit1
    void Button3Click();      // MSG_SCENE_STOP with Edit1
    void Button4Click();      // MSG_BEAT_IMPULSE
    void Button5Click();      // MSG_MIDI_IN from Edit2..Edit4
    void Button6Click();      // MSG_DEBUGLOG_ENTRY with Edit5
    void Button7Click();      // MSG_MIDI_OUT from Edit2..Edit4

    // The scene group's buttons (the scene list's files).
    // ListBox1 := the names of PluginScenes, nothing selected, with the entry
    // at `inView` (the one just acted on) scrolled into view.
    void RefreshListbox(int inView = -1);
    void NewPluginSceneClick();
    void RenamePluginSceneClick();
    void DeletePluginSceneClick();
    void Button8Click();  // open the host's library with the selected scene
    void Button9Click();  // open the host's library without a scene

    // The one way the panel talks to the host: builds Data1 and Data2, calls
    // this panel's CallbackSendMessage once and releases both values, on every
    // way out. While the callback is null nothing is built and nothing is
    // sent. A failing callback (a platform exception out of the host) ends the
    // handler with a C++ error, which the form shows in its error box.
    void SendToHost(KitMsg msg, const ValueBuilder& data1, const ValueBuilder& data2 = ByteValue(0)) const;
    // Whether SendToHost reaches anyone: a CallbackSendMessage is held.
    bool HostListens() const;

    // The plugin scenes, in the order of creation.
    PluginSceneList PluginScenes;
    // The latest data of every channel (DLLSendData).
    ChannelValueTable ChannelValues{};
    ChannelNameTable ChannelNames;
    // What DLLCreate handed over; all null until then and after DLLDestroy.
    HostCallbacks Callbacks{};

    forms::Label& Label4 = Get<forms::Label>("Label4");    // the library's file name
    forms::Label& Label6 = Get<forms::Label>("Label6");    // the last New, Open or Save
    forms::Label& Label17 = Get<forms::Label>("Label17");  // the audio time code
    forms::Label& Label18 = Get<forms::Label>("Label18");  // the scene list's status line
    forms::ListBox& ListBox1 = Get<forms::ListBox>("ListBox1");
    forms::TrackBar& TrackBar1 = Get<forms::TrackBar>("TrackBar1");
    forms::TrackBar& TrackBar2 = Get<forms::TrackBar>("TrackBar2");
    forms::TrackBar& TrackBar3 = Get<forms::TrackBar>("TrackBar3");
    forms::TrackBar& TrackBar4 = Get<forms::TrackBar>("TrackBar4");
    forms::TrackBar& TrackBar5 = Get<forms::TrackBar>("TrackBar5");
    forms::CheckBox& CheckBox1 = Get<forms::CheckBox>("CheckBox1");
    forms::Edit& Edit1 = Get<forms::Edit>("Edit1");  // host scene or effect ID
    forms::Edit& Edit2 = Get<forms::Edit>("Edit2");  // MIDI status byte
    forms::Edit& Edit3 = Get<forms::Edit>("Edit3");  // MIDI first data byte
    forms::Edit& Edit4 = Get<forms::Edit>("Edit4");  // MIDI second data byte
    forms::Edit& Edit5 = Get<forms::Edit>("Edit5");  // debug log entry

private:
    // The array of the three MIDI fields, converted in order; the first field
    // that is no whole number ends the handler with the conversion error.
    ValueBuilder MidiFields() const;
};

// The current panel: the one the last DLLCreate made; null before the first.
extern Tmainform* mainform;

// The full path and file name of this library (never the host's): the module
// that holds this function's own code. Empty when the platform cannot tell.
std::string GetPluginFileName();

}  // namespace demoplugin
