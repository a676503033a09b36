// plugintester: stands in for the host program so that a plugin library can
// be tried out on its own.
#include "guardeddispatch.h"
#include "hostcontract/hostwords.h"
#include "mainform.h"

#include <cstdio>
#include <exception>

namespace {

// Without a display (or when the system refuses the window) there is nothing
// to show the error in but a box the system may still manage, and the
// console the program was started from.
int ReportStartFailure(const char* what) {
    const std::string text = std::string("Das Fenster des Plugintesters kann nicht angezeigt werden: ") + what;
    std::fprintf(stderr, "%s: %s\n", plugintester::kTesterTitle, text.c_str());
    MessageBoxA(nullptr, text.c_str(), plugintester::kTesterTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The tester runs under the floating-point words of the host it stands
    // in for, from start to end, as that host does: the system's own code
    // (fonts, dialogs, the open dialog, message boxes, the info box) runs
    // under them unharmed, so there is no need to switch words around each
    // call into the plugin.
    hostcontract::TakeHostFloatingWords();
    forms::Application& application = forms::Application::Instance();
    application.SetTitle(plugintester::kTesterTitle);
    try {
        plugintester::TForm1 form(GetCommandLineA());
        plugintester::Form1 = &form;
        const int exitCode = application.Run(form, &plugintester::DispatchGuarded);
        plugintester::Form1 = nullptr;
        return exitCode;
    } catch (const std::exception& e) {
        plugintester::Form1 = nullptr;
        return ReportStartFailure(e.what());
    }
}
