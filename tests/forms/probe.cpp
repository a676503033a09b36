// formsprobe.dll: a library with a form of its own, as a plugin has. Its
// window lives on the loading program's message loop; its application object
// destroys the form when the library is unloaded.
#include "probe.h"

#include "forms/forms.h"
#include <zephyra/runtimeunload.hpp>

namespace {

class ProbePanel : public forms::FormOf<ProbePanel> {
public:
    ProbePanel();
    int clicks = 0;
    void ButtonClick() { ++clicks; }
};

using forms::ControlKind;
using C = forms::Control<ProbePanel>;

// clang-format off
const C kControls[] = {
//kind                   name          caption        left top  width height tab parent     event                     settings
 {ControlKind::Edit,     "ProbeEdit",  "",              8,   8,  121, 21,    0, nullptr,    nullptr,                  {}},
 {ControlKind::GroupBox, "ProbeGroup", " Gruppe ",      8,  40,  200, 80,    2, nullptr,    nullptr,                  {}},
 {ControlKind::Button,   "ProbeLast",  "Zuletzt",       8, 128,  113, 25,    3, nullptr,    &ProbePanel::ButtonClick, {}},
 {ControlKind::Button,   "ProbeFirst", "Erst",        136,   8,  113, 25,    1, nullptr,    &ProbePanel::ButtonClick, {}},
 {ControlKind::Button,   "ProbeInB",   "B",           104,  24,   73, 25,    1, "ProbeGroup", &ProbePanel::ButtonClick, {}},
 {ControlKind::Button,   "ProbeInA",   "A",             8,  24,   73, 25,    0, "ProbeGroup", &ProbePanel::ButtonClick, {}},
};
// clang-format on

const forms::FormDef<ProbePanel> kDefinition = {
    kProbeClassName, "Probe", 260, 160, forms::Position::MainFormCenter, 0, {"MS Sans Serif", 11, false},
    nullptr, nullptr, nullptr, nullptr,
};

ProbePanel::ProbePanel() : FormOf(kDefinition, kControls) {}

ProbePanel* panel = nullptr;

}  // namespace

extern "C" {

PROBE_EXPORT HWND ProbeCreate() {
    try {
        auto created = std::make_unique<ProbePanel>();
        panel = created.get();
        forms::Application::Instance().Adopt(std::move(created));
        return panel->Handle();
    } catch (...) {
        return nullptr;
    }
}

PROBE_EXPORT void ProbeShow() { panel->Show(); }

PROBE_EXPORT int ProbeClicks() { return panel->clicks; }

PROBE_EXPORT const char* ProbeTitle() { return forms::Application::Instance().Title().c_str(); }

PROBE_EXPORT HINSTANCE ProbeModule() { return forms::Application::Instance().Module(); }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // Unloaded by FreeLibrary (not at process end): the forms go with it.
    if (reason == DLL_PROCESS_DETACH && !reserved) forms::Application::Instance().DestroyForms();
    zephyra::ReleaseRuntimeAtUnload(reason, reserved);
    return TRUE;
}
