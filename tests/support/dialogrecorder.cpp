#include "dialogrecorder.h"

#include <commdlg.h>
#include <dlgs.h>

#include <cstring>

#include "hostdesktop/windowtext.h"

namespace testsupport {

namespace {

BOOL CALLBACK FindShownIcon(HWND child, LPARAM found) {
    char windowClass[16] = {};
    GetClassNameA(child, windowClass, sizeof windowClass);
    // The style bit, not IsWindowVisible: it holds whether or not the box
    // itself is shown yet.
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    // The type of a static control is a number under the mask, not a single flag, so it is
    // compared whole. TRUE moves on to the next child.
    if (_stricmp(windowClass, "Static") != 0 || (style & SS_TYPEMASK) != SS_ICON || !(style & WS_VISIBLE)) return TRUE;
    const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    if (!icon) return TRUE;
    *reinterpret_cast<HICON*>(found) = icon;
    // FALSE ends the enumeration: the first icon found wins.
    return FALSE;
}

BoxIcon IconOf(HWND box) {
    HICON icon = nullptr;
    EnumChildWindows(box, FindShownIcon, reinterpret_cast<LPARAM>(&icon));
    if (!icon) return BoxIcon::None;
    // LoadIcon returns a shared handle for a system icon, so comparing handles is enough to
    // recognise it.
    return icon == LoadIcon(nullptr, IDI_HAND) ? BoxIcon::Error : BoxIcon::Other;
}

// The file name box is a combo box in the explorer-style dialog, an edit
// box in the old style.
int FileNameBoxId(HWND dialog) { return GetDlgItem(dialog, cmb13) ? cmb13 : edt1; }

RecordedOpenDialog Inspect(HWND dialog) {
    RecordedOpenDialog seen{};
    char folder[MAX_PATH] = {};
    if (SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder)) > 0)
        seen.folder = std::string(folder) + (folder[0] && folder[std::strlen(folder) - 1] != '\\' ? "\\" : "");
    seen.fileName = hostdesktop::WindowTextOf(GetDlgItem(dialog, FileNameBoxId(dialog)));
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

DialogRecorder::DialogRecorder(HWND watched) : watched_(watched), catcher_([this](HWND dialog) { Answer(dialog); }) {}

void DialogRecorder::Clear() {
    boxes_.clear();
    openDialogs_.clear();
}

void DialogRecorder::Answer(HWND dialog) {
    if (GetDlgItem(dialog, cmb1))  // the file-type list: an open dialog
        RecordAndAnswerOpenDialog(dialog);
    else
        RecordAndConfirmBox(dialog);
}

void DialogRecorder::RecordAndConfirmBox(HWND box) {
    boxes_.push_back({hostdesktop::WindowTextOf(box), hostdesktop::MessageBoxTextOf(box), IconOf(box),
                      watched_ && IsWindowEnabled(watched_) != FALSE});
    if (beforeConfirming_) beforeConfirming_(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

void DialogRecorder::RecordAndAnswerOpenDialog(HWND dialog) {
    openDialogs_.push_back(Inspect(dialog));
    // Copied before the member is cleared, so one answer serves one dialog.
    const std::string fileName = openAnswer_;
    openAnswer_.clear();
    if (fileName.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    SetDlgItemTextA(dialog, FileNameBoxId(dialog), fileName.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

}  // namespace testsupport
