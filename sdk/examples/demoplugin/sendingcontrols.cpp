// The panel's sending controls: each handler reads its control at the moment
// of the event and sends one message; Data2 is the one-byte value 0.
#include "main.h"

#include <zephyra/messagesystem.h>

namespace demoplugin {

void Tmainform::TrackBar1Change() { SendToHost(MSG_BEATBOX_TEMPO, IntegerValue(TrackBar1.Position())); }
void Tmainform::TrackBar2Change() { SendToHost(MSG_GRAND_MASTER, IntegerValue(TrackBar2.Position())); }
void Tmainform::TrackBar3Change() { SendToHost(MSG_FLASH_MASTER, IntegerValue(TrackBar3.Position())); }
void Tmainform::TrackBar4Change() { SendToHost(MSG_SPEED_MASTER, IntegerValue(TrackBar4.Position())); }
void Tmainform::TrackBar5Change() { SendToHost(MSG_AUDIO_VOLUME, IntegerValue(TrackBar5.Position())); }

// Bound to the mouse-button release, not to the change of state: a left click
// has toggled the box by then, and the keyboard's toggling sends nothing.
void Tmainform::CheckBox1MouseUp() { SendToHost(MSG_AUDIO_MUTE, BooleanValue(CheckBox1.Checked())); }

void Tmainform::Button2Click() { SendToHost(MSG_SCENE_START, TextValue(Edit1.Text())); }
void Tmainform::Button3Click() { SendToHost(MSG_SCENE_STOP, TextValue(Edit1.Text())); }
void Tmainform::Button4Click() { SendToHost(MSG_BEAT_IMPULSE, BooleanValue(true)); }
void Tmainform::Button5Click() { SendToHost(MSG_MIDI_IN, MidiFields()); }
void Tmainform::Button6Click() { SendToHost(MSG_DEBUGLOG_ENTRY, TextValue(Edit5.Text())); }
void Tmainform::Button7Click() { SendToHost(MSG_MIDI_OUT, MidiFields()); }

ValueBuilder Tmainform::MidiFields() const {
    return [this](KitValue& target) {
        const forms::Edit* fields[] = {&Edit2, &Edit3, &Edit4};
        zephyra::MakeArrayValue(target, 0, 2);
        for (LONG index = 0; index <= 2; ++index)
            zephyra::SetArrayElement(target, index, zephyra::TextToInteger(fields[index]->Text()));
    };
}

}  // namespace demoplugin
