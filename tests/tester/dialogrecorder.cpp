#include "dialogrecorder.h"

#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <stdexcept>

namespace {

DialogRecorder* current = nullptr;

// A box can be activated more than once (another window came in front of it
// and went away); it is recorded and answered the first time only.
constexpr const char* kAnsweredProperty = "DialogRecorder.answered";

constexpr int kMessageBoxText = 0xFFFF;
constexpr int kMessageBoxIcon = 1088;
UINT RecordNote() {
    static const UINT note = RegisterWindowMessageA("DialogRecorder.record");
    return note;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    std::string text(GetWindowTextLengthA(window) + 1, '\0');
    text.resize(GetWindowTextA(window, &text[0], static_cast<int>(text.size())));
    return text;
}

std::string MessageOf(HWND box) {
    char text[4096] = {};
    GetDlgItemTextA(box, kMessageBoxText, text, sizeof text);
    return text;
}

BoxIcon IconOf(HWND box) {
    const auto icon = reinterpret_cast<HICON>(SendDlgItemMessageA(box, kMessageBoxIcon, STM_GETICON, 0, 0));
    if (!icon) return BoxIcon::None;
    return icon == LoadIcon(nullptr, IDI_HAND) ? BoxIcon::Error : BoxIcon::Other;
}

RecordedOpenDialog Inspect(HWND dialog) {
    RecordedOpenDialog seen{};
    char folder[MAX_PATH] = {};
    if (SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder)) > 0)
        seen.folder = std::string(folder) + (folder[0] && folder[std::strlen(folder) - 1] != '\\' ? "\\" : "");
    const HWND types = GetDlgItem(dialog, cmb1);
    const int count = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string entry(SendMessageA(types, CB_GETLBTEXTLEN, i, 0) + 1, '\0');
        entry.resize(SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&entry[0])));
        seen.filterEntries.push_back(entry);
    }
    seen.selectedFilter = static_cast<int>(SendMessageA(types, CB_GETCURSEL, 0, 0));
    const HWND readOnly = GetDlgItem(dialog, chx1);
    seen.readOnlyBoxShown = readOnly && (GetWindowLongA(readOnly, GWL_STYLE) & WS_VISIBLE);
    return seen;
}

}  // namespace

DialogRecorder::DialogRecorder() {
    if (current) throw std::logic_error("one DialogRecorder at a time");
    activationHook_ = SetWindowsHookExA(WH_CBT, ActivationHook, nullptr, GetCurrentThreadId());
    messageHook_ = SetWindowsHookExA(WH_GETMESSAGE, MessageHook, nullptr, GetCurrentThreadId());
    if (!activationHook_ || !messageHook_) throw std::runtime_error("SetWindowsHookExA failed");
    current = this;
}

DialogRecorder::~DialogRecorder() {
    UnhookWindowsHookEx(messageHook_);
    UnhookWindowsHookEx(activationHook_);
    current = nullptr;
}

void DialogRecorder::Clear() {
    boxes_.clear();
    openDialogs_.clear();
}

// A box is first activated before it has its text and before the open
// dialog has filled its lists, so the activation only posts a note to the
// box; the box's own loop then hands the note to the message hook.
LRESULT CALLBACK DialogRecorder::ActivationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (ClassOf(window) == "#32770" && !GetPropA(window, kAnsweredProperty)) {
            SetPropA(window, kAnsweredProperty, reinterpret_cast<HANDLE>(1));
            PostMessageA(window, RecordNote(), 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK DialogRecorder::MessageHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && current && message->message == RecordNote()) {
        current->Answer(message->hwnd);
        message->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void DialogRecorder::Answer(HWND dialog) {
    if (!GetDlgItem(dialog, cmb1)) {  // a message box: it has no file-type list
        boxes_.push_back({TextOf(dialog), MessageOf(dialog), IconOf(dialog)});
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return;
    }
    RecordAndAnswerOpenDialog(dialog);
}

void DialogRecorder::RecordAndAnswerOpenDialog(HWND dialog) {
    openDialogs_.push_back(Inspect(dialog));
    const std::string fileName = openAnswer_;
    openAnswer_.clear();
    if (fileName.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The file name box is a combo box in the explorer-style dialog.
    SetDlgItemTextA(dialog, GetDlgItem(dialog, cmb13) ? cmb13 : edt1, fileName.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}
