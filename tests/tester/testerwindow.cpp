#include "testerwindow.h"

#include "hostcontract/hostwords.h"
#include "hosttext/programpath.h"

#include <stdexcept>

namespace testertests {

std::string BinPath(const std::string& fileName) { return hosttext::ProgramFolder() + fileName; }

std::string SystemLibrary(const char* fileName) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system) + "\\" + fileName;
}

std::string LoadFailed(const std::string& path) {
    return "Die Bibliothek \"" + path + "\" konnte nicht geladen werden (Fehler ";
}

const char* const kPluginControls[5] = {"GroupBox4", "GroupBox3", "GroupBox2", "GroupBox1", "Button5"};

TesterWindow::TesterWindow(const std::string& commandLine) {
    // As the program does at start: the plugin runs under the host's word.
    hostcontract::TakeHostFloatingWords();
    forms::Application::Instance().SetTitle(plugintester::kTesterTitle);
    form_ = std::make_unique<plugintester::TForm1>(commandLine);
    plugintester::Form1 = form_.get();
    form_->Show();
}

TesterWindow::~TesterWindow() {
    // A test may have closed the window itself; the close handler must not run twice.
    if (form_->Visible()) form_->Close();
    form_.reset();
    plugintester::Form1 = nullptr;
}

HWND TesterWindow::Control(const char* name) const {
    const HWND control = forms::FindControl(form_->Handle(), name);
    // A misspelt name ends the test here instead of sending messages to a null window.
    if (!control) throw std::logic_error(std::string("no control ") + name);
    return control;
}

void TesterWindow::Click(const char* name) { SendMessageA(Control(name), BM_CLICK, 0, 0); }

void TesterWindow::SetText(const char* name, const std::string& text) {
    SetWindowTextA(Control(name), text.c_str());
}

bool TesterWindow::Shown(const char* name) const {
    return (GetWindowLongA(Control(name), GWL_STYLE) & WS_VISIBLE) != 0;
}

std::vector<std::string> TesterWindow::InfoLines() const { return form_->Memo1.Lines(); }

void TesterWindow::LoadThroughDialog(const std::string& path) {
    // The answer comes first: Click returns only when the dialog is over.
    dialogs_.AnswerOpenDialog(path);
    Click("Button4");
}

TesterWindow& PluginUnderTest::Load() {
    tester_.LoadChosen(BinPath(fileName_));
    return tester_;
}

}  // namespace testertests
