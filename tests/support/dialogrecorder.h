// Records every dialog box this thread opens and answers it at once, so no
// test ever waits for a user: message boxes are recorded (caption, text,
// icon, the watched window's state) and confirmed; the open dialog is
// recorded (folder, filter entries, read-only box) and answered with the
// file name queued for it, or cancelled.
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hostdesktop/dialogcatcher.h"

namespace testsupport {

enum class BoxIcon { None, Error, Other };

struct RecordedBox {
    std::string caption;
    std::string text;
    BoxIcon icon;         // the icon shown beside the text
    bool watchedEnabled;  // the watched window was enabled while the box was open
    bool operator==(const RecordedBox& o) const {
        return caption == o.caption && text == o.text && icon == o.icon && watchedEnabled == o.watchedEnabled;
    }
};

// How a failing check shows a box.
inline void PrintTo(const RecordedBox& box, std::ostream* out) { *out << '[' << box.caption << "] " << box.text; }

struct RecordedOpenDialog {
    std::string folder;                     // the folder it opened in, with a trailing backslash
    std::string fileName;                   // the file name box's text when it opened
    std::vector<std::string> filterEntries; // the descriptions in the file-type list
    int selectedFilter;                     // index in that list
    bool readOnlyBoxShown;
};

class DialogRecorder {
public:
    // Hooks this thread; one recorder at a time. `watched`: a window whose
    // enabled state is noted while each message box is open.
    explicit DialogRecorder(HWND watched = nullptr);
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    const std::vector<RecordedBox>& Boxes() const { return boxes_; }
    const std::vector<RecordedOpenDialog>& OpenDialogs() const { return openDialogs_; }
    void Clear();

    // How the next open dialog is answered: with this full file name, or
    // cancelled when it is empty. Without an answer it is cancelled.
    void AnswerOpenDialog(const std::string& fileName) { openAnswer_ = fileName; }
    // Runs `action` on every message box once it is recorded, before it is
    // confirmed (the user doing something else while the box is open).
    void BeforeConfirming(std::function<void(HWND box)> action) { beforeConfirming_ = std::move(action); }

private:
    void Answer(HWND dialog);
    void RecordAndConfirmBox(HWND box);
    void RecordAndAnswerOpenDialog(HWND dialog);

    HWND watched_;
    std::vector<RecordedBox> boxes_;
    std::vector<RecordedOpenDialog> openDialogs_;
    std::string openAnswer_;
    std::function<void(HWND)> beforeConfirming_;
    hostdesktop::DialogCatcher catcher_;  // last: hooks the thread once the rest is ready
};

}  // namespace testsupport
