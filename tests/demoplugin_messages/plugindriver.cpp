#include "plugindriver.h"

#include <stdexcept>

#include "hostdesktop/windowtext.h"

namespace messagetests {

namespace {
PluginDriver* current = nullptr;

std::string TextForm(const KitValue& value) {
    try {
        return zephyra::ValueToText(value).str();
    } catch (const zephyra::ConversionError&) {
        return "<no text form>";
    }
}

// The host callback: adopts, records, lets the test react, releases.
void KIT_CALL RecordSentMessage(KitMsgSlot msg, KitValue data1, KitValue data2) {
    zephyra::AdoptValue(data1);
    zephyra::AdoptValue(data2);
    const CallbackMessage message{static_cast<KitMsg>(msg & 0xFF), data1.vt, TextForm(data1), data2.vt,
                              TextForm(data2)};
    if (current != nullptr) {
        current->sent.push_back(message);
        if (current->onSent) current->onSent(message);
    }
    zephyra::ReleaseValue(data1);
    zephyra::ReleaseValue(data2);
}
}  // namespace

PluginDriver::PluginDriver() { current = this; }

PluginDriver::~PluginDriver() { current = nullptr; }

void PluginDriver::Activate() {
    plugin_.dll.DLLCreate(nullptr, nullptr, nullptr, nullptr, RecordSentMessage);
    plugin_.dll.DLLStart();
    plugin_.dll.DLLShow();
    panel_ = hostdesktop::ThreadWindowCaptioned("Kontrollpanel");
    if (panel_ == nullptr) throw std::runtime_error("no window \"Kontrollpanel\" after DLLCreate");
}

void PluginDriver::DestroyAndShowAgain() {
    plugin_.dll.DLLDestroy();
    plugin_.dll.DLLShow();
}

bool PluginDriver::Send(KitMsgSlot msg, const KitValue& data1, const KitValue& data2,
                         callguard::CallFailure& failure) {
    return callguard::Guarded([&] { plugin_.dll.DLLSendMessage(msg, data1, data2); }, failure);
}

bool PluginDriver::SendTexts(KitMsgSlot msg, const std::string& data1, const std::string& data2,
                              callguard::CallFailure& failure) {
    zephyra::ScopedValue value1, value2;
    zephyra::MakeTextValue(value1.get(), data1);
    zephyra::MakeTextValue(value2.get(), data2);
    return Send(msg, value1.get(), value2.get(), failure);
}

bool PluginDriver::SendData(int address, int startValue, int endValue, int fadeTimeMs,
                             const KitNameBlock* name, callguard::CallFailure& failure) {
    return callguard::Guarded([&] { plugin_.dll.DLLSendData(address, startValue, endValue, fadeTimeMs, name); }, failure);
}

HWND PluginDriver::Panel() const { return panel_; }

HWND PluginDriver::Control(const char* name) const { return testsupport::ControlOf(panel_, name); }

void PluginDriver::Click(const char* name) const { SendMessageA(Control(name), BM_CLICK, 0, 0); }

std::string PluginDriver::Caption(const char* name) const { return hostdesktop::WindowTextOf(Control(name)); }

std::vector<std::string> PluginDriver::ListItems() const {
    HWND list = Control("ListBox1");
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string item(SendMessageA(list, LB_GETTEXTLEN, i, 0), '\0');
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items.push_back(item);
    }
    return items;
}

int PluginDriver::ListSelection() const {
    return static_cast<int>(SendMessageA(Control("ListBox1"), LB_GETCURSEL, 0, 0));
}

std::vector<testsupport::RecordedBox> PluginDriver::OtherBoxes() const {
    std::vector<testsupport::RecordedBox> others;
    for (const testsupport::RecordedBox& box : recorder.Boxes())
        if (box.text.rfind("PluginSDK Programmplugin: ", 0) != 0) others.push_back(box);
    return others;
}

}  // namespace messagetests
