// plugintester: stands in for the host program so that a plugin library can
// be tried out on its own.
#include "mainform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    forms::Application& application = forms::Application::Instance();
    application.SetTitle(plugintester::kTesterTitle);
    plugintester::TForm1 form(GetCommandLineA());
    plugintester::Form1 = &form;
    const int exitCode = application.Run(form);
    plugintester::Form1 = nullptr;
    return exitCode;
}
