// Recording CallbackSendMessage functions: each copies MSG and the kind and
// contents of both values into a log of its own, as a host that keeps
// nothing of the plugin's values beyond the call.
#pragma once

#include <zephyra/plugininterface.h>

#include <ostream>
#include <string>
#include <vector>

namespace demoplugintests {

// One value as the host saw it. Contents: decimal digits for integer and
// one-byte values, "true"/"false" for a boolean (anything but 0xFFFF and 0
// shows its word), the characters of a text ("" for a null payload, "<empty
// block>" for a block without characters), "[a,b,c]" for an array.
struct SeenValue {
    VARTYPE kind;
    std::string contents;
    bool operator==(const SeenValue& o) const { return kind == o.kind && contents == o.contents; }
};

struct SentMessage {
    unsigned msg;  // the low byte of the slot
    SeenValue data1, data2;
    bool operator==(const SentMessage& o) const { return msg == o.msg && data1 == o.data1 && data2 == o.data2; }
};
void PrintTo(const SentMessage& sent, std::ostream* out);

// Logs: Recorded(0) for RecordingHost<0>, and so on.
std::vector<SentMessage>& Recorded(int host);
void ForgetRecorded();

SeenValue SeeValue(const KitValue& value);

template <int Host>
void KIT_CALL RecordingHost(KitMsgSlot msg, KitValue data1, KitValue data2) {
    Recorded(Host).push_back({msg & 0xFF, SeeValue(data1), SeeValue(data2)});
}

// A host whose callback fails: it raises the kit's platform exception with
// the text kFailingHostText.
extern const char kFailingHostText[];
void KIT_CALL FailingHost(KitMsgSlot msg, KitValue data1, KitValue data2);
// A host whose callback raises a platform exception that carries no text.
constexpr DWORD kForeignHostCode = 0xE0484F53;
void KIT_CALL ForeignFailingHost(KitMsgSlot msg, KitValue data1, KitValue data2);

// The messages a panel control sends, Data2 being the one-byte value 0.
SentMessage IntegerSent(unsigned msg, int value);
SentMessage BooleanSent(unsigned msg, bool value);
SentMessage TextSent(unsigned msg, const std::string& text);
SentMessage ArraySent(unsigned msg, int a, int b, int c);

}  // namespace demoplugintests
