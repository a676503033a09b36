// The tester's one window, TForm1: a button per entry point of the loaded
// plugin, fields for channel data and messages, and the info box that the
// host callbacks write into.
#pragma once

#include "binding.h"
#include "forms/forms.h"
#include "entrypointcall.h"

#include <string>

namespace plugintester {

// The window's caption and the application title (every message box's caption).
constexpr const char* kTesterTitle = "ZEPHYRA2012 Plugintester";

class TForm1 : public forms::FormOf<TForm1> {
public:
    // `commandLine` is the one the automatic load reads when the window is
    // shown (the program passes its own, GetCommandLineA()).
    explicit TForm1(std::string commandLine);

    // Window events.
    void FormShow();   // the automatic load of a plugin named on the command line
    void FormClose();  // DLLDestroy (silently guarded) and release of the current plugin

    // Loading and closing.
    void Button4Click();  // "Plugin laden"
    // What "Plugin laden" does with the file the open dialog returned.
    void LoadChosen(const std::string& path);
    void Button5Click();  // "Plugin schließen"
    void Button3Click();  // "Beenden"

    // " Generelle Pluginfunktionen "
    void btnDLLActivateClick();
    void btnDLLDeactivateClick();
    void btnDLLIdentifyClick();
    void btnDLLGetVersionClick();
    void btnDLLGetNameClick();
    void btnDLLAboutClick();
    void btnDLLConfigureClick();
    void Button6Click();  // DLLShow

    // " Kanalwerte zur DLL senden "
    void btnDLLSenddataClick();
    void Button1Click();  // DLLIsSending

    // " Nachrichtensystem "
    void Button2Click();  // DLLSendMessage

    // The library loaded last (null when none is loaded or the load failed)
    // and its entry points. A library loaded before it is not called again.
    HMODULE PluginHandle = nullptr;
    EntryPointSlots Slots;

    forms::OpenDialog OpenDialog1;

    forms::Edit& Edit1 = Get<forms::Edit>("Edit1");  // channel address
    forms::Edit& Edit2 = Get<forms::Edit>("Edit2");  // start value
    forms::Edit& Edit3 = Get<forms::Edit>("Edit3");  // end value
    forms::Edit& Edit4 = Get<forms::Edit>("Edit4");  // fade time in ms
    forms::Edit& Edit5 = Get<forms::Edit>("Edit5");  // channel name
    forms::Edit& Edit6 = Get<forms::Edit>("Edit6");  // MSG
    forms::Edit& Edit7 = Get<forms::Edit>("Edit7");  // Data1
    forms::Edit& Edit8 = Get<forms::Edit>("Edit8");  // Data2
    forms::Memo& Memo1 = Get<forms::Memo>("Memo1");  // the info box

private:
    // The entry point in `slot` called as CallEntryPoint does; an unbound
    // slot after a failed load reports the load's failure instead.
    template <class Fn, class... Args>
    auto Call(Fn slot, const char* name, Args... args) const {
        if (!slot) ThrowUnbound(name);
        return CallEntryPoint(slot, name, args...);
    }
    std::string CallText(DLLTextFn slot, const char* name) const;
    [[noreturn]] void ThrowUnbound(const char* name) const;

    void LoadPlugin(const std::string& path);
    void Activate();
    void OpenByKind();
    void ShowPluginControls(bool visible);

    const std::string commandLine_;
    // Why PluginHandle is null after the last load; empty when it loaded.
    std::string loadFailure_;
};

// The program's window, from start-up to the end of the program; the host
// callbacks reach the info box through it.
extern TForm1* Form1;

}  // namespace plugintester
