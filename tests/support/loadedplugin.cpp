#include "loadedplugin.h"

#include "hosttext/programpath.h"

#include "forms/forms.h"

#include <algorithm>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr char kPanelClass[] = "Tmainform";

template <class Fn>
Fn Bind(HMODULE module, const char* name) {
    const Fn fn = ExportOf<Fn>(module, name);
    if (fn == nullptr) throw std::runtime_error(std::string("demoplugin.dll lacks ") + name);
    return fn;
}

BOOL CALLBACK CollectPanel(HWND window, LPARAM panels) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) == kPanelClass) reinterpret_cast<std::vector<HWND>*>(panels)->push_back(window);
    // TRUE keeps the enumeration going, so several panels can be gathered.
    return TRUE;
}

}  // namespace

std::string BesideTestExecutable(const char* file) { return hosttext::ProgramFolder() + file; }

std::string LoadedPlugin::Path() { return BesideTestExecutable("demoplugin.dll"); }

LoadedPlugin::LoadedPlugin() {
    module = LoadLibraryA(Path().c_str());
    if (module == nullptr) throw std::runtime_error("cannot load " + Path());
    dll.DLLSendMessage = Bind<DLLSendMessageFn>(module, "DLLSendMessage");
    dll.DLLSendData = Bind<DLLSendDataFn>(module, "DLLSendData");
    dll.DLLShow = Bind<DLLActionFn>(module, "DLLShow");
    dll.DLLGetName = Bind<DLLTextFn>(module, "DLLGetName");
    dll.DLLGetVersion = Bind<DLLTextFn>(module, "DLLGetVersion");
    dll.DLLIdentify = Bind<DLLTextFn>(module, "DLLIdentify");
    dll.DLLDestroy = Bind<DLLDestroyFn>(module, "DLLDestroy");
    dll.DLLStart = Bind<DLLStartFn>(module, "DLLStart");
    dll.DLLCreate = Bind<DLLCreateFn>(module, "DLLCreate");
}

LoadedPlugin::~LoadedPlugin() { Unload(); }

// Clearing the handle lets the destructor run after an explicit Unload without freeing twice. The
// exports are reset because they would point into code that is no longer mapped.
void LoadedPlugin::Unload() {
    if (module != nullptr) FreeLibrary(module);
    module = nullptr;
    dll = PluginExports{};
}

HWND LoadedPlugin::Create(CallbackSendMessageFn sendMessage) {
    // Panels from earlier calls may still be open. With A before and A and B after, B is the one
    // returned, whatever the order of the enumeration.
    const std::vector<HWND> before = PanelWindows();
    dll.DLLCreate(nullptr, nullptr, nullptr, nullptr, sendMessage);
    for (HWND panel : PanelWindows())
        if (std::find(before.begin(), before.end(), panel) == before.end()) return panel;
    throw std::runtime_error("DLLCreate made no panel");
}

std::vector<HWND> PanelWindows() {
    std::vector<HWND> panels;
    EnumThreadWindows(GetCurrentThreadId(), CollectPanel, reinterpret_cast<LPARAM>(&panels));
    return panels;
}

HWND ControlOf(HWND panel, const char* name) {
    HWND control = forms::FindControl(panel, name);
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return control;
}

}  // namespace testsupport
