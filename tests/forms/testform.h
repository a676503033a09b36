// A small form with controls of every kind, one group box parenting some of
// them, and handlers that record what they see.
#pragma once

#include "forms/forms.h"

#include <string>
#include <vector>

namespace formstests {

class TestForm : public forms::FormOf<TestForm> {
public:
    static constexpr const char* kClassName = "TFormsTestForm";
    static constexpr int kClientWidth = 420, kClientHeight = 320;
    static constexpr const char* kHandlerError = "Wert fehlt";
    static constexpr const char* kUniqueName = "FooterBand";  // a control name no other program uses

    TestForm();

    std::vector<std::string> events;  // form events in order: show, hide, close, destroy
    int clicks = 0;                   // Button1
    std::vector<int> tempo;           // TrackBar1's position at each change event
    std::vector<bool> mute;           // CheckBox1's state at each mouse-up event

    forms::Label& Label1 = Get<forms::Label>("Label1");
    forms::Label& Label2 = Get<forms::Label>("Label2");
    forms::Edit& Edit1 = Get<forms::Edit>("Edit1");
    forms::Button& Button1 = Get<forms::Button>("Button1");
    forms::Button& Button2 = Get<forms::Button>("Button2");
    forms::Button& Button3 = Get<forms::Button>("Button3");
    forms::Button& Button4 = Get<forms::Button>("Button4");
    forms::GroupBox& GroupBox1 = Get<forms::GroupBox>("GroupBox1");
    forms::TrackBar& TrackBar1 = Get<forms::TrackBar>("TrackBar1");
    forms::TrackBar& TrackBar2 = Get<forms::TrackBar>("TrackBar2");
    forms::CheckBox& CheckBox1 = Get<forms::CheckBox>("CheckBox1");
    forms::Memo& Memo1 = Get<forms::Memo>("Memo1");
    forms::ListBox& ListBox1 = Get<forms::ListBox>("ListBox1");

    void FormShow() { events.push_back("show"); }
    void FormHide() { events.push_back("hide"); }
    void FormClose() { events.push_back("close"); }
    void FormDestroy() { events.push_back("destroy"); }
    void Button1Click() { ++clicks; }
    void Button2Click();
    void TrackBar1Change() { tempo.push_back(TrackBar1.Position()); }
    void CheckBox1MouseUp() { mute.push_back(CheckBox1.Checked()); }
};

}  // namespace formstests
