// A tiny host for one check in a process of its own: the test copies it under
// an upper-case name into another folder and runs it there, so that the
// plugin's title and Label4 can be seen from a host that lives elsewhere.
//
//   otherhost <plugin path> <report file>
//
// It loads the plugin, creates and unloads it, and writes the report: a line
// "Label4=<caption>", then one line "<caption>|<text>" per notice. Exit code
// 0 when the report was written.
#include "boxrecorder.h"
#include "loadedplugin.h"

#include "forms.h"

#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    BoxRecorder boxes;
    HMODULE plugin = LoadLibraryA(argv[1]);
    if (plugin == nullptr) return 3;
    auto create = reinterpret_cast<DLLCreateFn>(reinterpret_cast<void*>(GetProcAddress(plugin, "DLLCreate")));
    if (create == nullptr) return 4;
    create(nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::vector<HWND> panels = PanelWindows();
    const std::string label4 = panels.empty() ? "<no panel>" : WindowText(forms::FindControl(panels[0], "Label4"));
    FreeLibrary(plugin);

    std::ofstream report(argv[2], std::ios::binary);
    report << "Label4=" << label4 << "\n";
    for (const ShownBox& box : boxes.boxes) report << box.caption << "|" << box.text << "\n";
    return report ? 0 : 5;
}
