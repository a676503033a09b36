#include "incoming.h"

#include "main.h"
#include "scenemessages.h"

#include <zephyra/messagesystem.h>

namespace demoplugin {

namespace {

// The callee's own reference on a value the caller pushed, made in place in
// the export's copy of the image and released on every way out. When
// adoption fails nothing is ours and nothing is released.
class AdoptedValue {
public:
    explicit AdoptedValue(KitValue& pushed) : value_(pushed) { zephyra::AdoptValue(value_); }
    ~AdoptedValue() { zephyra::ReleaseValue(value_); }
    AdoptedValue(const AdoptedValue&) = delete;
    AdoptedValue& operator=(const AdoptedValue&) = delete;
    const KitValue& get() const noexcept { return value_; }

private:
    KitValue& value_;
};

// Converts first, so a value without a text form leaves the caption alone.
void ShowLastMessage(Tmainform& panel, const char* prefix, const KitValue& data1) {
    panel.Label6.SetText(prefix + zephyra::ValueToText(data1).str());
}

}  // namespace

void ReceiveMessage(Tmainform& panel, KitMsgSlot msg, KitValue& data1, KitValue& data2) {
    const AdoptedValue own1(data1);
    const AdoptedValue own2(data2);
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
