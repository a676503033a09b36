// plugintester: stands in for the host program so that a plugin library can
// be tried out on its own.
#include "mainform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    forms::Application& application = forms::Application::Instance();
    application.SetTitle(kTesterTitle);
    TForm1 form(GetCommandLineA());
    Form1 = &form;
    const int exitCode = application.Run(form);
    Form1 = nullptr;
    return exitCode;
}
