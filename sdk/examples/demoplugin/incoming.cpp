#include "incoming.h"

#include "main.h"
#include "scenemessages.h"

#include <zephyra/messagesystem.h>

namespace demoplugin {

namespace {

// Converts first, so a value without a text form leaves the caption alone.
void ShowLastMessage(Tmainform& panel, const char* prefix, const KitValue& data1) {
    panel.Label6.SetText(prefix + zephyra::ValueToText(data1).str());
}

}  // namespace

void ReceiveMessage(Tmainform& panel, KitMsgSlot msg, KitValue& data1, KitValue& data2) {
    const zephyra::AdoptedValue own1(data1);
    const zephyra::AdoptedValue own2(data2);
    const KitMsg number = static_cast<KitMsg>(msg & 0xFF);
    switch (number) {
        case MSG_NEW:
            ShowLastMessage(panel, "MSG_NEW, ", own1.get());
            break;
        case MSG_OPEN:
            ShowLastMessage(panel, "MSG_OPEN, ", own1.get());
            break;
        case MSG_SAVE:
            ShowLastMessage(panel, "MSG_SAVE, ", own1.get());
            break;
        case MSG_AUDIO_TIMECODE:
            panel.Label17.SetText(std::to_string(zephyra::ValueToInteger(own1.get())));
            break;
        case MSG_PLUGINSCENE_RENAME:
        case MSG_PLUGINSCENE_DELETE:
        case MSG_PLUGINSCENE_STARTED:
        case MSG_PLUGINSCENE_STOPPED:
        case MSG_PLUGINSCENE_EDIT:
            ReceiveSceneMessage(panel, number, own1.get(), own2.get());
            break;
        default:  // numbers meant for the host and numbers without a meaning
            break;
    }
}

}  // namespace demoplugin
