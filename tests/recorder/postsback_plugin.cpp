// fx_postsback: DLLShow posts a message to a hidden window of the plugin's,
// and its window procedure calls the host back when the host's message loop
// dispatches it: a callback that belongs to the host's loop turn, not to
// DLLShow.
#include "postedwindow.h"

namespace {

void CallHostBack() {
    KitValue volume = ZeroValue(), none = ZeroValue();
    volume.vt = VT_I4;
    volume.lVal = 50;
    none.vt = VT_UI1;
    SendToHost(MSG_AUDIO_VOLUME, volume, none);
}

BrokenWindowPlugin plugin{&CallHostBack};

}  // namespace

CorrectPlugin& ThisPlugin() { return plugin; }
