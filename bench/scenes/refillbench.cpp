// The panel's "Neue Szene" with a long scene list: each click appends a scene
// and refills the visible list box. Milliseconds per click at 100 and at 500
// scenes, for each plugin file given, side by side with the first one.
//   refillbench.exe [demoplugin.dll [OTHER\demoplugin.dll ...]]
#include "processwatch/bestofrounds.h"
#include "hostdesktop/dialogcatcher.h"
#include "hostdesktop/windowtext.h"
#include "forms/forms.h"

#include <zephyra/plugininterface.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void KIT_CALL IgnoreMessage(KitMsgSlot, KitValue, KitValue) {}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

struct Figures {
    double at100 = -1, at500 = -1;  // ms per click, the mean of ten clicks from about there
};

// The panel is hidden while the list grows to each size (a hidden list box
// refills fast), then shown for the ten timed clicks.
Figures Measure(const std::string& path) {
    Figures figures;
    HMODULE plugin = LoadLibraryA(path.c_str());
    if (!plugin) return figures;
    auto create = reinterpret_cast<DLLCreateFn>(reinterpret_cast<void*>(GetProcAddress(plugin, "DLLCreate")));
    auto show = reinterpret_cast<DLLActionFn>(reinterpret_cast<void*>(GetProcAddress(plugin, "DLLShow")));
    create(nullptr, nullptr, nullptr, nullptr, IgnoreMessage);
    show();
    Pump();
    const HWND panel = hostdesktop::ThreadWindowCaptioned("Kontrollpanel");
    const HWND newScene = panel ? forms::FindControl(panel, "NewPluginScene") : nullptr;
    const HWND close = panel ? forms::FindControl(panel, "Button1") : nullptr;
    int scenes = 0;
    for (double* figure : {&figures.at100, &figures.at500}) {
        const int size = figure == &figures.at100 ? 100 : 500;
        if (!newScene || !close) break;
        SendMessageA(close, BM_CLICK, 0, 0);
        for (; scenes < size; ++scenes) SendMessageA(newScene, BM_CLICK, 0, 0);
        show();
        Pump();
        const double start = MillisecondsNow();
        for (int click = 0; click < 10; ++click, ++scenes) {
            SendMessageA(newScene, BM_CLICK, 0, 0);
            Pump();  // the list box draws what the refill left to draw
        }
        *figure = (MillisecondsNow() - start) / 10;
    }
    FreeLibrary(plugin);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> plugins;
    for (int i = 1; i < argc; ++i) plugins.push_back(argv[i]);
    if (plugins.empty()) plugins.push_back("demoplugin.dll");
    hostdesktop::DialogCatcher notices([](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); });

    std::vector<Figures> figures;
    for (const std::string& plugin : plugins) figures.push_back(Measure(plugin));
    std::printf("\"Neue Szene\" with the list box shown, ms per click (ratio to the first plugin):\n");
    for (size_t i = 0; i < plugins.size(); ++i) {
        if (figures[i].at100 < 0) {
            std::printf("  %s: not measured (no panel)\n", plugins[i].c_str());
            continue;
        }
        std::printf("  %-50s at 100 scenes %8.2f (%.2fx)   at 500 scenes %8.2f (%.2fx)\n", plugins[i].c_str(),
                    figures[i].at100, figures[i].at100 / figures[0].at100, figures[i].at500,
                    figures[i].at500 / figures[0].at500);
    }
    return 0;
}
