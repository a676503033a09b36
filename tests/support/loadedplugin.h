// bin/demoplugin.dll loaded into the test process and bound by name, as a
// host binds it, with the panels it has made and a recording
// CallbackSendMessage.
#pragma once

#include <zephyra/plugininterface.h>

#include <string>
#include <vector>

namespace testsupport {

// The nine exports, each through the type a host calls it with.
struct PluginExports {
    DLLSendMessageFn DLLSendMessage;
    DLLSendDataFn DLLSendData;
    DLLActionFn DLLShow;
    DLLTextFn DLLGetName;
    DLLTextFn DLLGetVersion;
    DLLTextFn DLLIdentify;
    DLLDestroyFn DLLDestroy;
    DLLStartFn DLLStart;
    DLLCreateFn DLLCreate;
};

class LoadedPlugin {
public:
    LoadedPlugin();   // LoadLibraryA on the full path; throws when it fails
    ~LoadedPlugin();  // FreeLibrary, unless Unload ran
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    static std::string Path();  // BesideTestExecutable("demoplugin.dll")
    void Unload();

    // DLLCreate with four null callbacks and `sendMessage`; returns the panel
    // window that the call made.
    HWND Create(CallbackSendMessageFn sendMessage);

    HMODULE module = nullptr;
    PluginExports dll{};
};

// The full path of a file in the test executable's folder (bin/).
std::string BesideTestExecutable(const char* file);

// The export `name` of `module` through the type it is called with, or null
// when the library does not export it.
template <class Fn>
Fn ExportOf(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Every top-level window of the panel's class on this thread.
std::vector<HWND> PanelWindows();

// A control of a panel by its table name; throws when there is none.
HWND ControlOf(HWND panel, const char* name);

}  // namespace testsupport
