// plugintester: stands in for the host program so that a plugin library can
// be tried out on its own.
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
    forms::Application& application = forms::Application::Instance();
    application.SetTitle(plugintester::kTesterTitle);
    try {
        plugintester::TForm1 form(GetCommandLineA());
        plugintester::Form1 = &form;
        const int exitCode = application.Run(form);
        plugintester::Form1 = nullptr;
        return exitCode;
    } catch (const std::exception& e) {
        plugintester::Form1 = nullptr;
        return ReportStartFailure(e.what());
    }
}
