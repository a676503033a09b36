// A tiny host for checks that need a process of their own: the test copies
// it under an upper-case name into another folder and runs it there.
//
//   otherhost <plugin path> <report file> unload|exit
//
// It loads the plugin and calls DLLCreate. "unload" then unloads it with
// FreeLibrary; "exit" shows the panel with DLLShow and ends the process with
// the plugin still loaded. The report, written before either end, holds a
// line "Label4=<caption>" and one line "<caption>|<text>" per notice so far
// (for "unload" the unload's notices too). Exit code 0 when it was written.
#include "dialogrecorder.h"
#include "loadedplugin.h"
#include "hostdesktop/windowtext.h"

#include "forms/forms.h"

#include <fstream>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string end = argv[3];
    testsupport::DialogRecorder boxes;
    HMODULE plugin = LoadLibraryA(argv[1]);
    if (plugin == nullptr) return 3;
    auto bind = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(plugin, name)); };
    auto create = reinterpret_cast<DLLCreateFn>(bind("DLLCreate"));
    auto show = reinterpret_cast<DLLActionFn>(bind("DLLShow"));
    if (create == nullptr || show == nullptr) return 4;
    create(nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::vector<HWND> panels = testsupport::PanelWindows();
    const std::string label4 = panels.empty() ? "<no panel>" : hostdesktop::WindowTextOf(forms::FindControl(panels[0], "Label4"));
    if (end == "unload") FreeLibrary(plugin);
    if (end == "exit") show();

    std::ofstream report(argv[2], std::ios::binary);
    report << "Label4=" << label4 << "\n";
    for (const testsupport::RecordedBox& box : boxes.Boxes()) report << box.caption << "|" << box.text << "\n";
    return report ? 0 : 5;
}
