// The real tester window in the test's own process, shown as the program
// shows it, with every dialog box it opens recorded and answered.
#pragma once

#include "dialogrecorder.h"
#include "fixture_library.h"
#include "plugintester/mainform.h"

#include <memory>
#include <string>
#include <vector>

namespace testertests {

// A file beside the test executable, where the fixture DLLs lie too.
std::string BinPath(const std::string& fileName);
// A library of the system folder: one that loads but exports no entry point.
std::string SystemLibrary(const char* fileName);
// The start of the error box after a failed load of `path`; the error code
// and the system's reason follow.
std::string LoadFailed(const std::string& path);

class TesterWindow {
public:
    // Takes the host's floating-point words for the thread, as the program
    // does at start, and shows the window, which runs the automatic load on
    // `commandLine`.
    explicit TesterWindow(const std::string& commandLine = "plugintester.exe");
    // Closes the window (running its close handler) when still open.
    ~TesterWindow();

    plugintester::TForm1& form() { return *form_; }
    testsupport::DialogRecorder& dialogs() { return dialogs_; }

    HWND Control(const char* name) const;
    void Click(const char* name);  // BM_CLICK, as a mouse click on the button
    void SetText(const char* name, const std::string& text);
    // The control's own visibility flag, whatever its parents show.
    bool Shown(const char* name) const;
    std::vector<std::string> InfoLines() const;

    // "Plugin laden", with the open dialog answered by `path`.
    void LoadThroughDialog(const std::string& path);
    // "Plugin laden" from the point where the open dialog has returned
    // `path`: for cases about what follows a load (the dialog shows and
    // answers as LoadThroughDialog's cases check, in a third of a second).
    void LoadChosen(const std::string& path) { form_->LoadChosen(path); }
    void Close() { Click("Button3"); }  // "Beenden"

private:
    testsupport::DialogRecorder dialogs_;  // before the form: showing it may open boxes
    std::unique_ptr<plugintester::TForm1> form_;
};

// A fixture plugin, its record set up by the test, loaded into a shown tester
// window through "Plugin laden".
class PluginUnderTest {
public:
    explicit PluginUnderTest(const char* fileName) : fixture_(fileName), fileName_(fileName) {}
    // Loads it as the open dialog returns it; set the record up before
    // this, the load calls nothing.
    TesterWindow& Load();
    FixtureState& record() { return fixture_.record(); }
    FixtureLibrary& fixture() { return fixture_; }
    TesterWindow& tester() { return tester_; }

private:
    FixtureLibrary fixture_;  // outlives the window, whose close may still call the plugin
    std::string fileName_;
    TesterWindow tester_;
};

// The controls that only a loaded plugin shows.
extern const char* const kPluginControls[5];

}  // namespace testertests
